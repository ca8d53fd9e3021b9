#!/usr/bin/env bash
# Installs what is missing, builds, and starts Kelvra. Arguments go to the program.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${KVL_BUILD_DIR:-$root/build}

bash "$root/scripts/deps.sh"
bash "$root/scripts/build.sh"
exec "$build/bin/kelvra" "$@"
