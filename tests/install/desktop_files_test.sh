#!/usr/bin/env bash
# desktop_files_test.sh <source>: the desktop entry and the AppStream metainfo
# validate, and the file-type database maps our files to their types.
set -euo pipefail
dist=$1/dist/linux
data=$1/tests/data/meshes
fail() { echo "FAIL: $*" >&2; exit 1; }

desktop-file-validate "$dist/kelvra.desktop" || fail "desktop-file-validate"
appstreamcli validate --no-net "$dist/example.kelvra.Kelvra.metainfo.xml" || fail "appstreamcli validate"

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export XDG_DATA_HOME=$work/share XDG_DATA_DIRS=$work/share XDG_CURRENT_DESKTOP=GNOME
mkdir -p "$work/share/mime/packages"
cp /usr/share/mime/packages/freedesktop.org.xml "$dist/kelvra-mime.xml" "$work/share/mime/packages/"
update-mime-database "$work/share/mime"

# Copies under neutral names show that the content is recognised, not just the name.
cp "$data/qvm-seeds/grid1-everything.qvm" "$work/mesh.qvm"
cp "$data/qvm-seeds/grid1-everything.qvm" "$work/mesh-package"
cp "$data/bunny.ply" "$work/bunny.ply"
cp "$data/cube.off" "$work/cube.off"
cp "$data/cube_ascii.fbx" "$work/cube.fbx"
cp "$data/bunny.obj" "$work/bunny.obj"
expect() {
  local got
  got=$(xdg-mime query filetype "$work/$1")
  [ "$got" = "$2" ] || fail "$1 is $got, not $2"
}
expect mesh.qvm application/x-kelvra-qvm
expect mesh-package application/x-kelvra-qvm
expect bunny.ply model/x-ply
expect cube.off model/x-off
expect cube.fbx model/x-fbx
expect bunny.obj model/obj
echo "desktop files test passed"
