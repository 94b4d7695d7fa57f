#!/usr/bin/env bash
# A 1 MB answer pasted to the Release program through a pipe and through a pseudo-terminal, where
# the line editor takes it: both times, and whether the terminal's is under 2 x the pipe's plus
# 1 s (the exit status is 1 where it is not). Not one of bench/run.sh's goals; a size in bytes
# may be given instead of 1000000.
set -euo pipefail
cd "$(dirname "$0")/.."
dir=build-paste
cmake -S . -B "$dir" -DCMAKE_BUILD_TYPE=Release -DCOUNTERSINK_BUILD_TESTS=OFF \
  -DCOUNTERSINK_BUILD_BENCHMARKS=OFF -DCOUNTERSINK_BUILD_FUZZERS=OFF >/dev/null
cmake --build "$dir" -j 6 --target countersink >/dev/null
"${CXX:-c++}" -std=c++20 -O2 -Wall -Wextra -o "$dir/paste" bench/paste.cpp -lutil
"$dir/paste" "$dir/countersink" "${1:-1000000}"
