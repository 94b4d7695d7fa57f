#!/usr/bin/env bash
# Prints both speed ratios in one run, from a release build in build-bench/:
#  1. instructions (valgrind callgrind) of whole dialogue runs, the calculator over the C floor
#     program, for three empty answers and for a run with one refusal (goal: at most 1.3);
#  2. time per call (Google Benchmark) of vpr over one snprintf of what it shows, for each value
#     of the spread, with "lf" (goal: at most 3) and with "le" (goal: at most 5), the format
#     text given as a literal (the goal's figure) and, beside it, held in a std::string.
#  3. instructions per call (callgrind, the difference between 2000 and 1000 calls) of vpr
#     with a literal text beside {fmt} and std::to_chars + fwrite writing the same value to the
#     same C stream, a whole vin question beside the C floor of one question, and the heap
#     blocks each call allocates (memcheck), for the goals of the number engine.
# Exits non-zero when a ratio of 1 or 2 misses its goal; 3 is reported, not judged.
set -euo pipefail
cd "$(dirname "$0")/.."
dir=build-bench
# What it needs beyond the test command's packages: Google Benchmark and {fmt}.
for package in libbenchmark-dev libfmt-dev; do
  if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q 'ok installed'; then
    if [ "$(id -u)" = 0 ]; then
      DEBIAN_FRONTEND=noninteractive apt-get install -y -q "$package" >/dev/null
    else
      echo "bench/run.sh needs: sudo apt-get install $package" >&2
      exit 1
    fi
  fi
done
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

per_call() {  # case: instructions and heap blocks of one call
  local a b
  a=$(valgrind --tool=callgrind --callgrind-out-file=/dev/null "$dir/bench/instructions" "$1" 1000 2>&1 |
    sed -n 's/.*Collected : \([0-9]*\)/\1/p')
  b=$(valgrind --tool=callgrind --callgrind-out-file=/dev/null "$dir/bench/instructions" "$1" 2000 2>&1 |
    sed -n 's/.*Collected : \([0-9]*\)/\1/p')
  local ha hb
  ha=$(valgrind "$dir/bench/instructions" "$1" 1000 2>&1 | sed -n 's/.*total heap usage: \([0-9,]*\) allocs.*/\1/p' | tr -d ,)
  hb=$(valgrind "$dir/bench/instructions" "$1" 2000 2>&1 | sed -n 's/.*total heap usage: \([0-9,]*\) allocs.*/\1/p' | tr -d ,)
  echo "$(((b - a) / 1000)) $(awk -v a="$ha" -v b="$hb" 'BEGIN { printf "%.2f", (b - a) / 1000 }')"
}

echo "3. instructions per call, one callgrind run each (goals: vpr <= {fmt}, <= 2.5 x floor)"
printf '   %-14s %8s %8s %8s %11s %12s\n' case vpr '{fmt}' floor 'vpr/{fmt}' 'vpr/floor'
for name in lf le ld 3lf_in; do
  read -r ours ours_heap < <(per_call "vpr_$name")
  read -r theirs _ < <(per_call "fmt_$name")
  read -r floor _ < <(per_call "floor_$name")
  printf '   %-14s %8d %8d %8d %11.2f %12.2f   (vpr heap blocks per call: %s)\n' "$name" "$ours" "$theirs" \
    "$floor" "$(awk -v a="$ours" -v b="$theirs" 'BEGIN { print a / b }')" \
    "$(awk -v a="$ours" -v b="$floor" 'BEGIN { print a / b }')" "$ours_heap"
done
read -r ours _ < <(per_call vpr_lf_string)
echo "   lf with the text in a std::string: $ours"
read -r ours _ < <(per_call vin)
read -r floor _ < <(per_call floor_vin)
echo "   a whole vin question of \"82.5\": $ours, the C floor (fputs, fflush, fgets, sscanf): $floor"
for name in vpr_13_digits vpr_16ld vpr_1e300 vpr_255 vpr_wide snprintf_wide vin_long_line; do
  read -r ours heap < <(per_call "$name")
  printf '   %-14s %10d instructions, %s heap blocks per call\n' "$name" "$ours" "$heap"
done
exit $status
