#!/usr/bin/env bash
# Runs the README's commands as its text gives them, on a fresh copy of the source tree.
#
#   check.sh BLOCKS SOURCE_DIR WORK_DIR
#
# The README marks each fenced block with an HTML comment that a reader does not see, on the
# line before its fence: "<!-- test: NAME -->", or "<!-- test: NAME, not run: REASON -->" for a
# block that no test runs as written, and why. The blocks are taken from there, so that an edit
# of the README that breaks a command fails here. BLOCKS is one of
#   text     every fenced block carries a mark that this script knows, a "not run" one with its
#            reason; the package list the README quotes is packages.txt, the set-up line's
#            packages are the ones installed here, the test command is what .ci/run runs, the
#            table of its stages is what `./test.sh --list` lists, the fuzzing command is the one
#            the test command runs, the full speed command is the quick one less its --quick,
#            and the Maintainer option the Releases section gives reaches the Debian packages'
#            configuration;
#   run      the build-and-start block, answered as the dialogue block answers, and writing that
#            dialogue as a pipe takes it, its configure saying nothing of the parts it did not
#            ask for; then each example block's "$ " command, whose output
#            must be the rest of its block; the install block (into a DESTDIR of its own) and
#            what it installs; the manual page's block;
#   inner    the inner loop's two blocks: the library's build and tests, the program's;
#   library  with VALUEIO_PREFIX an installed library (tests/package/check.cmake): the C++
#            block, built through the CMake block and through the pkg-config line, each program
#            writing the lines that the C++ block's comments show;
#   windows  the cross-build block, where the mingw-w64 compiler is found (else skipped, 77);
#   web      the page's block, where emcmake is found (else skipped, 77); each on a fresh copy,
#            or with README_BUILD in the test command's own build-windows/ or build-web/, which
#            its stage made by this block (build_folder below);
#   release  the release block, the four files it makes and the Maintainer of its packages;
#   bench    the quick speed block, which must end in every goal's verdict, its exit status
#            saying whether one was missed; the times of a loaded machine are not judged here.
# Left to the test command itself: running the set-up line, which wants root (test.sh installs
# its own packages as root), and running ./test.sh, whose suite holds this very test; and to
# the blocks marked "not run", the full speed run and the longer fuzzing.
set -euo pipefail
blocks=$1
source_dir=$(cd "$2" && pwd)
work_dir=$3
readme=$source_dir/README.md

fail() {
  echo "README: $*" >&2
  exit 1
}

# The Nth (from 1) fenced block marked NAME, without its fences; every line ends in a line end.
block() {
  awk -v name="$1" -v want="${2:-1}" '
    inside && /^```/ { inside = 0; if (n == want) exit; next }
    inside { if (n == want) print; next }
    marked && /^```/ { inside = 1; marked = 0; n++; next }
    { marked = ($0 == "<!-- test: " name " -->" || index($0, "<!-- test: " name ", not run: ") == 1) }' "$readme"
}
count() { grep -cx "<!-- test: $1 -->" "$readme" || true; }
need_block() {
  [ -n "$(block "$1")" ] || fail "no block marked <!-- test: $1 -->"
}

# The tree as a fresh clone has it: the tracked files as they stand in the work tree (edits not
# yet committed included), in a repository of their own, and nothing else.
fresh_copy() {
  local tree=$work_dir/tree
  rm -rf "$work_dir"
  mkdir -p "$tree"
  if git -C "$source_dir" rev-parse --is-inside-work-tree >/dev/null 2>&1; then
    (cd "$source_dir" && git ls-files -z | while IFS= read -r -d '' file; do
      if [ -e "$file" ] || [ -L "$file" ]; then printf '%s\0' "$file"; fi
    done | tar --null -T - -cf -) | tar -C "$tree" -xf -
  else
    tar -C "$source_dir" --exclude='./build*' -cf - . | tar -C "$tree" -xf -
  fi
  git -C "$tree" init -q
  git -C "$tree" add -A
  git -C "$tree" -c user.name=readme -c user.email=readme@countersink.example -c commit.gpgsign=false \
    commit -qm copy
  cd "$tree"
}

