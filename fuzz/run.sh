#!/usr/bin/env bash
# Builds the fuzz targets with clang and runs them side by side from their seed corpora for
# SECONDS each (default 60). Any finding (a crash, a sanitizer report, a broken check, a hang)
# fails the run and leaves the input under build-fuzz/findings/.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-60}
dir=${FUZZ_BUILD_DIR:-build-fuzz}

CC=clang CXX=clang++ cmake -S . -B "$dir" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCOUNTERSINK_BUILD_FUZZERS=ON -DCMAKE_COMPILE_WARNING_AS_ERROR=ON >/dev/null
cmake --build "$dir" -j "$(nproc)"

mkdir -p "$dir/findings"
pids=()
for target in vin vpr dialogue; do
  mkdir -p "$dir/corpus/$target"
  "$dir/fuzz/${target}_fuzzer" "$dir/corpus/$target" "fuzz/corpus/$target" \
    -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -max_len=8192 \
    -print_final_stats=1 -artifact_prefix="$dir/findings/$target-" \
    >"$dir/$target.log" 2>&1 &
  pids+=($!)
done
status=0
for i in 0 1 2; do
  target=$(echo vin vpr dialogue | cut -d' ' -f$((i + 1)))
  if wait "${pids[$i]}"; then
    echo "fuzz $target: $(grep -E "^stat::number_of_executed_units" "$dir/$target.log" | awk "{print \$2}") runs, $(grep -o "DONE *cov: [0-9]* ft: [0-9]*" "$dir/$target.log" | sed "s/DONE *//"), no finding"
  else
    echo "fuzz $target: FINDING"; tail -n 40 "$dir/$target.log"; status=1
  fi
done
exit $status
