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
update-mime-database "$work/share/mime" >/dev/null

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

# The desktop entry and the metainfo claim the same types, and each is one a
# file can carry: defined by shared-mime-info, by our file, or (OFF) the
# shared name another program's package gives it.
claimed=$(sed -n 's/^MimeType=//p' "$dist/kelvra.desktop" | tr ';' '\n' | sed '/^$/d' | sort)
provided=$(sed -n 's|.*<mediatype>\(.*\)</mediatype>.*|\1|p' "$dist/example.kelvra.Kelvra.metainfo.xml" | sort)
[ "$claimed" = "$provided" ] || fail "the desktop entry claims $(echo $claimed), the metainfo $(echo $provided)"
shared_off=model/x-geomview-off
for type in $claimed; do
  [ "$type" = "$shared_off" ] && continue
  grep -q "<mime-type type=\"$type\"" /usr/share/mime/packages/freedesktop.org.xml "$dist/kelvra-mime.xml" ||
    fail "$type is claimed but defined nowhere"
done
echo "$claimed" | grep -qx "$shared_off" || fail "the shared OFF type $shared_off is not claimed"
echo "$claimed" | grep -qx model/x-off || fail "our own OFF type is not claimed"

# Another program's package that gives OFF files the shared type: they are
# that type then, and Kelvra is still offered for them, as for every type
# it claims.
cat >"$work/share/mime/packages/other.xml" <<MIME
<?xml version="1.0" encoding="UTF-8"?>
<mime-info xmlns="http://www.freedesktop.org/standards/shared-mime-info">
  <mime-type type="$shared_off"><comment>OFF model</comment><sub-class-of type="text/plain"/><glob pattern="*.off" weight="60"/></mime-type>
</mime-info>
MIME
update-mime-database "$work/share/mime" >/dev/null
expect cube.off "$shared_off"
mkdir -p "$work/share/applications"
cp "$dist/kelvra.desktop" "$work/share/applications/"
update-desktop-database "$work/share/applications"
for type in $claimed; do
  handler=$(xdg-mime query default "$type")
  [ "$handler" = kelvra.desktop ] || fail "$type opens with '$handler', not kelvra.desktop"
done
echo "desktop files test passed"