# Where the Windows or the web block runs: on a fresh copy, or, with README_BUILD the source
# tree's folder FOLDER, the one the block names, in the source tree itself, where the test
# command's stage has made that build by this same block (and only the block's own configure
# and build run again, finding it made).
build_folder() {
  if [ -z "${README_BUILD:-}" ]; then
    fresh_copy
    return
  fi
  [ "$README_BUILD" -ef "$source_dir/$1" ] ||
    fail "README_BUILD is $README_BUILD, not the block's own $source_dir/$1"
  mkdir -p "$work_dir"
  cd "$source_dir"
}

# A block as a user pastes it into bash: each line in turn, stopping at the first that fails.
run_block() {
  local name=$1
  shift
  echo "== README block \"$name\":"
  block "$name" | sed 's/^/   /'
  bash -e -c "$(block "$name")" "$@"
}

case $blocks in
text)
  # Each mark's name, or where a fence has none (or a "not run" mark no reason).
  marks=$(awk '
    inside && /^```/ { inside = 0; next }
    inside { next }
    /^```/ {
      inside = 1
      if (previous ~ /^<!-- test: [a-z0-9-]+(, not run: [^ ].*[^ ])? -->$/) print previous
      else print "unmarked: line " NR ": " $0
    }
    { previous = $0 }' "$readme")
  unmarked=$(grep '^unmarked' <<<"$marks" || true)
  [ -z "$unmarked" ] ||
    fail "a fenced block without a test mark, or a \"not run\" mark without its reason: $unmarked"
  known=(example setup run dialogue windows web install man cmake pkg-config cpp packages test
    inner-library inner-program fuzz release bench bench-full)
  while read -r name; do
    case " ${known[*]} " in *" $name "*) ;; *) fail "the mark <!-- test: $name --> is no test's" ;; esac
  done < <(sed 's/^<!-- test: \([a-z0-9-]*\).*/\1/' <<<"$marks" | sort -u)
  for name in "${known[@]}"; do need_block "$name"; done
  # The full speed command is the one the tests run quick.
  [ "$(block bench)" = "$(block bench-full) --quick" ] ||
    fail "the quick speed command \"$(block bench)\" is not \"$(block bench-full) --quick\""
  # The fuzzing command is the one the test command runs, for longer.
  [[ $(block fuzz) =~ ^fuzz/run\.sh\ [0-9]+$ ]] || fail "the fuzzing block is not fuzz/run.sh SECONDS: $(block fuzz)"
  grep -q '^ *fuzz/run\.sh "' "$source_dir/test.sh" || fail "test.sh does not run fuzz/run.sh"
  # The table of stages, row by row: the stage, its folder and what it checks, as --list says.
  table=$(sed -n '/^| stage | folder | what it checks | time/,/^$/p' "$readme" | tail -n +3 |
    sed -n 's/^| \([^|]*\) | \([^|]*\) | \([^|]*\) | [^|]* |$/\1\t\2\t\3/p')
  listed=$("$source_dir/test.sh" --list)
  [ "$table" = "$listed" ] ||
    fail "the table of stages is not what ./test.sh --list says: $(diff <(echo "$table") <(echo "$listed"))"
  need_block packages
  block packages | cmp -s - "$source_dir/packages.txt" ||
    fail "the list marked \"packages\" is not packages.txt: $(block packages | diff - "$source_dir/packages.txt")"
  # The library's names in the README carry the header's major version, and no other.
  major=$(sed -n 's/^#define VALUEIO_VERSION_MAJOR \([0-9]*\)$/\1/p' "$source_dir/valueio/include/valueio/valueio.h")
  for name in $(grep -o 'libvalueio\.so\.[0-9]*\|libvalueio[0-9][0-9]*' "$readme" | sort -u); do
    case $name in "libvalueio.so.$major" | "libvalueio$major") ;; *) fail "the README names $name, not major version $major" ;; esac
  done
  grep -q "libvalueio$major" "$readme" || fail "the README names no package libvalueio$major"
  need_block setup
  read -r -a words <<<"$(block setup)"
  [ "${words[*]:0:5}" = "apt-get update && apt-get install" ] || fail "the set-up line is not an apt-get install: ${words[*]}"
  for word in "${words[@]:5}"; do
    case $word in -*) continue ;; esac
    dpkg-query -W -f='${Status}' "$word" 2>/dev/null | grep -q 'ok installed' ||
      fail "the set-up line's package $word is not installed here: is it a Debian package?"
  done
  need_block test
  [ "$(block test)" = "$(grep -v '^#\|^set \|^cd ' "$source_dir/.ci/run")" ] ||
    fail ".ci/run does not run the README's test command \"$(block test)\""
  # shellcheck disable=SC2016 # the backquotes are the README's
  option=$(grep -o '`-DCPACK_DEBIAN_PACKAGE_MAINTAINER=[^`]*`' "$readme" | tr -d '`') ||
    fail "the Releases section names no -DCPACK_DEBIAN_PACKAGE_MAINTAINER"
  release_configure=$(block release | head -n 1)
  [ -n "$release_configure" ] || fail "no block marked <!-- test: release -->"
  fresh_copy
  echo "== the release block's first command with $option"
  # The option's value is the README's own words, quoted as a shell takes them.
  bash -e -c "$release_configure $option" >/dev/null
  value=$(bash -c "printf '%s' ${option#*=}")
  grep -qF "set(CPACK_DEBIAN_PACKAGE_MAINTAINER \"$value\")" build-release/CPackConfig.cmake ||
    fail "$option does not reach build-release/CPackConfig.cmake"
  ;;
