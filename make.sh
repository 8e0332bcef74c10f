#!/usr/bin/env bash
# One entry point for a fresh Debian machine:
#   ./make.sh run    install what is missing, build, render the sample picture
#   ./make.sh test   install, build, run every test, then again under ASan + UBSan
#   ./make.sh bench  install, build optimised, run the benchmarks
#   ./make.sh bench peer  the flat-API workloads against the peer library,
#                    counted by callgrind (installs valgrind and libgdiplus)
set -euo pipefail
cd "$(dirname "$0")"

PACKAGES=(g++ cmake make pkg-config libagg-dev libpixman-1-dev libfontconfig-dev
          libfreetype-dev libpng-dev fonts-liberation2 fonts-dejavu-core
          libgtest-dev libgmock-dev libbenchmark-dev)
# Only for `./make.sh bench peer`: the peer library is a baseline to link and
# run against, nothing builds with it.
PEER_BENCH_PACKAGES=(valgrind libgdiplus python3 zlib1g-dev)
JOBS=${JOBS:-$(nproc 2>/dev/null || echo 2)}

install_missing() {  # [packages...], the build's own by default
  local wanted=("$@") missing=()
  [ ${#wanted[@]} -eq 0 ] && wanted=("${PACKAGES[@]}")
  for p in "${wanted[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
  done
  [ ${#missing[@]} -eq 0 ] && return 0
  echo "make.sh: installing ${missing[*]}"
  local apt=(env DEBIAN_FRONTEND=noninteractive apt-get)
  if [ "$(id -u)" -ne 0 ]; then
    if command -v sudo >/dev/null 2>&1 && sudo -n true 2>/dev/null; then
      apt=(sudo env DEBIAN_FRONTEND=noninteractive apt-get)
    else
      echo "make.sh: cannot install packages as $(id -un); run:" >&2
      echo "  sudo apt-get update && sudo apt-get install -y ${missing[*]}" >&2
      exit 1
    fi
  fi
  "${apt[@]}" update -qq
  "${apt[@]}" install -y -qq "${missing[@]}"
}

configure_build() {  # dir build-type extra-cmake-args...
  local dir=$1 type=$2; shift 2
  cmake -S . -B "$dir" -DCMAKE_BUILD_TYPE="$type" "$@" >/dev/null
  cmake --build "$dir" -j "$JOBS"
}

run_tests() {  # dir
  (cd "$1" && ctest --output-on-failure -j "$JOBS")
}

build_target() {  # dir build-type target extra-cmake-args...
  local dir=$1 type=$2 target=$3; shift 3
  cmake -S . -B "$dir" -DCMAKE_BUILD_TYPE="$type" "$@" >/dev/null
  cmake --build "$dir" -j "$JOBS" --target "$target"
}

# Installs the build into a temporary prefix, builds examples/host against
# it with find_package and with pkg-config, and runs both.
check_install() {  # dir
  local prefix expected="inside C03030 outside 000000" pcdir got
  prefix=$(mktemp -d "${TMPDIR:-/tmp}/qvgdiplus-install.XXXXXX")
  cmake --install "$1" --prefix "$prefix/usr" >/dev/null
  if find "$prefix/usr" -type f \( -name 'libqv*.so.*' -o -path '*/bin/*' \) -exec readelf -d {} + |
     grep -E 'R(UN)?PATH' | grep -F "$PWD"; then
    echo "make.sh: installed files carry a build-tree run path" >&2
    return 1
  fi
  cmake -S examples/host -B "$prefix/build-cmake" -DCMAKE_PREFIX_PATH="$prefix/usr" >/dev/null
  cmake --build "$prefix/build-cmake" >/dev/null
  got=$("$prefix/build-cmake/example-host")
  [ "$got" = "$expected" ] || { echo "make.sh: example (CMake) printed '$got', expected '$expected'" >&2; return 1; }
  pcdir=$(dirname "$(find "$prefix/usr" -name qvgdiplus.pc)")
  mkdir -p "$prefix/build-pc"
  PKG_CONFIG_PATH="$pcdir" make -s -C examples/host OUT="$prefix/build-pc" >/dev/null
  got=$(LD_LIBRARY_PATH="$(dirname "$pcdir")" "$prefix/build-pc/example-host")
  [ "$got" = "$expected" ] || { echo "make.sh: example (pkg-config) printed '$got', expected '$expected'" >&2; return 1; }
  echo "make.sh: installed, example host built with find_package and pkg-config: $got"
  rm -rf "$prefix"
}

# Each benchmark writes its results as JSON under out/bench/<timestamp>/;
# tools/bench_compare.py sets two runs side by side.
run_benchmarks() {  # dir
  local out
  out="out/bench/$(date +%Y%m%d-%H%M%S)"
  mkdir -p "$out"
  for b in "$1"/bench/bench_*; do
    [ -x "$b" ] || continue
    "$b" --benchmark_min_time=0.2 --benchmark_out="$out/$(basename "$b").json" --benchmark_out_format=json
  done
  echo "make.sh: results in $out (compare two runs: tools/bench_compare.py OLD NEW)"
}

cmd=${1:-}
case "$cmd" in
  run)
    install_missing
    build_target build RelWithDebInfo qvmap
    mkdir -p out
    ./build/tools/qvmap/qvmap -o out/map.png
    ;;
  test)
    install_missing
    configure_build build RelWithDebInfo
    run_tests build
    check_install build
    configure_build build-san Debug -DQV_SANITIZE=ON
    ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 \
    UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
      run_tests build-san
    ;;
  bench)
    install_missing
    if [ "${2:-}" = peer ]; then
      install_missing "${PEER_BENCH_PACKAGES[@]}"
      python3 bench/peer/run.py
      exit 0
    fi
    configure_build build-bench Release -DQV_BENCH=ON -DQV_TESTS=OFF
    run_benchmarks build-bench
    ;;
  *)
    echo "usage: ./make.sh run | test | bench [peer]" >&2
    exit 2
    ;;
esac
