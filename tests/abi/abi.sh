#!/usr/bin/env bash
# The shared library's ABI, held to the baseline that abidw (Debian's abigail-tools) wrote for
# its major version, committed as valueio/abi/libvalueio.so.<major>.abi.
#
#   tests/abi/abi.sh check [BUILD_DIR]   the test abi_baseline: abidiff of the baseline against
#                                        the library built from the tree as it stands
#   tests/abi/abi.sh write [BUILD_DIR]   writes the baseline anew (a release whose major version
#                                        moved, or one that adds to the interface), to commit
#
# Both build the shared library in BUILD_DIR (build-abi/ of the source tree unless named) one
# way, the baseline's: with g++, RelWithDebInfo for the debug information abidw reads,
# and -femit-class-debug-always, so that line_source, a class that the library calls through
# its virtual functions but never constructs, is described whole and not as a bare name.
#
# What the baseline holds, and so what the check compares: every function and variable of
# valueio that the library exports, and every type they pass, field by field and enumerator by
# enumerator (ParsedFormat, Letter, destination and its step, the value and variable
# references, line_source with its virtual functions and what they return; std::string_view and
# FILE as the library's build sees them), as abidw writes them for the exported interface alone
# (--exported-interfaces-only), with the types that the public headers of valueio/include do
# not define left as bare names (--headers-dir, --drop-private-types). The suppressions
# (tests/abi/suppressions) leave out the standard library's weak and unique copies that the
# library's code happens to export. No build path goes into it: two builds of one tree, in any
# folders, give the same bytes. The two destinations that the library reads though no signature
# passes them, file_destination and stream_destination, are beyond abidiff's reach (it compares
# the types that exported functions pass); valueio/src/interface_layout.cpp holds their layout.
#
# abidiff's exit status is a set of bits: 1 an error, 2 a usage error, 4 a change of the ABI,
# 8 a change that breaks it (a function or variable removed, a symbol or a virtual table
# changed). The check fails on any of them, with abidiff's report: a changed type (a field
# added, moved or resized) or a function's return type sets 4 alone, and either leaves a program
# built against the old header calling a library that is no longer what it was built for. It
# fails too on what abidiff counts harmless and reports only when asked (--harmless), such as
# an enumerator added. Added functions and variables change nothing for such a program: the
# verdict leaves them aside (--no-added-syms), the report shows them, and the baseline takes
# them in when it is written anew. Where the header's major version is not the baseline's, the
# ABI may break: the check shows the changes, says to write the new baseline and is skipped
# (77); so it is where abidw, abidiff or g++ is missing.
set -euo pipefail
source_dir=$(cd "$(dirname "$0")/../.." && pwd)
mode=${1:-}
build_dir=${2:-$source_dir/build-abi}
case $mode in check | write) ;; *)
  echo "usage: tests/abi/abi.sh check|write [BUILD_DIR]" >&2
  exit 2
  ;;
esac
for tool in abidw abidiff; do
  command -v "$tool" >/dev/null ||
    { echo "skipped: no $tool (apt-get install abigail-tools)"; exit 77; }
done
# The baseline's compiler, whatever CXX says: another describes the same interface in other
# words (its own debug information), which abidiff would report as changes.
compiler=g++
command -v "$compiler" >/dev/null ||
  { echo "skipped: no $compiler, the compiler the baseline is written with"; exit 77; }

major=$(sed -n 's/^#define VALUEIO_VERSION_MAJOR \([0-9]*\)$/\1/p' \
  "$source_dir/valueio/include/valueio/valueio.h")
[ -n "$major" ] || { echo "abi.sh: no VALUEIO_VERSION_MAJOR in valueio.h" >&2; exit 1; }
library=libvalueio.so.$major
baseline_dir=$source_dir/valueio/abi
baseline=$baseline_dir/$library.abi
suppressions=$source_dir/tests/abi/suppressions
write_command="tests/abi/abi.sh write"

