#!/usr/bin/env bash
# Line coverage of the platform by the fuzz corpora: every target of a
# coverage build (QV_FUZZ_COVERAGE=ON) replays its seed corpus and, when a
# fuzz run left one, its working corpus; the profiles are merged and
# reported for raster/gdiplus/platform.
#   fuzz/coverage.sh BUILD_DIR
set -euo pipefail
build=$(cd "$1" && pwd)
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/.." && pwd)
prof=$build/coverage
rm -rf "$prof" && mkdir -p "$prof"
objects=()
for exe in "$build"/fuzz/*_fuzzer; do
  [ -x "$exe" ] || continue
  t=$(basename "$exe")
  corpora=("$here/corpus/$t")
  [ -d "$root/build-fuzz/fuzz-run/$t/corpus" ] && corpora+=("$root/build-fuzz/fuzz-run/$t/corpus")
  LLVM_PROFILE_FILE="$prof/$t.profraw" "$exe" -runs=0 "${corpora[@]}" >"$prof/$t.log" 2>&1
  objects+=(-object "$exe")
done
llvm-profdata merge -sparse "$prof"/*.profraw -o "$prof/all.profdata"
# Functions that several targets inline differently are counted once.
llvm-cov report "${objects[@]:1}" -instr-profile="$prof/all.profdata" "$root/raster/gdiplus/platform" 2>/dev/null |
  awk '$1 == "TOTAL" { printf "platform: lines %s of %s (%s), regions %s, functions %s, branches %s\n", $8 - $9, $8, $10, $4, $7, $13 }'
