#!/usr/bin/env bash
# Checks that every C++ file of the tree is formatted by .clang-format; with
# --fix, formats them in place. The version is pinned: another clang-format
# formats some constructs differently.
# The files are those git tracks when the tree is a git work tree of its own;
# in a copy without git (an unpacked archive, a machine without git) they are
# those found under the same folders, with the same exclusions.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
format=clang-format-14
mode=(--dry-run --Werror)
[ "${1:-}" = "--fix" ] && mode=(-i)
folders=(src tests bench fuzz)

command -v "$format" >/dev/null 2>&1 || {
  echo "format.sh: $format is not installed; scripts/deps.sh installs it" >&2
  exit 1
}

# True when git can list the files of this very tree: a copy that lies inside
# another work tree must not take that tree's list.
tracked_by_git() {
  command -v git >/dev/null 2>&1 || return 1
  local top
  top=$(git -C "$root" rev-parse --show-toplevel 2>/dev/null) || return 1
  [ "$(cd "$top" && pwd -P)" = "$(pwd -P)" ]
}

list_files() {
  if tracked_by_git; then
    local patterns=()
    for folder in "${folders[@]}"; do
      patterns+=("$folder/*.cpp" "$folder/*.h")
    done
    git ls-files -z -- "${patterns[@]}" ':!tests/data/*'
    return
  fi
  echo "format.sh: no git work tree here; checking the C++ files found under ${folders[*]}" >&2
  local present=()
  for folder in "${folders[@]}"; do
    [ -d "$folder" ] && present+=("$folder")
  done
  [ ${#present[@]} -eq 0 ] && return
  find "${present[@]}" -path tests/data -prune -o -type f \( -name '*.cpp' -o -name '*.h' \) -print0
}

files=()
listed=$(mktemp)
trap 'rm -f "$listed"' EXIT
list_files >"$listed" || {
  echo "format.sh: the list of files could not be made" >&2
  exit 1
}
mapfile -d '' files <"$listed"
[ ${#files[@]} -gt 0 ] || {
  echo "format.sh: no C++ files found under ${folders[*]}" >&2
  exit 1
}

printf '%s\0' "${files[@]}" | xargs -0 -r -P "$(nproc)" -n 32 "$format" "${mode[@]}" || {
  echo "format.sh: files above are not formatted; run scripts/format.sh --fix" >&2
  exit 1
}
