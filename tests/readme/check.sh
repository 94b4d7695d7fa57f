#!/usr/bin/env bash
# Runs the README's commands as its text gives them, on a fresh copy of the source tree.
#
#   check.sh BLOCKS SOURCE_DIR WORK_DIR
#
# The README marks each block a user runs with an HTML comment that a reader does not see,
# "<!-- test: NAME -->", on the line before its fence; the blocks are taken from there, so that
# an edit of the README that breaks a command fails here. BLOCKS is one of
#   text     the package list the README quotes is packages.txt, the set-up line's packages are
#            the ones installed here, the test command is what .ci/run runs, and the Maintainer
#            option the Releases section gives reaches the Debian packages' configuration;
#   run      the build-and-start block, answered as the dialogue block answers, and writing that
#            dialogue as a pipe takes it; then each example block's "$ " command, whose output
#            must be the rest of its block;
#   windows  the cross-build block, where the mingw-w64 compiler is found (else skipped, 77);
#   web      the page's block, where emcmake is found (else skipped, 77);
#   release  the release block, the four files it makes and the Maintainer of its packages;
#   bench    the speed block, which must end in every goal's verdict, its exit status saying
#            whether one was missed; the times of a loaded machine are not judged here.
# Left to the test command itself: running the set-up line, which wants root (test.sh installs
# its own packages as root), and running ./test.sh, whose suite holds this very test.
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
    { marked = ($0 == "<!-- test: " name " -->") }' "$readme"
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
  ;;
windows)
  need_block windows
  command -v x86_64-w64-mingw32-g++-posix >/dev/null ||
    { echo "skipped: no mingw-w64 compiler (apt-get install g++-mingw-w64-x86-64-posix)"; exit 77; }
  fresh_copy
  run_block windows >"$work_dir/windows.out" 2>&1 || { tail -n 40 "$work_dir/windows.out"; fail "the Windows block fails"; }
  [ -f build-windows/countersink.exe ] || fail "the Windows block makes no build-windows/countersink.exe"
  [ -f build-windows/valueio/libvalueio.a ] || fail "the Windows block makes no library"
  ;;
web)
  need_block web
  command -v emcmake >/dev/null || { echo "skipped: no emscripten (apt-get install emscripten)"; exit 77; }
  fresh_copy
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
