#!/usr/bin/env bash
# Runs a test program with an OS key store of its own: a private session bus
# and a secrets daemon whose keyring lives in a temporary folder, so the
# user's own key store and home are never touched.
set -euo pipefail
home=$(mktemp -d)
trap 'rm -rf "$home"' EXIT
export HOME=$home XDG_DATA_HOME=$home/data XDG_CONFIG_HOME=$home/config XDG_RUNTIME_DIR=$home/run
mkdir -p "$XDG_DATA_HOME" "$XDG_CONFIG_HOME" "$XDG_RUNTIME_DIR"
chmod 700 "$XDG_RUNTIME_DIR"
dbus-run-session -- bash -c '
  echo -n kelvra-test | gnome-keyring-daemon --unlock --components=secrets >/dev/null || {
    echo "with_key_store.sh: the secrets daemon did not start" >&2; exit 1; }
  "$@"' with_key_store "$@"
