#!/usr/bin/env bash
# Builds the fuzz targets with clang and runs them side by side from their seed corpora for
# SECONDS each (default 60). Any finding (a crash, a sanitizer report, a broken check, a hang)
# fails the run and leaves the input under build-fuzz/findings/.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-60}
dir=${FUZZ_BUILD_DIR:-build-fuzz}

CC=clang CXX=clang++ cmake -S . -B "$dir" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCOUNTERSINK_BUILD_FUZZERS=ON -DCOUNTERSINK_BUILD_TESTS=OFF -DCOUNTERSINK_BUILD_BENCHMARKS=OFF \
  -DCMAKE_COMPILE_WARNING_AS_ERROR=ON >/dev/null
cmake --build "$dir" -j "$(nproc)" --target vin_fuzzer vpr_fuzzer dialogue_fuzzer printf_fuzzer \
  scanf_fuzzer text_fuzzer editor_fuzzer

mkdir -p "$dir/findings"
targets=(vin vpr dialogue printf scanf text editor)
pids=()
for target in "${targets[@]}"; do
  mkdir -p "$dir/corpus/$target"
  "$dir/fuzz/${target}_fuzzer" "$dir/corpus/$target" "fuzz/corpus/$target" \
    -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -max_len=8192 \
    -print_final_stats=1 -artifact_prefix="$dir/findings/$target-" \
    >"$dir/$target.log" 2>&1 &
  pids+=($!)
done
status=0
for i in "${!targets[@]}"; do
  target=${targets[$i]}
  log=$dir/$target.log
  if wait "${pids[$i]}"; then
    runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log")
    coverage=$(grep -o 'DONE *cov: [0-9]* ft: [0-9]*' "$log" | sed 's/DONE *//')
    echo "fuzz $target: $runs runs, $coverage, no finding"
  else
    echo "fuzz $target: FINDING"
    tail -n 40 "$log"
    status=1
  fi
done
exit $status
