#!/usr/bin/env bash
# own_display.sh <program> [arguments...]: runs a display test on an X server
# of its own, so that no other test's windows, pointer moves, input focus or
# compositing manager are on its screen. The server picks a free display
# number itself (-displayfd): tests started together never race for one.
# Exit status is the program's.
set -euo pipefail
[ $# -ge 1 ] || { echo "usage: own_display.sh <program> [arguments...]" >&2; exit 2; }
command -v Xvfb >/dev/null 2>&1 || { echo "own_display.sh: Xvfb is missing; scripts/deps.sh installs it" >&2; exit 1; }

work=$(mktemp -d)
server=""
cleanup() {
  if [ -n "$server" ]; then
    kill "$server" 2>/dev/null || true
    wait "$server" 2>/dev/null || true
  fi
  rm -rf "$work"
}
trap cleanup EXIT
trap 'exit 143' TERM INT

# Under `timeout`, so that a server left by a killed test ends by itself.
timeout --kill-after=5 3600 Xvfb -displayfd 3 -screen 0 1920x1080x24 -nolisten tcp \
  3>"$work/display" 2>"$work/server.log" &
server=$!
number=""
for _ in $(seq 150); do
  number=$(head -n 1 "$work/display" 2>/dev/null || true)
  [ -n "$number" ] && break
  kill -0 "$server" 2>/dev/null || break
  sleep 0.1
done
if [ -z "$number" ]; then
  echo "own_display.sh: Xvfb named no display:" >&2
  cat "$work/server.log" >&2
  exit 1
fi

# In the background, so that a test run that is stopped stops the program at
# once and the server after it.
env -u XAUTHORITY -u WAYLAND_DISPLAY DISPLAY=":$number" "$@" &
program=$!
trap 'kill -TERM "$program" 2>/dev/null || true' TERM INT
set +e
wait "$program"
status=$?
while kill -0 "$program" 2>/dev/null; do
  wait "$program"
  status=$?
done
set -e
exit $status
