#!/usr/bin/env bash
# format_script_test.sh <source>: scripts/format.sh in trees without git.
# A copy of the source tree as an archive unpacks it (no .git, no build
# folder) passes; in a small tree a file off the style fails the check unless
# it lies among the test data, also when the tree lies inside another git
# work tree that does not track it; in a git work tree of its own, the files
# git tracks are checked.
set -euo pipefail
source=$1
fail() { echo "FAIL: $*" >&2; exit 1; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# The tree as it is shipped: everything but the git data and build folders.
copy=$work/copy
mkdir "$copy"
for entry in "$source"/* "$source"/.[!.]*; do
  [ -e "$entry" ] || continue
  name=$(basename "$entry")
  case $name in .git | .cache | build*) continue ;; esac
  [ -e "$entry/CMakeCache.txt" ] && continue
  cp -a "$entry" "$copy/"
done
[ -e "$copy/.git" ] && fail "the copy holds git data"
if ! bash "$copy/scripts/format.sh" >"$work/copy.out" 2>&1; then
  cat "$work/copy.out" >&2
  fail "format.sh failed on a copy of the tree without .git"
fi
grep -q "no git work tree here" "$work/copy.out" || fail "format.sh did not say it lists the files itself: $(cat "$work/copy.out")"

# A small tree: the script, the style, a formatted file and an unformatted one.
small() {
  local tree=$1
  mkdir -p "$tree/scripts" "$tree/src/mesh" "$tree/tests/data"
  cp "$source/scripts/format.sh" "$tree/scripts/"
  cp "$source/.clang-format" "$tree/"
  printf 'int Answer()\n{\n    return 42;\n}\n' >"$tree/src/mesh/Good.cpp"
  printf 'int   Bad( ) {return 1;}\n' >"$tree/tests/data/Bad.cpp"
}
# expect <tree> <exit status> [text the output holds]
expect() {
  local tree=$1 want=$2 text=${3:-} status=0
  bash "$tree/scripts/format.sh" >"$work/small.out" 2>&1 || status=$?
  [ "$status" -eq "$want" ] || fail "format.sh in $tree ended with $status, not $want: $(cat "$work/small.out")"
  [ -z "$text" ] || grep -q "$text" "$work/small.out" || fail "format.sh in $tree did not name $text: $(cat "$work/small.out")"
}

tree=$work/small
small "$tree"
expect "$tree" 0
printf 'int   Bad( ) {return 1;}\n' >"$tree/src/mesh/Bad.h"
expect "$tree" 1 "src/mesh/Bad.h"

if command -v git >/dev/null 2>&1; then
  # Inside a work tree of another project that does not track the files, the
  # files are still found, not taken from that project's empty list.
  outer=$work/outer
  mkdir -p "$outer/kelvra/bench"
  git -C "$outer" init -q
  small "$outer/kelvra"
  printf 'int   Bad( ) {return 1;}\n' >"$outer/kelvra/bench/Bad.cpp"
  expect "$outer/kelvra" 1 "bench/Bad.cpp"

  # In a work tree of its own, git's list counts: an untracked file is not
  # looked at until it is added.
  own=$work/own
  small "$own"
  git -C "$own" init -q
  git -C "$own" add -A
  mkdir -p "$own/fuzz"
  printf 'int   Bad( ) {return 1;}\n' >"$own/fuzz/Bad.cpp"
  expect "$own" 0
  git -C "$own" add fuzz/Bad.cpp
  expect "$own" 1 "fuzz/Bad.cpp"
else
  echo "note: git is not installed; the cases of git work trees are left out"
fi
echo "format script test passed"