run)
  need_block run
  need_block dialogue
  fresh_copy
  # The dialogue block shows a terminal: each answer after its "] ? " and the line end that the
  # terminal echoes. Into a pipe the program writes the same text without them.
  answers=$(block dialogue | sed -n 's/^.*\] ? //p')
  expected=$(block dialogue | awk '{ i = index($0, "] ? "); if (i) printf "%s", substr($0, 1, i + 3); else print }')
  run_block run <<<"$answers" >"$work_dir/run.out"
  output=$(cat "$work_dir/run.out"; echo .)
  output=${output%.}
  [ "${output: -$((${#expected} + 1))}" = $'\n'"$expected" ] || {
    printf 'the build-and-start block, answered %q, ends with:\n%s\nnot the dialogue block:\n%s\n' \
      "$answers" "${output: -$((${#expected} + 40))}" "$expected" >&2
    fail "the dialogue block is not what the program writes"
  }
  # Its configure speaks of no part that it did not ask for: every status line is CMake's own.
  extra=$(sed -n '/^-- Build files have been written/q;/^-- /p' "$work_dir/run.out" |
    grep -vE '^-- (The (C|CXX) compiler identification|Detecting |Check for working |Found |Looking for |Performing Test |Configuring done|Generating done)' || true)
  [ -z "$extra" ] || fail "the build-and-start block's configure speaks of what it did not ask for: $extra"
  examples=$(count example)
  ((examples)) || fail "no block marked <!-- test: example -->"
  for ((i = 1; i <= examples; i++)); do
    command=$(block example "$i" | head -n 1)
    [ "${command:0:2}" = '$ ' ] || fail "example $i does not start with a \"\$ \" command: $command"
    command=${command:2}
    # The block's lines each end in a line end; into a pipe the program ends none of its last.
    expected=$(block example "$i" | tail -n +2; echo .)
    expected=${expected%$'\n.'}
    echo "== README example: $command"
    output=$(bash -c "$command"; echo .)
    output=${output%.}
    [ "$output" = "$expected" ] || {
      printf 'it writes:\n%s\nnot:\n%s\n' "$output" "$expected" >&2
      fail "example $i's output is not what \"$command\" writes"
    }
  done
  # The install block after the build above, into a folder of its own as a package's build
  # would install it: the program, its manual page and the library with its package files.
  need_block install
  DESTDIR=$work_dir/installed run_block install >"$work_dir/install.out" 2>&1 ||
    { tail -n 40 "$work_dir/install.out"; fail "the install block fails"; }
  for file in bin/countersink share/man/man1/countersink.1 include/valueio/valueio.h \
    include/valueio/fmt.h libvalueio.a pkgconfig/valueio.pc cmake/valueio/valueioConfig.cmake; do
    [ -n "$(find "$work_dir/installed" -path "*/$file" -print -quit)" ] ||
      fail "the install block installs no $file"
  done
  # The manual page's block, from the source tree: the page as man shows it into a pipe.
  need_block man
  run_block man >"$work_dir/man.out" 2>"$work_dir/man.err" ||
    { cat "$work_dir/man.err"; fail "the manual page's block fails"; }
  [ ! -s "$work_dir/man.err" ] || { cat "$work_dir/man.err"; fail "the manual page's block warns"; }
  grep -q '^NAME' "$work_dir/man.out" && grep -q 'countersink' "$work_dir/man.out" ||
    fail "the manual page's block shows no page: $(head -n 5 "$work_dir/man.out")"
  ;;
