#!/usr/bin/env bash
# Checks that every C++ file of the tree is formatted by .clang-format; with
# --fix, formats them in place. The version is pinned: another clang-format
# formats some constructs differently.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
format=clang-format-14
mode=(--dry-run --Werror)
[ "${1:-}" = "--fix" ] && mode=(-i)

git ls-files -z -- 'src/*.cpp' 'src/*.h' 'tests/*.cpp' 'tests/*.h' 'bench/*.cpp' 'bench/*.h' \
    'fuzz/*.cpp' 'fuzz/*.h' ':!tests/data/*' \
  | xargs -0 -r -P "$(nproc)" -n 32 "$format" "${mode[@]}" || {
    echo "format.sh: files above are not formatted; run scripts/format.sh --fix" >&2
    exit 1
  }
