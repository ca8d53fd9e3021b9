#!/usr/bin/env bash
# clean_root_test.sh <build> <source>: the package built from the build folder,
# installed into a clean minimal Debian 12 (clean_root.sh; the pristine root
# and the downloaded packages are kept in <build>/clean-root) with apt
# resolving its dependencies, works there as the program says: --help lists
# the batch modes and ends with 0, the manual page renders, an OFF file named
# on the command line opens (under Xvfb in the root) and a missing one is
# told, the engine and the log decoder are found, a normal user opens the
# shipped sample, and (with the build folder's chain test) rendered photos
# become a package that opens. Ends with 77 (a skip) when the Debian mirror cannot be reached, and
# when it is neither run as root nor may take root through sudo without a
# password (sudo -n never asks).
set -euo pipefail
build=$(realpath "$1") source=$(realpath "$2")
here=$(cd "$(dirname "$0")" && pwd)
# apt resolves what the package depends on; man-db to read the page, Xvfb
# for a display.
clean_root_packages=(man-db xvfb xauth)
. "$here/clean_root_setup.sh"
cp "$source/tests/data/meshes/cube.off" "$root/tmp/cube.off"

# The help, without a display, ends with 0 and lists the batch modes.
help=$(in_root kelvra --help) || fail "kelvra --help ended with $?"
for expected in "Usage: kelvra" "--quillon <project folder>" "--cmdline <engine program>" "--batch <script>" \
    "Exit codes of the batch modes:"; do
  grep -qF -- "$expected" <<<"$help" || fail "kelvra --help does not say '$expected': $help"
done
in_root kelvra -h >/dev/null || fail "kelvra -h ended with $?"
# The log decoder the help names is found by its name.
grep -qF "kvl_logdecode" <<<"$help" || fail "kelvra --help no longer names the log decoder: $help"
in_root sh -c 'command -v kvl_logdecode' >/dev/null || fail "kvl_logdecode, which the help names, is not on the PATH"

# The manual page renders without a warning and holds the same modes.
page=$(in_root bash -c 'MANWIDTH=100 man --warnings -P cat -l /usr/share/man/man1/kelvra.1.gz 2>/tmp/man.err; cat /tmp/man.err >&2') \
  2>"$work/man.err" || fail "man -l ended with $?: $(cat "$work/man.err")"
[ ! -s "$work/man.err" ] || fail "man -l warned: $(cat "$work/man.err")"
for expected in "NAME" "kelvra - views and edits 3D meshes" "BATCH MODES" "--quillon <project folder>" "EXIT CODES"; do
  grep -qF -- "$expected" <<<"$page" || fail "the manual page does not say '$expected': $page"
done

# The installed program finds its engine: a script runs only when the
# availability check passes, and an engine program started through the
# program answers with its own usage exit code.
printf '@echo off\r\necho batch ran\r\n' >"$root/tmp/job.bat"
batch=$(in_root kelvra --batch /tmp/job.bat 2>&1) || fail "kelvra --batch ended with $?: $batch"
grep -q "batch ran" <<<"$batch" || fail "the installed program does not find its engine: $batch"
set +e
in_root kelvra --cmdline /usr/libexec/kelvra/Reconstruction/Z10A1.exe >/dev/null 2>&1; single=$?
set -e
[ "$single" -eq 1 ] || fail "kelvra --cmdline Z10A1.exe ended with $single, not the engine's 1"

# On a display: an OFF file named on the command line converts and loads
# (the document service logs the end of every load); a missing one is told.
cat >"$root/tmp/start.sh" <<'EOF'
#!/bin/sh
# start.sh <file> <seconds>: kelvra with the file on a display of its own; its
# log and output in /tmp/run, stopped once the load ended or the time is up.
set -u
rm -rf /tmp/run && mkdir -p /tmp/run/config/kelvra
export XDG_CONFIG_HOME=/tmp/run/config XDG_DATA_HOME=/tmp/run/data XDG_CACHE_HOME=/tmp/run/cache
export XDG_RUNTIME_DIR=/tmp/run/runtime && mkdir -m 700 -p "$XDG_RUNTIME_DIR"
cat >/tmp/run/config/kelvra/kelvra.cfg <<CFG
<?xml version="1.0" encoding="UTF-8"?>
<kelvra version="1"><log><folder>/tmp/run/logs</folder><file>kelvra.log</file><level>info</level></log></kelvra>
CFG
# The program takes the PID of the shell that writes it down (exec), so that
# only the program this script started is ever stopped.
xvfb-run -a -s "-screen 0 1600x1000x24" \
  sh -c 'echo $$ >/tmp/run/kelvra.pid; exec kelvra "$1"' kelvra "$1" >/tmp/run/out.txt 2>&1 &
