#!/usr/bin/env bash
# Builds and runs the tests, in stages that can be named: `./test.sh` runs every stage,
# `./test.sh STAGE...` the named ones, `./test.sh --list` lists them with what each checks. The
# stages: the suite in a plain build (with the program's runs repeated under valgrind memcheck,
# and the release files made, checked with lintian and unpacked), the library's tables and the
# digit engine's sweep with the library built as without a 128-bit integer, the library's tables
# and the program's runs built with clang against libc++, the suite again with the address and
# undefined-behaviour sanitizers, where any report fails the run, the page built with emscripten
# (its program under node, the page and its web host's folder in headless Chromium) where
# emscripten is installed, the Windows build's tests under wine, the library's tests and the
# program's runs cross-built for 32-bit ARM and x86, 64-bit ARM and s390x under qemu-user, and a
# minute of each fuzz target's own processor time.
# Warnings are errors throughout.
set -euo pipefail
cd "$(dirname "$0")"

# Each stage: its name, its build folder and what it checks (`--list`; the README's table of
# stages is held to these lines).
stage_table=$(
  cat <<'STAGES'
plain	build-tests/	the whole suite, memcheck, the installed library, the release files, the README
no-int128	build-no-int128/	the library as without a 128-bit integer, built for size; engine_check
web	build-web/	the page: its program under node, the page and its site in headless Chromium
libcxx	build-libcxx/	the library's tables and the program's runs with clang and libc++
sanitize	build-sanitize/	the suite under the address and undefined-behaviour sanitizers
windows	build-windows/	the library's tables, the console and the program's runs under wine
armhf	build-armhf/	the library's tests and the program's runs, 32-bit ARM under qemu-user
i686	build-i686/	the same, 32-bit x86 (x87 arithmetic) under qemu-user
aarch64	build-aarch64/	the same, 64-bit ARM under qemu-user
s390x	build-s390x/	the same, big-endian s390x under qemu-user
fuzz	build-fuzz/	each libFuzzer target for 60 seconds of its own processor time
STAGES
)
all_stages=()
while IFS=$'\t' read -r name _; do all_stages+=("$name"); done <<<"$stage_table"

if [ "${1:-}" = --list ]; then
  printf '%s\n' "$stage_table"
  exit 0
fi
declare -A selected=()
for stage in "$@"; do
  if [[ " ${all_stages[*]} " != *" $stage "* ]]; then
    echo "test.sh: no stage $stage; the stages (./test.sh --list): ${all_stages[*]}" >&2
    exit 2
  fi
  selected[$stage]=1
