#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test. Exit status is the tests'.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${KVL_BUILD_DIR:-$root/build}

bash "$root/scripts/deps.sh"
bash "$root/scripts/format.sh"
bash "$root/scripts/build.sh"

cd "$build"
jobs=$(nproc)
status=0
# The failed assertions of the last ctest run, last so that a cut log keeps them.
failures=""
note_failures() {
  failures+=$(grep -h -B1 -A6 -E '^[^ ]*:[0-9]+: Failure' Testing/Temporary/LastTest*.log 2>/dev/null | head -200 || true)
}
# Headless tests: widgets on the offscreen platform (set per test by CMake).
ctest --output-on-failure --parallel "$jobs" --label-exclude display || { status=$?; note_failures; }
# Tests that need a real X display or an OpenGL context: each built with
# kvl_add_test starts an X server of its own, the others use this one.
if ctest -N --label-regex display | grep -q 'Total Tests: [1-9]'; then
  xvfb-run -a -s "-screen 0 1920x1080x24" \
    ctest --output-on-failure --parallel "$jobs" --label-regex display || { status=$?; note_failures; }
fi
# The fuzz targets, built with the sanitizers, run briefly over their seeds
# from a fixed seed, so that a run is the same each time.
KVL_FUZZ_SEED=${KVL_FUZZ_SEED:-1} bash "$root/scripts/fuzz.sh" 5 || status=$?
if [ -n "$failures" ]; then
  echo "== failed assertions =="
  echo "$failures"
fi
exit $status