inner)
  # The inner loop, each block in a fresh copy: its builds and its ctest, which must run tests.
  for name in inner-library inner-program; do
    need_block "$name"
    fresh_copy
    run_block "$name" >"$work_dir/$name.out" 2>&1 ||
      { tail -n 40 "$work_dir/$name.out"; fail "the block $name fails"; }
    grep -q '^100% tests passed, 0 tests failed out of [1-9]' "$work_dir/$name.out" ||
      { tail -n 20 "$work_dir/$name.out"; fail "the block $name runs no test"; }
  done
  ;;
library)
  # Against the library installed in VALUEIO_PREFIX: the C++ block as main.cpp, built by the
  # CMake block as an app's CMakeLists.txt gives it (with fmt for <valueio/fmt.h>), and by the
  # pkg-config line as written; each program writes the lines its comments show, in order.
  need_block cmake
  need_block pkg-config
  need_block cpp
  prefix=${VALUEIO_PREFIX:?the installed library}
  rm -rf "$work_dir"
  mkdir -p "$work_dir/app"
  cd "$work_dir/app"
  block cpp >main.cpp
  expected=$(block cpp | sed -n '/^int main/,$s|.*; *// "\(.*\)"$|\1|p')
  [ -n "$expected" ] || fail "the C++ block's comments show no output"
  {
    echo 'cmake_minimum_required(VERSION 3.14)'
    echo 'project(app LANGUAGES CXX)'
    echo 'add_executable(app main.cpp)'
    block cmake
    echo 'find_package(fmt REQUIRED)'
    echo 'target_link_libraries(app PRIVATE fmt::fmt)'
  } >CMakeLists.txt
  echo "== README block \"cmake\", in:"
  sed 's/^/   /' CMakeLists.txt
  cmake -S . -B build -DCMAKE_PREFIX_PATH="$prefix" >cmake.out 2>&1 &&
    cmake --build build >>cmake.out 2>&1 || { cat cmake.out; fail "the CMake block does not build the C++ block"; }
  output=$(build/app) || fail "the C++ block's program, built through CMake, fails"
  [ "$output" = "$expected" ] ||
    fail "the C++ block's program writes, built through CMake:"$'\n'"$output"$'\n'"not what its comments show:"$'\n'"$expected"
  PKG_CONFIG_PATH=$prefix/lib/pkgconfig run_block pkg-config >pkg-config.out 2>&1 ||
    { cat pkg-config.out; fail "the pkg-config line does not build the C++ block"; }
  output=$(./a.out) || fail "the C++ block's program, built through pkg-config, fails"
  [ "$output" = "$expected" ] ||
    fail "the C++ block's program writes, built through pkg-config:"$'\n'"$output"$'\n'"not what its comments show:"$'\n'"$expected"
  ;;