done
if (($# == 0)); then
  for stage in "${all_stages[@]}"; do selected[$stage]=1; done
fi
chosen() { [ -n "${selected[$1]:-}" ]; }

# What a fresh Debian machine may lack, from packages.txt (which the README quotes): installed
# when run as root, otherwise named. Its "page:" line is the page's compiler and browser:
# installed with the rest when run as root, and otherwise not asked for; the page's tests run
# where they are.
packages=()
page_packages=()
while read -r -a words; do
  if [ "${words[0]:-}" = page: ]; then
    page_packages+=("${words[@]:1}")
  else
    packages+=("${words[@]}")
  fi
done <packages.txt
if command -v dpkg-query >/dev/null; then
  wanted=("${packages[@]}")
  if [ "$(id -u)" = 0 ]; then wanted+=("${page_packages[@]}"); fi
  missing=()
  for package in "${wanted[@]}"; do
    dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q 'ok installed' ||
      missing+=("$package")
  done
  if ((${#missing[@]})); then
    if [ "$(id -u)" = 0 ]; then
      # Another apt (an unattended upgrade, say) may hold the lock for a while: the install
      # waits for it, and the update, which that wait does not cover, is tried again.
      tries=1
      until apt-get update -q; do
        if ((tries == 10)); then
          echo "test.sh: apt-get update failed $tries times" >&2
          exit 1
        fi
        tries=$((tries + 1))
        sleep 30
      done
      # Never at the cost of a package already installed: where one conflicts, apt names it and
      # stops, and what to do about it is the machine owner's choice.
      DEBIAN_FRONTEND=noninteractive apt-get install -y -q --no-install-recommends --no-remove \
        -o DPkg::Lock::Timeout=600 "${missing[@]}" || {
        echo "test.sh: apt-get could not install ${missing[*]} (any package it would have to remove is named above)" >&2
        exit 1
      }
    else
      echo "test.sh needs: sudo apt-get install ${missing[*]}" >&2
      exit 1
    fi
  fi
fi

# A comma-decimal locale, for the test that the library's bytes do not follow the locale.
if [ "$(id -u)" = 0 ] && ! locale -a 2>/dev/null | grep -qx 'de_DE.utf8'; then
  localedef -i de_DE -c -f UTF-8 de_DE.UTF-8 || true
fi

jobs=$(nproc)
# A view or pointer into a call's stack kept past its return is reported too: the library makes
# its texts on the stack.
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1:detect_stack_use_after_return=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1

run_suite() {
  local dir=$1
  shift
  echo "== $dir"
  ${CONFIGURE:-cmake} -S . -B "$dir" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCOUNTERSINK_BUILD_TESTS=ON \
    -DCMAKE_COMPILE_WARNING_AS_ERROR=ON "$@" >/dev/null
  cmake --build "$dir" -j "$jobs"
  # shellcheck disable=SC2086 # CTEST_ARGS: words for ctest, a selection of the tests
  ctest --test-dir "$dir" --output-on-failure --no-tests=error -j "$jobs" ${CTEST_ARGS:-} |
    tee "$dir/ctest.log"
  passed=$((passed + $(sed -n 's/.* tests passed, 0 tests failed out of \([0-9]*\)$/\1/p' "$dir/ctest.log")))
}

passed=0
# Each stage's wall time, for the summary before the last line.
timings=()
stage_started=0
begin_stage() { stage_started=$SECONDS; }
end_stage() { timings+=("$1 $((SECONDS - stage_started)) s"); }

# The Linux build's program_test and terminal_test, which the page, Windows and cross stages run
# with their own program in place of the host's: built here where the plain stage is not run.
host_tests_made=
host_tests() {
  if ! chosen plain && [ -z "$host_tests_made" ]; then
    host_tests_made=1
    echo "== build-tests: the host's program_test and terminal_test, for the stages below"
    cmake -S . -B build-tests -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCOUNTERSINK_BUILD_TESTS=ON \
      -DCMAKE_COMPILE_WARNING_AS_ERROR=ON >/dev/null
    cmake --build build-tests -j "$jobs" --target program_test terminal_test
  fi
}

# Wine's prefix and server, made before any test that runs a Windows program (the release files'
# zip in the plain build, the Windows build's suite), so that no wine service holds a test's
# pipes.
wine_started=
if chosen plain || chosen windows; then
  export WINEPREFIX=$PWD/build-windows/wine WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
  mkdir -p "$WINEPREFIX"
  wineserver -p
  wine wineboot </dev/null >/dev/null 2>&1 || true
  wine_started=1
fi

if chosen plain; then
  begin_stage
  run_suite build-tests
  end_stage plain
fi
# The library as a compiler without a 128-bit integer builds it (32-bit GCC, MSVC): the exact
# arithmetic in place of every 128-bit fast path, held to the same tables, and the digit engine
# over random doubles against printf, one passed test when it finds no mismatch. It is built for
# size too, as the page is, which takes the general ways in place of some specialised ones.
if chosen no-int128; then
  begin_stage
  CTEST_ARGS="-L library" run_suite build-no-int128 -DVALUEIO_WITHOUT_INT128=ON \
    -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-Os -g -DNDEBUG" -DCOUNTERSINK_BUILD_PROGRAM=OFF -DCOUNTERSINK_BUILD_BENCHMARKS=OFF -DCOUNTERSINK_BUILD_FUZZERS=OFF
  build-no-int128/tests/engine_check --threads "$jobs" random 200000 2>/dev/null
  passed=$((passed + 1))
  end_stage no-int128
fi
# The page, as it is shipped (Release: debug information would make it eight times larger),
# with its program's runs taken from the plain build's program_test.
if chosen web; then
  if command -v emcmake >/dev/null && command -v node >/dev/null; then
    begin_stage
    host_tests
    # axe-core for the page's accessibility rules, the version tests/web/package-lock.json pins;
    # without npm or the registry that test says it is skipped.
    if command -v npm >/dev/null; then
      (cd tests/web && npm ci --no-audit --no-fund --loglevel=error) ||
        echo "test.sh: npm ci failed in tests/web: the page's accessibility rules are skipped"
    fi
    CONFIGURE="emcmake cmake" run_suite build-web -DCMAKE_BUILD_TYPE=Release \
      -DCOUNTERSINK_HOST_TESTS="$PWD/build-tests/tests"
    end_stage web
  else
    echo "== build-web: not built, as emscripten is not installed (apt-get install emscripten chromium)"
  fi
fi
# LLVM's C++ library: GoogleTest is built for it from source, and fuzzers and benchmarks, whose
# libraries are built for libstdc++, are left out.
if chosen libcxx; then
  begin_stage
  CC=clang CXX=clang++ run_suite build-libcxx -DCMAKE_CXX_FLAGS=-stdlib=libc++ \
    -DCMAKE_EXE_LINKER_FLAGS=-stdlib=libc++ -DCOUNTERSINK_BUILD_FUZZERS=OFF \
    -DCOUNTERSINK_BUILD_BENCHMARKS=OFF
  end_stage libcxx
fi
if chosen sanitize; then
  begin_stage
  run_suite build-sanitize -DCOUNTERSINK_SANITIZE=address,undefined -DCOUNTERSINK_BUILD_BENCHMARKS=OFF
  end_stage sanitize
fi
if chosen windows; then
  begin_stage
  host_tests
  echo "== build-windows: cross-built with mingw-w64, run under wine"
  run_suite build-windows --toolchain cmake/mingw-w64-x86_64.cmake \
    -DCOUNTERSINK_HOST_TESTS="$PWD/build-tests/tests"
  end_stage windows
fi
if [ -n "$wine_started" ]; then wineserver -k || true; fi
# Other Linux architectures, cross-built with Debian's cross compilers and run under qemu-user,
# called with the target's library folder (binfmt_misc may be absent): 32-bit ARM (armhf), 32-bit
# x86 (i686, whose arithmetic is the x87's), 64-bit ARM and the big-endian s390x. The library's
# tests, with their random sweeps at a twentieth of their count, as emulated they run many times
# slower, and every row of the program's process tests, the plain build's program_test with the
# cross-built program under qemu, against the same expectations.
for target in armhf:arm-linux-gnueabihf i686:i686-linux-gnu aarch64:aarch64-linux-gnu \
  s390x:s390x-linux-gnu; do
  chosen "${target%%:*}" || continue
  begin_stage
  host_tests
  echo "== build-${target%%:*}: cross-built for ${target#*:}, run under qemu-user"
  run_suite "build-${target%%:*}" --toolchain cmake/linux-cross.cmake \
    -DCOUNTERSINK_TRIPLET="${target#*:}" -DCOUNTERSINK_HOST_TESTS="$PWD/build-tests/tests" \
    -DCOUNTERSINK_SWEEP_DIVISOR=20 -DCOUNTERSINK_BUILD_BENCHMARKS=OFF -DCOUNTERSINK_BUILD_FUZZERS=OFF
  end_stage "${target%%:*}"
done

fuzzed=0
if chosen fuzz; then
  begin_stage
  echo "== fuzzing"
  # Each target that ran its time without a finding is one passed test.
  mkdir -p build-fuzz
  fuzz/run.sh "${FUZZ_SECONDS:-60}" | tee build-fuzz/fuzz.log
  fuzzed=$(grep -c '^fuzz [a-z]*: .*, no finding$' build-fuzz/fuzz.log)
  end_stage fuzz
fi
times_text=$(printf '%s, ' "${timings[@]}")
echo "test.sh: stage times: ${times_text%, }"
echo "test.sh: $((passed + fuzzed)) passed, 0 failed"
