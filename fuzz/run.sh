#!/usr/bin/env bash
# Builds the fuzz targets with clang and runs them from their seed corpora for SECONDS of
# processor time each (default 60), as many side by side as there are cores. Any finding (a crash, a sanitizer report, a broken check, a hang)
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
# SECONDS of each target's own processor time, not of the clock, so that each gets the same work
# on two cores as on fifteen: at most one target a core at a time, each stopped (SIGINT, after
# which libFuzzer prints its figures and exits with 72) once its process has run that long. The
# clock's limit, thirty times that, only ends a run that a loaded machine starves (test.sh runs
# it beside other stages, at a lower priority than those of the longest chain).
slots=$(nproc)
hz=$(getconf CLK_TCK)
fuzz_one() {  # target: its status is the fuzzer's, 0 where it was stopped here
  local target=$1 pid ticks stopped=0 status=0
  mkdir -p "$dir/corpus/$target"
  "$dir/fuzz/${target}_fuzzer" "$dir/corpus/$target" "fuzz/corpus/$target" \
    -max_total_time="$((seconds * 30))" -timeout=10 -rss_limit_mb=2048 -max_len=8192 \
    -print_final_stats=1 -artifact_prefix="$dir/findings/$target-" \
    >"$dir/$target.log" 2>&1 &
  pid=$!
  while sleep 0.5; do
    # Fields 14 and 15 of /proc/PID/stat: user and system time, in clock ticks.
    ticks=$(awk '{ print $14 + $15 }' "/proc/$pid/stat" 2>/dev/null) || break
    [ -n "$ticks" ] || break
    echo "$((ticks / hz))" >"$dir/$target.cpu"
    if ((ticks >= seconds * hz)); then
      kill -INT "$pid" 2>/dev/null && stopped=1
      break
    fi
  done
  wait "$pid" || status=$?
  if ((stopped && status == 72)) && grep -q 'libFuzzer: run interrupted; exiting' "$dir/$target.log"; then
    status=0
  fi
  return "$status"
}
declare -A pid_of=()
running=0
for target in "${targets[@]}"; do
  if ((running == slots)); then
    wait -n || true
    running=$((running - 1))
  fi
  rm -f "$dir/$target.cpu"
  fuzz_one "$target" &
  pid_of[$target]=$!
  running=$((running + 1))
done
status=0
for target in "${targets[@]}"; do
  log=$dir/$target.log
  if wait "${pid_of[$target]}"; then
    runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log")
    coverage=$(grep -o 'cov: [0-9]* ft: [0-9]*' "$log" | tail -n 1)
    echo "fuzz $target: $runs runs, $coverage, $(cat "$dir/$target.cpu" 2>/dev/null || echo 0) s of processor time, no finding"
  else
    echo "fuzz $target: FINDING"
    tail -n 40 "$log"
    status=1
  fi
done
exit $status
