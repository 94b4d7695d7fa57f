#!/usr/bin/env bash
# Prints both speed ratios in one run, from a release build in build-bench/:
#  1. instructions (valgrind callgrind) of whole dialogue runs, the calculator over the C floor
#     program, for three empty answers and for a run with one refusal (goal: at most 1.3);
#  2. time per call (Google Benchmark) of vpr over one snprintf of what it shows, for each value
#     of the spread, with "lf" (goal: at most 3) and with "le" (goal: at most 5), the format
#     text given as a literal (the goal's figure) and, beside it, held in a std::string.
# Exits non-zero when a ratio misses its goal.
set -euo pipefail
cd "$(dirname "$0")/.."
dir=build-bench
cmake -S . -B "$dir" -DCMAKE_BUILD_TYPE=Release -DCOUNTERSINK_BUILD_BENCHMARKS=ON >/dev/null
cmake --build "$dir" -j "$(nproc)" >/dev/null

instructions() {  # program, standard input
  valgrind --tool=callgrind --callgrind-out-file=/dev/null "$1" <<<"$2" 2>&1 >/dev/null |
    sed -n 's/.*Collected : \([0-9]*\)/\1/p'
}

status=0
echo "1. whole dialogue, instructions: countersink / C floor (goal <= 1.3)"
for run in "three empty answers|$(printf '\n\n')" "one refusal|$(printf '\n0.5\n0.5\n\n')"; do
  name=${run%%|*}
  input=${run#*|}
  ours=$(instructions "$dir/countersink" "$input")
  floor=$(instructions "$dir/bench/floor" "$input")
  ratio=$(awk -v a="$ours" -v b="$floor" 'BEGIN { printf "%.3f", a / b }')
  verdict=$(awk -v r="$ratio" 'BEGIN { print (r <= 1.3) ? "ok" : "MISSED" }')
  [ "$verdict" = ok ] || status=1
  printf '   %-20s %9d / %9d = %s  %s\n' "$name" "$ours" "$floor" "$ratio" "$verdict"
done

echo "2. vpr / snprintf of what it shows, time per call (goals: lf <= 3, le <= 5)"
echo "       value        literal   std::string    snprintf   literal/snprintf  string/snprintf"
"$dir/bench/vpr_benchmark" --benchmark_format=csv --benchmark_repetitions=5 \
  --benchmark_report_aggregates_only=true 2>/dev/null |
  awk -F, '
    $1 ~ /_median"$/ {
      name = $1; gsub(/"/, "", name); sub(/_median$/, "", name)
      split(name, part, "/")  # Vpr/lf/3
      time[part[1] "/" part[2] "/" part[3]] = $4
    }
    END {
      split("0.6 1/3 1234567.0 12345.678 1e-10 1e300", value, " ")
      worst = 0
      for (f = 1; f <= 2; f++) {
        letter = f == 1 ? "lf" : "le"; goal = f == 1 ? 3 : 5
        for (i = 0; i < 6; i++) {
          ours = time["Literal/" letter "/" i]; text = time["String/" letter "/" i]
          plain = time["Snprintf/" letter "/" i]
          ratio = ours / plain
          verdict = ratio <= goal ? "ok" : "MISSED"
          if (ratio > goal) missed = 1
          printf "   %-3s %-10s %7.1f ns  %9.1f ns  %7.1f ns  %8.2f %-6s  %9.2f\n", letter, value[i + 1], ours, text, plain, ratio, verdict, text / plain
        }
      }
      exit missed
    }' || status=1
exit $status
