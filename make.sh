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
JOBS=$(nproc 2>/dev/null || echo 2)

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

cmd=${1:-}
case "$cmd" in
  run)
    install_missing
    configure_build build RelWithDebInfo
    mkdir -p out
    ./build/tools/qvmap/qvmap -o out/map.png --emf out/map.emf
    ;;
  test)
    install_missing
    configure_build build RelWithDebInfo
    run_tests build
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
    configure_build build-bench Release -DQV_BENCH=ON
    for b in build-bench/bench/bench_*; do
      [ -x "$b" ] && "$b" --benchmark_min_time=0.2
    done
    ;;
  *)
    echo "usage: ./make.sh run | test | bench [peer]" >&2
    exit 2
    ;;
esac
