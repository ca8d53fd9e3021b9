#!/usr/bin/env bash
# Configures and builds Kelvra into build/ (or $KVL_BUILD_DIR).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${KVL_BUILD_DIR:-$root/build}

cmake -S "$root" -B "$build" -G Ninja -DKVL_WERROR=ON "$@" >/dev/null
cmake --build "$build" --parallel "$(nproc)"
