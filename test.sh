#!/usr/bin/env bash
# Builds and runs every test twice: in a plain build, and in a build with the address and
# undefined-behaviour sanitizers, where any report fails the run. Warnings are errors in both.
set -euo pipefail
cd "$(dirname "$0")"

jobs=$(nproc)
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1

run_suite() {
  local dir=$1
  shift
  echo "== $dir"
  cmake -S . -B "$dir" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCOUNTERSINK_BUILD_TESTS=ON \
    -DCMAKE_COMPILE_WARNING_AS_ERROR=ON "$@" >/dev/null
  cmake --build "$dir" -j "$jobs"
  ctest --test-dir "$dir" --output-on-failure -j "$jobs"
}

run_suite build-tests
run_suite build-sanitize -DCOUNTERSINK_SANITIZE=address,undefined
