#!/usr/bin/env bash
# install_display_test.sh <build> <mesh>...
# Installs the build into a temporary prefix and starts the installed program
# on an X display (under xvfb-run when none is set) with each mesh on its
# command line, as a user would: it must open the mesh, close when its window
# is closed and end with 0. The per-user configuration override is read and
# takes the program's own writes; the shipped configuration stays as
# installed. Last, a missing file named: the program says so and still
# closes cleanly.
set -euo pipefail
# Started again under its own server with every argument it was given.
if [ -z "${DISPLAY:-}" ]; then
  command -v xvfb-run >/dev/null || { echo "FAIL: no display and no xvfb-run" >&2; exit 1; }
  exec xvfb-run -a -s "-screen 0 1920x1080x24" bash "$0" "$@"
fi

build=$1
shift
meshes=("$@")
here=$(cd "$(dirname "$0")" && pwd)

work=$(mktemp -d)
pid=""
cleanup() {
  [ -n "$pid" ] && kill -9 "$pid" 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT
prefix=$work/prefix
fail() {
  echo "FAIL: $*" >&2
  [ -f "$work/program.out" ] && { echo "--- program output" >&2; tail -n 40 "$work/program.out" >&2; }
  [ -f "$log" ] && { echo "--- log" >&2; cat "$log" >&2; }
  exit 1
}
log=$work/logs/kelvra.log

cmake --install "$build" --prefix "$prefix" >"$work/install.log" || { cat "$work/install.log"; fail "cmake --install"; }
cp "$prefix/share/kelvra/kelvra.cfg" "$work/shipped.cfg"

# Per-user and system folders of the run's own; the user's override sends the
# log to the work folder and asks for far more uploads than any machine's cap.
export XDG_CONFIG_HOME=$work/config XDG_CONFIG_DIRS=$work/xdg XDG_DATA_HOME=$work/data XDG_CACHE_HOME=$work/cache
unset LD_LIBRARY_PATH QT_QPA_PLATFORM
mkdir -p "$XDG_CONFIG_HOME/kelvra"
cat >"$XDG_CONFIG_HOME/kelvra/kelvra.cfg" <<EOF
<?xml version="1.0" encoding="UTF-8"?>
<kelvra version="1">
  <log><folder>$work/logs</folder><file>kelvra.log</file><level>info</level></log>
  <settings>
    <setting key="uploadconnectionlimit">1000</setting>
  </settings>
</kelvra>
EOF

# Closes the front window until the program ends: a modal dialog that came
# up meanwhile (the welcome screen, a message) goes first, as a user would
# close it; the program must then end with 0.
close_program() {
  for _ in $(seq 10); do
    python3 "$here/close_window.py" "$pid" || true
    for _ in $(seq 20); do
      kill -0 "$pid" 2>/dev/null || break 2
      sleep 0.25
    done
  done
  if kill -0 "$pid" 2>/dev/null; then
    command -v gdb >/dev/null && gdb -p "$pid" -batch -ex "thread apply all bt" >"$work/hang.txt" 2>&1 &&
      cat "$work/hang.txt" >&2
    fail "the program did not end after its window was closed"
  fi
  set +e
  wait "$pid"
  local status=$?
  set -e
  pid=""
  [ "$status" -eq 0 ] || fail "the program ended with $status after its window was closed"
}

for mesh in "${meshes[@]}"; do
  cp "$mesh" "$work/"
  model=$work/$(basename "$mesh")
  rm -f "$log"
  "$prefix/bin/kelvra" "$model" >"$work/program.out" 2>&1 &
  pid=$!

  # The document service logs the end of every load.
  loaded=""
  for _ in $(seq 240); do
    loaded=$(grep -m1 "Load of .* ended" "$log" 2>/dev/null || true)
    [ -n "$loaded" ] && break
    kill -0 "$pid" 2>/dev/null || break
    sleep 0.25
  done
  [ -n "$loaded" ] || fail "no load of $(basename "$mesh") ended in the log"
  echo "$loaded" | grep -q "ended: Loaded" || fail "$(basename "$mesh") did not load: $loaded"
  grep -q "Configuration override read from $XDG_CONFIG_HOME/kelvra/kelvra.cfg" "$log" ||
    fail "the per-user configuration was not read"
  close_program
  grep -q "Services stopped." "$log" || fail "the services did not stop"
done

# A missing file: said on stderr with the window's message, which waits for
# its button; the program stays until the user closes it.
"$prefix/bin/kelvra" "$work/no-such-mesh.ply" >"$work/program.out" 2>&1 &
pid=$!
for _ in $(seq 120); do
  grep -q "cannot open" "$work/program.out" && break
  kill -0 "$pid" 2>/dev/null || break
  sleep 0.25
done
grep -q "Kelvra cannot open $work/no-such-mesh.ply: File does not exist." "$work/program.out" ||
  fail "the missing file was not told"
sleep 1
kill -0 "$pid" 2>/dev/null || fail "the program ended at a missing file instead of showing it"
close_program

# The capped upload limit went to the per-user file, nothing to the shipped one.
cmp -s "$prefix/share/kelvra/kelvra.cfg" "$work/shipped.cfg" || fail "the program wrote the shipped configuration"
limit=$(sed -n 's|.*<setting key="uploadconnectionlimit">\([0-9]*\)</setting>.*|\1|p' "$XDG_CONFIG_HOME/kelvra/kelvra.cfg")
[ -n "$limit" ] && [ "$limit" -lt 1000 ] || fail "the per-user file holds the upload limit '$limit', not the cap"
grep -q "<level>info</level>" "$XDG_CONFIG_HOME/kelvra/kelvra.cfg" || fail "the per-user file lost its other entries"
echo "install display test passed"