# The library, built as the baseline was: only the shared library, nothing else of the project,
# and with the baseline's flags alone, not the environment's CXXFLAGS and LDFLAGS.
echo "== the shared library, in $build_dir"
mkdir -p "$build_dir"
env -u CXXFLAGS -u LDFLAGS cmake -S "$source_dir" -B "$build_dir" \
  -DCMAKE_CXX_COMPILER="$compiler" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_CXX_FLAGS=-femit-class-debug-always -DBUILD_SHARED_LIBS=ON \
  -DCOUNTERSINK_BUILD_PROGRAM=OFF -DCOUNTERSINK_BUILD_TESTS=OFF \
  -DCOUNTERSINK_BUILD_BENCHMARKS=OFF -DCOUNTERSINK_BUILD_FUZZERS=OFF \
  -DCOUNTERSINK_INSTALL=OFF >"$build_dir/configure.log" 2>&1 ||
  { cat "$build_dir/configure.log"; exit 1; }
cmake --build "$build_dir" -j 4 --target valueio >"$build_dir/build.log" 2>&1 ||
  { cat "$build_dir/build.log"; exit 1; }
built=$build_dir/valueio/$library
[ -e "$built" ] || { echo "abi.sh: the build made no $built" >&2; exit 1; }

# The ABI as abidw writes it, without the build's paths (--no-corpus-path, --no-comp-dir-path,
# --short-locs: each source file by its name alone).
current=$build_dir/$library.abi
abidw --exported-interfaces-only --headers-dir "$source_dir/valueio/include" --drop-private-types \
  --suppressions "$suppressions" --no-corpus-path --no-comp-dir-path --short-locs \
  --out-file "$current" "$built"

if [ "$mode" = write ]; then
  mkdir -p "$baseline_dir"
  # One baseline, the current major version's; the older ones stay in the history.
  find "$baseline_dir" -maxdepth 1 -name 'libvalueio.so.*.abi' ! -name "$library.abi" -delete
  cp "$current" "$baseline"
  echo "abi.sh: wrote valueio/abi/$library.abi; commit it"
  exit 0
fi

# abidiff with the suppressions; with --harmless, also the changes it counts harmless to a
# program built against the old header. The check counts them too: an enumerator added is
# harmless to abidiff, but the library and its callers pass enumerations both ways (the library
# calls a destination's hand_on with a step, a line_source returns a line_status), so a value
# may reach code built without it.
compare() {
  abidiff --suppressions "$suppressions" "$@" "$current"
}

if [ ! -e "$baseline" ]; then
  others=$(find "$baseline_dir" -maxdepth 1 -name 'libvalueio.so.*.abi' 2>/dev/null | sort)
  if [ -z "$others" ]; then
    echo "abi.sh: no baseline valueio/abi/$library.abi: write it with $write_command" >&2
    exit 1
  fi
  old=$(head -n 1 <<<"$others")
  old_library=${old##*/}
  old_library=${old_library%.abi}
  echo "== the changes since the baseline of $old_library (abidiff):"
  compare "$old" || true
  echo "skipped: the major version is $major and the baseline is of $old_library: the ABI may" \
    "break; write the new baseline with $write_command and commit it"
  exit 77
fi

# The verdicts leave added functions and variables aside (--no-added-syms); the report shows
# them.
echo "== abidiff valueio/abi/$library.abi $current"
compare "$baseline" || true
status=0
compare --no-added-syms "$baseline" >/dev/null || status=$?
harmless=0
compare --no-added-syms --harmless "$baseline" >/dev/null || harmless=$?
if ((status == 0 && harmless == 0)); then
  echo "abi.sh: the ABI is the baseline's, or adds to it"
  exit 0
fi
if ((status == 0)); then
  echo "== the changes abidiff counts harmless (abidiff --harmless):"
  compare --harmless "$baseline" || true
  echo "abi.sh: the ABI changed in what abidiff counts harmless (an enumerator added, say), and" \
    "a program built against the $major.x header may meet it. Put the interface back, or move" \
    "the major version (VALUEIO_VERSION_MAJOR) and write its baseline with $write_command;" \
    "where no such program can meet the change, write the baseline anew all the same" >&2
  exit 1
fi
what=()
((status & 1)) && what+=("abidiff failed")
((status & 2)) && what+=("abidiff was misused")
((status & 4)) && what+=("the ABI changed")
((status & 8)) && what+=("the change breaks it")
joined=$(printf '%s, ' "${what[@]}")
echo "abi.sh: ${joined%, } (abidiff's status $status, added functions and variables aside): a" \
  "program built against the $major.x header may not work with this library. Put the interface" \
  "back, or move the major version (VALUEIO_VERSION_MAJOR) and write its baseline with" \
  "$write_command" >&2
exit 1
