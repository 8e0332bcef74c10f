#!/usr/bin/env bash
# One entry point for a fresh Debian machine:
#   ./make.sh run    install what is missing, build, render the sample picture
#   ./make.sh test   install, build, run every test, then again under ASan + UBSan
#   ./make.sh bench  install, build optimised, run the benchmarks
#   ./make.sh bench peer  the flat-API workloads against the peer library,
#                    counted by callgrind (installs valgrind and libgdiplus)
#   ./make.sh fuzz [SECONDS]  every fuzz target for SECONDS (default 60) on all
#                    cores; reports executions, coverage and findings
#   ./make.sh valgrind  every test under valgrind memcheck
#   ./make.sh coverage  the platform's line coverage by the fuzz corpora
# `test` also replays every fuzz corpus (clang, libFuzzer, ASan + UBSan) and
# runs the tests that use threads under ThreadSanitizer. JOBS=n limits the
# parallel jobs (default: all cores).
set -euo pipefail
cd "$(dirname "$0")"

PACKAGES=(g++ cmake make pkg-config libagg-dev libpixman-1-dev libfontconfig-dev
          libfreetype-dev libpng-dev fonts-liberation2 fonts-dejavu-core
          libgtest-dev libgmock-dev libbenchmark-dev)
# Only for `./make.sh bench peer`: the peer library is a baseline to link and
# run against, nothing builds with it.
PEER_BENCH_PACKAGES=(valgrind libgdiplus python3 zlib1g-dev)
# The fuzz targets, their corpus replay and coverage: clang with libFuzzer.
FUZZ_PACKAGES=(clang libclang-rt-dev llvm)
JOBS=${JOBS:-$(nproc 2>/dev/null || echo 2)}
# The tests that start threads, by name, for the ThreadSanitizer build.
THREAD_TESTS='*Concurrent*:*Thread*:*Storm*:*Interlocked*'
THREAD_TEST_EXES=(test_common test_win32 test_gdiplus test_facade test_threads)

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

configure_fuzz() {  # dir extra-cmake-args...
  local dir=$1; shift
  cmake -S . -B "$dir" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_C_COMPILER=clang \
    -DCMAKE_CXX_COMPILER=clang++ -DQV_FUZZ=ON "$@" >/dev/null
  cmake --build "$dir" -j "$JOBS"
}

# The tests that use threads, built and run under ThreadSanitizer.
run_thread_tests() {
  local dir=build-tsan
  cmake -S . -B "$dir" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DQV_TSAN=ON >/dev/null
  cmake --build "$dir" -j "$JOBS" --target "${THREAD_TEST_EXES[@]}"
  for t in "${THREAD_TEST_EXES[@]}"; do
    TSAN_OPTIONS=halt_on_error=1:second_deadlock_stack=1 \
      "$dir/tests/$t" --gtest_filter="$THREAD_TESTS" --gtest_brief=1
  done
}

# Every test executable under memcheck, several at once. Only fontconfig's
# configuration, kept for the life of the process, is suppressed.
run_valgrind() {
  local dir=build
  configure_build "$dir" RelWithDebInfo
  local supp=$PWD/tools/valgrind/fontconfig.supp logs=$PWD/$dir/valgrind
  mkdir -p "$logs"
  local exes=() e
  for e in "$dir"/tests/test_*; do
    [ -f "$e" ] && [ -x "$e" ] && exes+=("$e")
  done
  printf '%s\n' "${exes[@]}" | xargs -P "$JOBS" -I{} sh -c '
    name=$(basename "$1")
    if valgrind --tool=memcheck --error-exitcode=99 --leak-check=full \
         --show-leak-kinds=definite,indirect,possible --errors-for-leak-kinds=definite,indirect,possible \
         --suppressions="$2" --log-file="$3/$name.log" "$1" --gtest_brief=1 >"$3/$name.out" 2>&1; then
      echo "valgrind: $name clean"
    else
      echo "valgrind: $name FAILED (see $3/$name.log)"
    fi' _ {} "$supp" "$logs" | tee "$logs/summary"
  ! grep -q FAILED "$logs/summary"
}

build_target() {  # dir build-type target extra-cmake-args...
  local dir=$1 type=$2 target=$3; shift 3
  cmake -S . -B "$dir" -DCMAKE_BUILD_TYPE="$type" "$@" >/dev/null
  cmake --build "$dir" -j "$JOBS" --target "$target"
}