runner=$!
for _ in $(seq $(($2 * 4))); do
  grep -q "Load of .* ended" /tmp/run/logs/kelvra.log 2>/dev/null && break
  grep -q "cannot open" /tmp/run/out.txt 2>/dev/null && break
  kill -0 $runner 2>/dev/null || break
  sleep 0.25
done
program=$(cat /tmp/run/kelvra.pid 2>/dev/null || true)
stop() {
  [ -n "$program" ] && kill "-$1" "$program" 2>/dev/null
  return 0
}
stop TERM
for _ in $(seq 40); do
  kill -0 $runner 2>/dev/null || break
  sleep 0.25
done
stop KILL
wait $runner
exit 0
EOF
chmod +x "$root/tmp/start.sh"
in_root /tmp/start.sh /tmp/cube.off 120 || fail "the OFF run could not be started"
grep -q "Load of .* ended: Loaded" "$root/tmp/run/logs/kelvra.log" 2>/dev/null ||
  fail "the OFF file did not load: $(cat "$root/tmp/run/out.txt"; cat "$root/tmp/run/logs/kelvra.log" 2>/dev/null)"
in_root /tmp/start.sh /tmp/no-such-mesh.ply 60 || fail "the missing-file run could not be started"
grep -q "Kelvra cannot open /tmp/no-such-mesh.ply" "$root/tmp/run/out.txt" ||
  fail "a missing file was not told: $(cat "$root/tmp/run/out.txt")"
# A normal user opens the shipped sample, which lies in a folder only root
# may write: its package goes to the user's own data folder.
in_root useradd --create-home kvluser || fail "cannot add a user to the root"
in_root rm -rf /tmp/run
in_root setpriv --reuid=kvluser --regid=kvluser --init-groups env HOME=/home/kvluser \
  /tmp/start.sh /usr/share/kelvra/samples/bunny.ply 120 || fail "the sample run could not be started"
grep -q "Load of /tmp/run/data/.*/converted/bunny.qvm ended: Loaded" "$root/tmp/run/logs/kelvra.log" 2>/dev/null ||
  fail "the sample did not open for a normal user: $(cat "$root/tmp/run/out.txt"; cat "$root/tmp/run/logs/kelvra.log" 2>/dev/null)"
[ ! -e "$root/usr/share/kelvra/samples/bunny.qvm" ] || fail "a package was written beside the shipped sample"
# A local reconstruction with the installed program: the engine's photo set,
# rendered on this machine by the build folder's chain test (which needs its
# display), made into a package in the root by the installed engine; the
# package opens.
chain_test=$build/bin/kelvra_batch_chain_photos_test
if [ -x "$chain_test" ]; then
  KVL_KEEP_CHAIN_PHOTOS=1 xvfb-run -a -s "-screen 0 1280x1024x24" "$chain_test" >"$work/chain.log" 2>&1 ||
    { tail -n 30 "$work/chain.log"; fail "the photo set could not be rendered"; }
  project=$(sed -n 's/^project kept: //p' "$work/chain.log" | head -1)
  [ -n "$project" ] && [ -f "$project/pose" ] || { tail -n 30 "$work/chain.log"; fail "no photo set was laid out"; }
  mkdir -p "$root/tmp/project" "$root/tmp/made"
  cp "$project"/photo_*.jpg "$project/pose" "$root/tmp/project/"
  rm -rf --one-file-system "$project"
  made=$(in_root kelvra --quillon /tmp/project /tmp/made/model.qvm 2>&1) ||
    fail "the installed program's local reconstruction ended with $?: $made"
  [ -s "$root/tmp/made/model.qvm" ] || fail "the local reconstruction left no package: $made"
  in_root /tmp/start.sh /tmp/made/model.qvm 120 || fail "the reconstruction's run could not be started"
  grep -q "Load of /tmp/made/model.qvm ended: Loaded" "$root/tmp/run/logs/kelvra.log" 2>/dev/null ||
    fail "the package made in the root did not open: $(cat "$root/tmp/run/out.txt"; cat "$root/tmp/run/logs/kelvra.log" 2>/dev/null)"
  echo "local reconstruction in the root: $(stat -c %s "$root/tmp/made/model.qvm") bytes, opened"
fi
echo "clean root test passed: $(basename "$deb") in a minimal $(cat "$root/etc/debian_version")"