windows)
  need_block windows
  command -v x86_64-w64-mingw32-g++-posix >/dev/null ||
    { echo "skipped: no mingw-w64 compiler (apt-get install g++-mingw-w64-x86-64-posix)"; exit 77; }
  build_folder build-windows
  run_block windows >"$work_dir/windows.out" 2>&1 || { tail -n 40 "$work_dir/windows.out"; fail "the Windows block fails"; }
  [ -f build-windows/countersink.exe ] || fail "the Windows block makes no build-windows/countersink.exe"
  [ -f build-windows/valueio/libvalueio.a ] || fail "the Windows block makes no library"
  ;;
web)
  need_block web
  command -v emcmake >/dev/null || { echo "skipped: no emscripten (apt-get install emscripten)"; exit 77; }
  build_folder build-web
  run_block web >"$work_dir/web.out" 2>&1 || { tail -n 40 "$work_dir/web.out"; fail "the web block fails"; }
  for file in countersink.html site/index.html site/countersink.webmanifest site/sw.js \
    site/icon.svg site/apple-touch-icon.png; do
    [ -f "build-web/$file" ] || fail "the web block makes no build-web/$file"
  done
  ;;
release)
  need_block release
  fresh_copy
  run_block release >"$work_dir/release.out" 2>&1 || { tail -n 40 "$work_dir/release.out"; fail "the release block fails"; }
  version=$(sed -n 's/^set(CPACK_PACKAGE_VERSION "\(.*\)")$/\1/p' build-release/CPackConfig.cmake)
  for file in "countersink_${version}_amd64.deb" "libvalueio${version%%.*}_${version}_amd64.deb" \
    "libvalueio-dev_${version}_amd64.deb" "countersink-${version}.tar.gz"; do
    [ -f "build-release/$file" ] || fail "the release block makes no build-release/$file"
  done
  maintainer=$(sed -n "s/^The Debian packages' Maintainer is \"\([^\"]*\)\".*/\1/p" "$readme")
  [ -n "$maintainer" ] || fail "the Releases section names no default Maintainer"
  for package in build-release/*.deb; do
    [ "$(dpkg-deb -f "$package" Maintainer)" = "$maintainer" ] ||
      fail "$package's Maintainer is $(dpkg-deb -f "$package" Maintainer), not $maintainer"
  done
  ;;
bench)
  need_block bench
  if [ "$(id -u)" != 0 ] && ! dpkg-query -W -f='${Status}' libbenchmark-dev 2>/dev/null | grep -q 'ok installed'; then
    echo "skipped: no Google Benchmark (apt-get install libbenchmark-dev)"
    exit 77
  fi
  fresh_copy
  status=0
  run_block bench >"$work_dir/bench.out" 2>&1 || status=$?
  verdicts=$(sed -n '/^goals:$/,$p' "$work_dir/bench.out" | tail -n +2)
  # Its goals, each a line: the dialogue's two, the times' six, the instructions' sixteen.
  [ "$(grep -cE '^   (met|MISSED)  ' <<<"$verdicts")" = 24 ] &&
    [ "$(grep -cvE '^   (met|MISSED)  ' <<<"$verdicts")" = 0 ] || {
    tail -n 40 "$work_dir/bench.out"
    fail "the speed block does not end in its 24 goals' verdicts"
  }
  missed=0
  grep -q '^   MISSED' <<<"$verdicts" && missed=1
  [ "$status" = "$missed" ] || fail "the speed block exits with $status, with $missed for a goal missed"
  ;;
*)
  echo "check.sh: no blocks named $blocks" >&2
  exit 2
  ;;
esac
echo "README's \"$blocks\" commands: as the README says"