# Builds examples/host against the tree installed under $1 with find_package
# and with pkg-config, runs both and checks what they print.
check_example() {  # installed-prefix work-dir
  local installed=$1 work=$2 expected="inside C03030 outside 000000" pcdir got
  cmake -S examples/host -B "$work/cmake" -DCMAKE_PREFIX_PATH="$installed" >/dev/null
  cmake --build "$work/cmake" >/dev/null
  got=$("$work/cmake/example-host")
  [ "$got" = "$expected" ] || { echo "make.sh: example (CMake, $installed) printed '$got', expected '$expected'" >&2; return 1; }
  pcdir=$(dirname "$(find "$installed" -name qvgdiplus.pc)")
  mkdir -p "$work/pc"
  PKG_CONFIG_PATH="$pcdir" make -s -C examples/host OUT="$work/pc" >/dev/null
  got=$(LD_LIBRARY_PATH="$(dirname "$pcdir")" "$work/pc/example-host")
  [ "$got" = "$expected" ] || { echo "make.sh: example (pkg-config, $installed) printed '$got', expected '$expected'" >&2; return 1; }
}

# Installs the build into a temporary prefix other than the configured one,
# checks for build-tree run paths, builds the example host against it, then
# again after moving the installed tree (the package files find their prefix
# from where they are), and once more with the sources embedded through
# add_subdirectory and GoogleTest out of reach.
check_install() {  # dir
  local prefix configured
  prefix=$(mktemp -d "${TMPDIR:-/tmp}/qvgdiplus-install.XXXXXX")
  configured=$(sed -n 's/^CMAKE_INSTALL_PREFIX:PATH=//p' "$1/CMakeCache.txt")
  [ "$configured" != "$prefix/usr" ] || { echo "make.sh: install prefix equals the configured one" >&2; return 1; }
  cmake --install "$1" --prefix "$prefix/usr" >/dev/null
  if find "$prefix/usr" -type f \( -name 'libqv*.so.*' -o -path '*/bin/*' \) -exec readelf -d {} + |
     grep -E 'R(UN)?PATH' | grep -F "$PWD"; then
    echo "make.sh: installed files carry a build-tree run path" >&2
    return 1
  fi
  if grep -rlF -e "$configured" -e "$PWD" "$prefix/usr/lib" "$prefix/usr/share" 2>/dev/null | grep -E '\.(pc|cmake)$'; then
    echo "make.sh: package files name the configured prefix or the source tree" >&2
    return 1
  fi
  check_example "$prefix/usr" "$prefix/build"
  mv "$prefix/usr" "$prefix/moved"
  check_example "$prefix/moved" "$prefix/build-moved"
  cmake -S examples/host -B "$prefix/build-embed" --no-warn-unused-cli -DQVGDIPLUS_SOURCE_DIR="$PWD" \
    -DCMAKE_DISABLE_FIND_PACKAGE_GTest=ON -DCMAKE_DISABLE_FIND_PACKAGE_benchmark=ON >/dev/null
  cmake --build "$prefix/build-embed" -j "$JOBS" >/dev/null
  [ "$("$prefix/build-embed/example-host")" = "inside C03030 outside 000000" ] ||
    { echo "make.sh: embedded example printed something else" >&2; return 1; }
  echo "make.sh: installed (configured for $configured), example host built with find_package and" \
       "pkg-config, again from a moved tree, and embedded without GoogleTest"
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
    ./build/tools/qvmap/qvmap -o out/map.png --emf out/map.emf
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
    install_missing "${FUZZ_PACKAGES[@]}"
    configure_fuzz build-fuzz
    run_tests build-fuzz
    run_thread_tests
    ;;
  fuzz)
    install_missing
    install_missing "${FUZZ_PACKAGES[@]}"
    configure_fuzz build-fuzz
    fuzz/run_fuzzers.sh "$PWD/build-fuzz" "${2:-60}" "$JOBS"
    ;;
  coverage)
    install_missing
    install_missing "${FUZZ_PACKAGES[@]}"
    configure_fuzz build-cov -DQV_FUZZ_COVERAGE=ON
    fuzz/coverage.sh build-cov
    ;;
  valgrind)
    install_missing
    install_missing valgrind
    run_valgrind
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
    echo "usage: ./make.sh run | test | bench [peer] | fuzz [SECONDS] | coverage | valgrind" >&2
    exit 2
    ;;
esac
