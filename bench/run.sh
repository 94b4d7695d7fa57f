#!/usr/bin/env bash
# Prints the speed figures in one run, from a release build in build-bench/:
#  1. instructions (valgrind callgrind) of whole dialogue runs, the calculator over the C floor
#     program, for three empty answers and for a run with one refusal (goal: at most 1.048);
#  2. time per call (Google Benchmark: medians of nine repetitions, interleaved at random, so
#     that a drift of the machine falls on every row alike) of vpr over one snprintf of what it
#     shows, for each value of the spread, with "lf" (goal: at most 3) and with "le" (goal: at
#     most 5), the format text given as a literal (the goal's figure) and, beside it, held in a
#     std::string;
#     then vpr beside {fmt} with a compiled format text for the rows "lf", "le", "ld" and
#     "%.3lf in", each value of a row on its own line and the row as the mean over its four
#     values (goal: vpr no slower than {fmt} in every row), and "ld" beside its floor;
#  3. instructions per call (callgrind, the difference between 2000 and 1000 calls) of vpr
#     with a literal text beside {fmt} with a run-time and with a compiled format text and
#     beside a floor (the same bytes by hand for that one text, bench/floors.h and
#     bench/floors_fewest.h), all writing to the same C stream, for the same four rows (goals:
#     vpr no more than {fmt} compiled and at most 1.15 x the floor in every row);
#     nplaces(x, "lf") (goal: at most 120);
#     scan of "82.5" with "lf" beside std::from_chars of the same text (goal: at most 1.2 of it);
#     a whole vin question beside the C floor of one question (goal: at most 0.63 of it);
#     format_to into a char array beside vpr less one fwrite of the same bytes (goal: no more,
#     and no heap; beside it, format_to less its row's own harness, which vpr - fwrite cancels),
#     format's heap blocks (goal: none in a small string, at most one); and the heap blocks each
#     vpr call allocates (memcheck).
# {fmt} is given each row's nearest format text, not the same bytes: see bench/instructions.cpp.
# Every figure is printed, a goal missed or not; the goals are summed up at the end, and the
# exit status is 1 when any of them is missed, 2 when a program measured fails (no figure then).
#
#   bench/run.sh [--quick]
#
# --quick runs every case and judges every goal as the full run does, in a minute or so: the
# times from two repetitions of at least 10 ms each, in place of nine of Google Benchmark's own
# length; the instruction counts are the same, as callgrind counts do not depend on the time.
# Its time figures are rougher, so the full run is the one to read them from.
set -euo pipefail
shopt -s inherit_errexit
cd "$(dirname "$0")/.."
dir=build-bench
repetitions=(--benchmark_repetitions=9)
case ${1:-} in
"") ;;
--quick) repetitions=(--benchmark_repetitions=2 --benchmark_min_time=0.01) ;;
*)
  echo "usage: bench/run.sh [--quick]" >&2
  exit 2
  ;;
esac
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
# Only what it runs: the test suite is the test command's.
cmake --build "$dir" -j "$(nproc)" --target countersink floor vpr_benchmark instructions >/dev/null

instructions() {  # program, standard input
  local report
  report=$(valgrind --tool=callgrind --callgrind-out-file=/dev/null "$1" <<<"$2" 2>&1 >/dev/null) ||
    { echo "bench/run.sh: $1 failed" >&2; exit 2; }
  sed -n 's/.*Collected : \([0-9]*\)/\1/p' <<<"$report"
}

