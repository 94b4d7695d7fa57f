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
# minute of each fuzz target's own processor time. Stages run side by side (see run_stage below),
# each with its output in build-logs/STAGE.log.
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
# The kind of each stage's build, the label of the tests its ctest runs (tests/CMakeLists.txt
# gives each test its build's kind).
declare -A kind=([plain]=host [no-int128]=host [web]=web [libcxx]=libcxx [sanitize]=host
  [windows]=windows [armhf]=cross [i686]=cross [aarch64]=cross [s390x]=cross)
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

# The stages run side by side, each in the background with its output in build-logs/STAGE.log
# (shown when it fails), at most $slots at a time and each building and testing with $jobs
# processes, so that one stage's serial part (a configure, a link, a long test under qemu) leaves
# no core idle; one stage named alone has the machine to itself and writes to the terminal.
cores=$(nproc)
if ((${#selected[@]} == 1)); then
  slots=1
  jobs=$cores
else
  slots=$((3 + cores / 4))
  jobs=$(((2 * cores + slots - 1) / slots))
  ((jobs >= 2)) || jobs=2
fi
logs=$PWD/build-logs
rm -rf "$logs"
mkdir -p "$logs"
# A view or pointer into a call's stack kept past its return is reported too: the library makes
# its texts on the stack.
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1:detect_stack_use_after_return=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1

# The tests a stage's ctest counts as passed are added up in $logs/STAGE.passed.
count_passed() { echo "$1" >>"$logs/$stage.passed"; }
run_suite() {
  local dir=$1
  shift
  echo "== $dir"
  ${CONFIGURE:-cmake} -S . -B "$dir" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCOUNTERSINK_BUILD_TESTS=ON \
    -DCMAKE_COMPILE_WARNING_AS_ERROR=ON "$@" >/dev/null
  cmake --build "$dir" -j "$jobs"
  test_suite "$dir"
}
test_suite() {
  local dir=$1
  # shellcheck disable=SC2086 # CTEST_ARGS: words for ctest, a selection of the tests
  ctest --test-dir "$dir" --output-on-failure --no-tests=error -j "$jobs" -L "^${kind[$stage]}\$" ${CTEST_ARGS:-} |
    tee "$dir/ctest.log"
  count_passed "$(sed -n 's/.* tests passed, 0 tests failed out of \([0-9]*\)$/\1/p' "$dir/ctest.log")"
}

# What one stage waits for from another: a build made ("host", the Linux build's program_test
# and terminal_test; "windows" and "web", the builds whose README blocks the plain stage's
# tests run again in place, and whose Windows build the release zip is packed from, once its
# own tests are done). The stage that makes it marks it made, or, ending without, failed.
made() { touch "$logs/$1.made"; }
await() {
  until [ -e "$logs/$1.made" ]; do
    if [ -e "$logs/$1.failed" ]; then
      echo "test.sh: the $1 build this stage needs failed"
      return 1
    fi
    sleep 1
  done
}

# The Linux build's program_test and terminal_test, which the page, Windows and cross stages run
# with their own program in place of the host's: made by the plain stage, or before the stages
# where it is not run.
host_tests() {
  echo "== build-tests: the host's program_test and terminal_test, for the stages below"
  cmake -S . -B build-tests -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCOUNTERSINK_BUILD_TESTS=ON \
    -DCMAKE_COMPILE_WARNING_AS_ERROR=ON >/dev/null
  cmake --build build-tests -j "$cores" --target program_test terminal_test
}

# The Windows and web builds are first made by the README's own blocks, as written, in the
# stage's folder (tests/readme/check.sh, which the plain stage's readme_windows and readme_web
# run again there, finding them made): the folder's cache, written before, holds only what
# the stage adds to the block's own configure.
seed_cache() {
  local dir=$1 entry
  shift
  # A folder of an earlier run configured so is kept, for its objects.
  if [ -f "$dir/CMakeCache.txt" ]; then
    for entry in "$@"; do grep -qxF -- "$entry" "$dir/CMakeCache.txt" || break; done
    grep -qxF -- "$entry" "$dir/CMakeCache.txt" && return
  fi
  rm -rf "$dir"
  mkdir -p "$dir"
  printf '%s\n' "$@" >"$dir/CMakeCache.txt"
}
readme_block() {
  CMAKE_BUILD_PARALLEL_LEVEL=$jobs README_BUILD=$PWD/$2 bash tests/readme/check.sh "$1" "$PWD" \
    "$2/readme-$1"
}

stage_plain() {
  # The Windows and web builds of the stages that run here, reused by the README's tests and
  # the release zip rather than made again.
  # (None where their stage is not run: an earlier run's folder may be out of date.)
  local reused=(-DCOUNTERSINK_WINDOWS_BUILD= -DCOUNTERSINK_WEB_BUILD=)
  if chosen windows; then reused[0]+=$PWD/build-windows; fi
  if chosen web; then reused[1]+=$PWD/build-web; fi
  echo "== build-tests"
  cmake -S . -B build-tests -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCOUNTERSINK_BUILD_TESTS=ON \
    -DCMAKE_COMPILE_WARNING_AS_ERROR=ON "${reused[@]}" >/dev/null
  cmake --build build-tests -j "$jobs"
  made host
  if chosen windows; then await windows; fi
  if chosen web; then await web; fi
  test_suite build-tests
}
# The library as a compiler without a 128-bit integer builds it (32-bit GCC, MSVC): the exact
# arithmetic in place of every 128-bit fast path, held to the same tables, and the digit engine
# over random doubles against printf, one passed test when it finds no mismatch. It is built for
# size too, as the page is, which takes the general ways in place of some specialised ones.
stage_no-int128() {
  CTEST_ARGS="-L library" run_suite build-no-int128 -DVALUEIO_WITHOUT_INT128=ON \
    -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-Os -g -DNDEBUG" -DCOUNTERSINK_BUILD_PROGRAM=OFF -DCOUNTERSINK_BUILD_BENCHMARKS=OFF -DCOUNTERSINK_BUILD_FUZZERS=OFF
  build-no-int128/tests/engine_check --threads "$jobs" random 200000 2>/dev/null
  count_passed 1
}
# The page, as it is shipped (Release, the block's own build type: debug information would make
# it eight times larger), with its program's runs taken from the plain build's program_test.
web_built() { command -v emcmake >/dev/null && command -v node >/dev/null; }
stage_web() {
  # axe-core for the page's accessibility rules, the version tests/web/package-lock.json pins;
  # without npm or the registry that test says it is skipped.
  if command -v npm >/dev/null; then
    (cd tests/web && npm ci --no-audit --no-fund --loglevel=error) ||
      echo "test.sh: npm ci failed in tests/web: the page's accessibility rules are skipped"
  fi
  echo "== build-web: the README's block"
  seed_cache build-web CMAKE_COMPILE_WARNING_AS_ERROR:BOOL=ON \
    "COUNTERSINK_HOST_TESTS:PATH=$PWD/build-tests/tests"
  readme_block web build-web
  made web
  await host
  test_suite build-web
}
# LLVM's C++ library: GoogleTest is built for it from source, and fuzzers and benchmarks, whose
# libraries are built for libstdc++, are left out.
stage_libcxx() {
  CC=clang CXX=clang++ run_suite build-libcxx -DCMAKE_CXX_FLAGS=-stdlib=libc++ \
    -DCMAKE_EXE_LINKER_FLAGS=-stdlib=libc++ -DCOUNTERSINK_BUILD_FUZZERS=OFF \
    -DCOUNTERSINK_BUILD_BENCHMARKS=OFF
}
stage_sanitize() {
  run_suite build-sanitize -DCOUNTERSINK_SANITIZE=address,undefined -DCOUNTERSINK_BUILD_BENCHMARKS=OFF
}
# Built as the release zip is (Release, the library shared as well as static), by the README's
# block, then the rest of the tree; the zip is packed from this build.
stage_windows() {
  echo "== build-windows: cross-built with mingw-w64, run under wine; the README's block"
  seed_cache build-windows CMAKE_BUILD_TYPE:STRING=Release BUILD_SHARED_LIBS:BOOL=ON \
    COUNTERSINK_BUILD_TESTS:BOOL=ON CMAKE_COMPILE_WARNING_AS_ERROR:BOOL=ON \
    "COUNTERSINK_HOST_TESTS:PATH=$PWD/build-tests/tests"
  readme_block windows build-windows
  # The zip's build says nothing of a warning, the linker's included.
  cmake --build build-windows -j "$jobs" 2>&1 | tee build-windows/build.log
  if grep -q 'warning:' build-windows/build.log; then
    echo "test.sh: the Windows build warns"
    return 1
  fi
  await host
  test_suite build-windows
  made windows
}
# Other Linux architectures, cross-built with Debian's cross compilers and run under qemu-user,
# called with the target's library folder (binfmt_misc may be absent): 32-bit ARM (armhf), 32-bit
# x86 (i686, whose arithmetic is the x87's), 64-bit ARM and the big-endian s390x. The library's
# tests, with their random sweeps at a twentieth of their count, as emulated they run many times
# slower, and every row of the program's process tests, the plain build's program_test with the
# cross-built program under qemu, against the same expectations.
stage_cross() {
  local name=$1 triplet=$2
  echo "== build-$name: cross-built for $triplet, run under qemu-user"
  cmake -S . -B "build-$name" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCOUNTERSINK_BUILD_TESTS=ON \
    -DCMAKE_COMPILE_WARNING_AS_ERROR=ON --toolchain cmake/linux-cross.cmake \
    -DCOUNTERSINK_TRIPLET="$triplet" -DCOUNTERSINK_HOST_TESTS="$PWD/build-tests/tests" \
    -DCOUNTERSINK_SWEEP_DIVISOR=20 -DCOUNTERSINK_BUILD_BENCHMARKS=OFF \
    -DCOUNTERSINK_BUILD_FUZZERS=OFF >/dev/null
  cmake --build "build-$name" -j "$jobs"
  await host
  test_suite "build-$name"
}
stage_armhf() { stage_cross armhf arm-linux-gnueabihf; }
stage_i686() { stage_cross i686 i686-linux-gnu; }
stage_aarch64() { stage_cross aarch64 aarch64-linux-gnu; }
stage_s390x() { stage_cross s390x s390x-linux-gnu; }
# Each target that ran its time without a finding is one passed test.
stage_fuzz() {
  echo "== fuzzing"
  mkdir -p build-fuzz
  fuzz/run.sh "${FUZZ_SECONDS:-60}" | tee build-fuzz/fuzz.log
  count_passed "$(grep -c '^fuzz [a-z]*: .*, no finding$' build-fuzz/fuzz.log)"
}

# Wine's prefix and server, made before any test that runs a Windows program (the release files'
# zip in the plain build, the Windows build's suite), so that no wine service holds a test's
# pipes.
wine_started=
if chosen plain || chosen windows; then
  export WINEPREFIX=$PWD/build-wine WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
  mkdir -p "$WINEPREFIX"
  wineserver -p
  wine wineboot </dev/null >/dev/null 2>&1 || true
  wine_started=1
fi
if ! chosen plain; then
  for stage in web windows armhf i686 aarch64 s390x; do
    if chosen "$stage"; then
      host_tests
      break
    fi
  done
  made host
fi
if chosen web && ! web_built; then
  echo "== build-web: not built, as emscripten is not installed (apt-get install emscripten chromium)"
  unset 'selected[web]'
fi

# Each stage in the background, in the order of the table (the plain stage first, as the others
# wait for its build), its wall time and status in $logs.
# A stage's processor time in seconds, from `times`' "1m2.5s 0m3.0s".
processor_time() {
  tail -n 1 "$logs/$1.times" 2>/dev/null |
    awk '{ t = 0; for (i = 1; i <= 2; i++) { split($i, p, "m"); t += p[1] * 60 + p[2] } printf "%d s", t }'

}
run_stage() {
  local stage=$1 started=$SECONDS status=0
  # In the background and waited for, so that set -e holds inside it.
  # Its processes' processor time too, from the shell's `times` (its children's line). Beside
  # others, a stage that the plain stage does not wait for gives way to those it does, which
  # make the longest chain.
  if ((slots > 1)); then
    (
      case $stage in plain | windows | web) ;; *) renice -n 10 -p "$BASHPID" >/dev/null ;; esac
      "stage_$stage"
      times >"$logs/$stage.times"
    ) >"$logs/$stage.log" 2>&1 </dev/null &
  else
    ("stage_$stage"; times >"$logs/$stage.times") 2>&1 </dev/null | tee "$logs/$stage.log" &
  fi
  wait $! || status=$?
  for build in host windows web; do
    if [ "$build" = "$stage" ] || { [ "$build" = host ] && [ "$stage" = plain ]; }; then
      [ -e "$logs/$build.made" ] || touch "$logs/$build.failed"
    fi
  done
  echo "$((SECONDS - started))" >"$logs/$stage.time"
  echo "$status" >"$logs/$stage.status"
  if ((slots > 1)); then
    if ((status == 0)); then
      echo "test.sh: $stage passed in $((SECONDS - started)) s ($(processor_time "$stage") of processor time)"
    else
      echo "test.sh: $stage FAILED (status $status); its log, build-logs/$stage.log:"
      cat "$logs/$stage.log"
    fi
  fi
  return "$status"
}
# Started in this order: the plain stage and the builds it waits for first, then the longest.
order=()
for stage in plain windows web fuzz sanitize armhf i686 aarch64 s390x libcxx "${all_stages[@]}"; do
  if chosen "$stage" && [[ " ${order[*]} " != *" $stage "* ]]; then order+=("$stage"); fi
done
if ((slots > 1)); then
  echo "test.sh: ${order[*]}: $slots stages at a time, $jobs processes each; each stage's output in build-logs/"
fi
running=0
for stage in "${order[@]}"; do
  if ((running == slots)); then
    wait -n || true
    running=$((running - 1))
  fi
  run_stage "$stage" &
  running=$((running + 1))
done
wait || true
if [ -n "$wine_started" ]; then wineserver -k || true; fi

passed=0
failed=0
timings=()
status=0
# The first failure is the stage that ended failing first.
for stage in $(cd "$logs" && ls -tr -- *.status 2>/dev/null | sed 's/\.status$//'); do
  if [ "$(cat "$logs/$stage.status")" != 0 ]; then
    failed=$((failed + 1))
    ((status)) || status=$(cat "$logs/$stage.status")
  fi
done
for stage in "${all_stages[@]}"; do
  chosen "$stage" || continue
  timings+=("$stage $(cat "$logs/$stage.time") s")
  if [ -e "$logs/$stage.passed" ]; then
    passed=$((passed + $(awk '{ n += $1 } END { print n + 0 }' "$logs/$stage.passed")))
  fi
done
times_text=$(printf '%s, ' "${timings[@]}")
echo "test.sh: stage times: ${times_text%, }"
if ((status)); then
  failed_stages=$(for stage in "${order[@]}"; do [ "$(cat "$logs/$stage.status")" = 0 ] || printf '%s ' "$stage"; done)
  echo "test.sh: $passed passed; the stages that failed ($failed): ${failed_stages% }"
  exit "$status"
fi
echo "test.sh: $passed passed, 0 failed"
