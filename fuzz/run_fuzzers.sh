#!/usr/bin/env bash
# Runs every fuzz target of a fuzz build for SECONDS, all at once, sharing
# JOBS worker processes between them, then reports per target the
# executions, the coverage before and after, and the findings.
#   fuzz/run_fuzzers.sh BUILD_DIR SECONDS JOBS
# Each target grows its own working corpus under BUILD_DIR/fuzz-run/<target>
# (kept between runs, seeded from fuzz/corpus/<target>); crashes, leaks,
# timeouts and out-of-memory inputs land in BUILD_DIR/fuzz-run/<target>/findings.
set -euo pipefail
build=$1 seconds=$2 jobs=$3
here=$(cd "$(dirname "$0")" && pwd)
run_dir=$build/fuzz-run

targets=()
for exe in "$build"/fuzz/*_fuzzer; do
  [ -x "$exe" ] && targets+=("$(basename "$exe")")
done
[ ${#targets[@]} -gt 0 ] || { echo "run_fuzzers: no fuzz targets in $build/fuzz" >&2; exit 1; }
per_target=$(( jobs / ${#targets[@]} ))
[ "$per_target" -ge 1 ] || per_target=1
echo "fuzzing ${#targets[@]} targets for ${seconds}s, $per_target worker(s) each"

export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
for t in "${targets[@]}"; do
  dir=$run_dir/$t
  mkdir -p "$dir/corpus" "$dir/findings"
  # The worker processes' logs go to the working directory.
  (cd "$dir" && "$build/fuzz/$t" -fork="$per_target" -ignore_crashes=1 -ignore_timeouts=1 -ignore_ooms=1 \
      -max_total_time="$seconds" -timeout=25 -rss_limit_mb=2560 -max_len=4096 \
      -artifact_prefix="$dir/findings/" "$dir/corpus" "$here/corpus/$t" > "$dir/log" 2>&1) &
done
wait || true

# The first status line of a fork run is the seed corpus replayed; the last
# one the run's end: "#<executions>: cov: C ft: F corp: N ...".
# A fork run's "cov" is its feature count; features are the coverage measure.
printf '%-22s %12s %12s %12s %9s\n' target executions "ft (start)" "ft (end)" findings
status=0
for t in "${targets[@]}"; do
  dir=$run_dir/$t
  first=$(grep -a -E '^#[0-9]+: cov: ' "$dir/log" | head -1 || true)
  last=$(grep -a -E '^#[0-9]+: cov: ' "$dir/log" | tail -1 || true)
  execs=$(sed -E 's/^#([0-9]+):.*/\1/' <<<"$last")
  ft0=$(sed -E 's/.* ft: ([0-9]+).*/\1/' <<<"$first")
  ft1=$(sed -E 's/.* ft: ([0-9]+).*/\1/' <<<"$last")
  found=$(find "$dir/findings" -type f | wc -l)
  printf '%-22s %12s %12s %12s %9s\n' "$t" "${execs:-?}" "${ft0:-?}" "${ft1:-?}" "$found"
  if [ "$found" -gt 0 ]; then
    status=1
    find "$dir/findings" -type f | sed 's/^/    /'
  fi
done
[ $status -eq 0 ] && echo "no findings" || echo "findings above: replay one with $build/fuzz/<target> <file>"
exit $status