# Each goal's verdict, for the summary at the end; `verdict` is the last one, for its table.
verdicts=()
verdict=
judge() {  # met (1 or 0), what the goal is
  if [ "$1" = 1 ]; then verdict=ok; else verdict=MISSED; fi
  verdicts+=("$(printf '%-7s %s' "${verdict/ok/met}" "$2")")
}
ratio() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.2f", a / b }'; }
at_most() { awk -v a="$1" -v b="$2" 'BEGIN { print (a <= b) ? 1 : 0 }'; }
# Prints a table that awk made and takes in its "#goal MET TEXT" lines as verdicts.
table() {
  local line
  while IFS= read -r line; do
    if [[ $line == '#goal '* ]]; then
      line=${line#'#goal '}
      judge "${line%% *}" "${line#* }"
    else
      printf '%s\n' "$line"
    fi
  done <<<"$1"
}

echo "1. whole dialogue, instructions: countersink / C floor (goal <= 1.048)"
for run in "three empty answers|$(printf '\n\n')" "one refusal|$(printf '\n0.5\n0.5\n\n')"; do
  name=${run%%|*}
  input=${run#*|}
  ours=$(instructions "$dir/countersink" "$input")
  floor=$(instructions "$dir/bench/floor" "$input")
  r=$(awk -v a="$ours" -v b="$floor" 'BEGIN { printf "%.3f", a / b }')
  judge "$(at_most "$r" 1.048)" "1. dialogue, $name: countersink <= 1.048 x C floor ($r)"
  printf '   %-20s %9d / %9d = %s  %s\n' "$name" "$ours" "$floor" "$r" "$verdict"
done

times="$dir/bench/times.csv"
"$dir/bench/vpr_benchmark" --benchmark_format=csv "${repetitions[@]}" \
  --benchmark_enable_random_interleaving=true --benchmark_report_aggregates_only=true \
  2>/dev/null >"$times" || { echo "bench/run.sh: vpr_benchmark failed" >&2; exit 2; }
# The medians' CPU times, by name without "_median": Literal/lf/3, Row/fmt/ld/0, ...
medians='
  $1 ~ /_median"$/ {
    name = $1; gsub(/"/, "", name); sub(/_median$/, "", name)
    time[name] = $4
  }'

echo "2. vpr / snprintf of what it shows, time per call (goals: lf <= 3, le <= 5)"
echo "       value        literal   std::string    snprintf   literal/snprintf  string/snprintf"
table "$(awk -F, "$medians"'
  END {
    split("0.6 1/3 1234567.0 12345.678 1e-10 1e300", value, " ")
    for (f = 1; f <= 2; f++) {
      letter = f == 1 ? "lf" : "le"; goal = f == 1 ? 3 : 5
      worst = 0
      for (i = 0; i < 6; i++) {
        ours = time["Literal/" letter "/" i]; text = time["String/" letter "/" i]
        plain = time["Snprintf/" letter "/" i]
        ratio = plain > 0 ? ours / plain : 1e9
        if (ratio > worst) worst = ratio
        verdict = ratio <= goal ? "ok" : "MISSED"
        printf "   %-3s %-10s %7.1f ns  %9.1f ns  %7.1f ns  %8.2f %-6s  %9.2f\n", letter, value[i + 1], ours, text, plain, ratio, verdict, (plain > 0 ? text / plain : 0)
      }
      printf "#goal %d 2. time, \"%s\": vpr <= %d x snprintf for every value (worst %.2f)\n", (worst <= goal), letter, goal, worst
    }
  }' "$times")"

echo "   vpr / {fmt} FMT_COMPILE (nearest text), time per call, medians (goal: vpr <= {fmt} in every row)"
printf '   %-9s %-12s %10s %14s %10s\n' row value vpr '{fmt} compiled' 'vpr/{fmt}'
table "$(awk -F, "$medians"'
  END {
    split("0.6 1/3 12345.678 1234567.0", real, " ")
    split("1234567 -42 2000000000 7", long, " ")
    split("lf le ld 3lf_in", row, " ")
    split("lf|le|ld|%.3lf in", shown, "|")
    for (r = 1; r <= 4; r++) {
      ours_sum = 0; theirs_sum = 0
      for (i = 0; i < 4; i++) {
        ours = time["Row/vpr/" row[r] "/" i]; theirs = time["Row/fmt/" row[r] "/" i]
        ours_sum += ours; theirs_sum += theirs
        printf "   %-9s %-12s %7.1f ns %11.1f ns %10.2f\n", shown[r], (row[r] == "ld" ? long[i + 1] : real[i + 1]), ours, theirs, (theirs > 0 ? ours / theirs : 0)
      }
      ours = ours_sum / 4; theirs = theirs_sum / 4
      met = theirs > 0 && ours <= theirs
      printf "   %-9s %-12s %7.1f ns %11.1f ns %10.2f  %s\n", shown[r], "row mean", ours, theirs, (theirs > 0 ? ours / theirs : 0), (met ? "ok" : "MISSED")
      printf "#goal %d 2. time, \"%s\": vpr <= {fmt} compiled (%.1f ns / %.1f ns = %.2f)\n", met, shown[r], ours, theirs, (theirs > 0 ? ours / theirs : 0)
    }
  }' "$times")"
echo "   \"ld\" beside its floor (the same bytes by hand, bench/floors.h, written the same way), time per call, medians"
printf '   %-12s %10s %10s %14s %10s\n' value vpr floor '{fmt} compiled' vpr/floor
awk -F, "$medians"'
  END {
    split("1234567 -42 2000000000 7", long, " ")
    for (i = 0; i <= 4; i++) {
      if (i < 4) {
        ours = time["Row/vpr/ld/" i]; floor = time["Row/floor/ld/" i]; theirs = time["Row/fmt/ld/" i]
        ours_sum += ours; floor_sum += floor; theirs_sum += theirs
      } else {
        ours = ours_sum / 4; floor = floor_sum / 4; theirs = theirs_sum / 4
      }
      printf "   %-12s %7.1f ns %7.1f ns %11.1f ns %10.2f\n", (i < 4 ? long[i + 1] : "row mean"), ours, floor, theirs, (floor > 0 ? ours / floor : 0)
    }
  }' "$times"

callgrind() {  # case, count: instructions of the whole run
  local report
  report=$(valgrind --tool=callgrind --callgrind-out-file=/dev/null "$dir/bench/instructions" \
    "$1" "$2" 2>&1) || { echo "bench/run.sh: the case $1 failed" >&2; exit 2; }
  sed -n 's/.*Collected : \([0-9]*\)/\1/p' <<<"$report"
}
heap_blocks() {  # case, count: heap blocks allocated in the whole run
  valgrind "$dir/bench/instructions" "$1" "$2" 2>&1 |
    sed -n 's/.*total heap usage: \([0-9,]*\) allocs.*/\1/p' | tr -d , || true
}
per_call() {  # case: instructions of one call
  local a b
  a=$(callgrind "$1" 1000)
  b=$(callgrind "$1" 2000)
  echo $(((b - a) / 1000))
}
heap_per_call() {  # case: heap blocks of one call
  awk -v a="$(heap_blocks "$1" 1000)" -v b="$(heap_blocks "$1" 2000)" \
    'BEGIN { printf "%.2f", (b - a) / 1000 }'
}

harness=$(per_call none)
echo "3. instructions per call, one callgrind run each (goals: vpr <= {fmt} compiled and <= 1.15 x floor, nplaces <= 120, scan <= 1.2 x from_chars, vin <= 0.63 x C, format_to <= vpr - fwrite)"
echo "   {fmt} has each row's nearest text (\"{}\", \"{:e}\", \"{}\", \"{:.3f} in\"), not the same bytes"
printf '   %-9s %8s %14s %15s %8s %19s %10s %11s\n' row vpr '{fmt} runtime' '{fmt} compiled' floor \
  'vpr/{fmt} compiled' vpr/floor 'vpr heap'
# Each row's vpr figure, which the format_to table below takes again.
declare -A vpr_per_call=()
for run in "lf|lf" "le|le" "ld|ld" "3lf_in|%.3lf in"; do
  name=${run%%|*}
  shown=${run#*|}
  ours=$(per_call "vpr_$name")
  vpr_per_call[$name]=$ours
  runtime=$(per_call "fmt_runtime_$name")
  compiled=$(per_call "fmt_$name")
  floor=$(per_call "floor_$name")
  heap=$(heap_per_call "vpr_$name")
  judge "$(at_most "$(ratio "$ours" "$floor")" 1.15)" \
    "3. instructions, \"$shown\": vpr <= 1.15 x its floor ($ours / $floor = $(ratio "$ours" "$floor"))"
  judge "$(at_most "$ours" "$compiled")" \
    "3. instructions, \"$shown\": vpr <= {fmt} compiled ($ours / $compiled = $(ratio "$ours" "$compiled"))"
  printf '   %-9s %8d %14d %15d %8d %12s %-6s %10s %11s\n' "$shown" "$ours" "$runtime" "$compiled" \
    "$floor" "$(ratio "$ours" "$compiled")" "$verdict" "$(ratio "$ours" "$floor")" "$heap"
done
echo "   format_to into a char array beside vpr minus one fwrite of the same bytes (goal: format_to <= vpr - fwrite, no heap)"
echo "   (each case's figure holds one call of the harness, $harness instructions: format_to is given without it;"
echo "   beside it, format_to less its row's own harness, the value fetched and a byte kept, with no text made:"
kept_real=$(per_call kept_real)
kept_long=$(per_call kept_long)
echo "   $kept_real instructions for a real, $kept_long for an integer, which vpr - fwrite cancels)"
printf '   %-9s %10s %8s %8s %13s %10s %20s\n' row format_to vpr fwrite 'vpr - fwrite' 'heap' \
  "less its row's harness"
for run in "lf|lf|real" "le|le|real" "ld|ld|long" "3lf_in|%.3lf in|real"; do
  name=${run%%|*}
  shown=${run#*|}
  kind=${shown#*|}
  shown=${shown%|*}
  made=$(per_call "format_to_$name")
  ours=$((made - harness))
  kept=$kept_long
  [ "$kind" = real ] && kept=$kept_real
  whole=${vpr_per_call[$name]}
  write=$(per_call "fwrite_$name")
  heap=$(heap_per_call "format_to_$name")
  met=$(awk -v a="$ours" -v b="$((whole - write))" -v h="$heap" 'BEGIN { print (a <= b && h == 0) ? 1 : 0 }')
  judge "$met" "3. instructions, \"$shown\": format_to <= vpr - fwrite, no heap ($ours <= $whole - $write, $heap blocks)"
  printf '   %-9s %10d %8d %8d %13d %10s %-6s %13d\n' "$shown" "$ours" "$whole" "$write" \
    "$((whole - write))" "$heap" "$verdict" "$((made - kept))"
done
heap=$(heap_per_call format_lf)
long_heap=$(heap_per_call format_1e300)
met=$(awk -v a="$heap" -v b="$long_heap" 'BEGIN { print (a == 0 && b <= 1) ? 1 : 0 }')
judge "$met" "3. heap, format to a std::string: none in the small string, at most one ($heap, 1e300: $long_heap)"
printf '   format    %s heap blocks per call for the \"lf\" row (small strings), %s for 1e300 (401 characters) %s\n' \
  "$heap" "$long_heap" "$verdict"
ours=$(per_call nplaces_lf)
judge "$(at_most "$ours" 120)" "3. instructions, nplaces(x, \"lf\") <= 120 ($ours)"
printf '   %-9s %8d   goal <= 120 %-6s (the harness alone, a call of an empty case: %d)\n' \
  nplaces "$ours" "$verdict" "$harness"
ours=$(per_call scan_82_5)
floor=$(per_call from_chars_82_5)
r=$(ratio "$ours" "$floor")
judge "$(at_most "$r" 1.2)" "3. instructions, scan(\"82.5\", \"lf\") <= 1.2 x std::from_chars ($ours / $floor = $r)"
printf '   %-9s %8d   std::from_chars of the same four characters: %d, scan/from_chars = %s, goal <= 1.2 %s\n' \
  'scan 82.5' "$ours" "$floor" "$r" "$verdict"
ours=$(per_call vin)
floor=$(per_call floor_vin)
r=$(ratio "$ours" "$floor")
judge "$(at_most "$r" 0.63)" "3. instructions, vin question <= 0.63 x the C question ($ours / $floor = $r)"
printf '   %-9s %8d   the C question (fputs, fflush, fgets, sscanf): %d, vin/C = %s, goal <= 0.63 %s\n' \
  'vin 82.5' "$ours" "$floor" "$r" "$verdict"
ours=$(per_call vpr_lf_string)
echo "   lf with the text in a std::string: $ours"
for name in vpr_13_digits vpr_16ld vpr_1e300 vpr_255 vpr_wide snprintf_wide vin_long_line; do
  ours=$(per_call "$name")
  heap=$(heap_per_call "$name")
  printf '   %-14s %10d instructions, %s heap blocks per call\n' "$name" "$ours" "$heap"
done

echo "goals:"
status=0
for line in "${verdicts[@]}"; do
  echo "   $line"
  [[ $line == MISSED* ]] && status=1
done
exit $status
