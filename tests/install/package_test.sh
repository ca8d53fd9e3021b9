#!/usr/bin/env bash
# package_test.sh <build>: CPack builds the Debian package from the build
# folder, for /usr; the package holds the installed layout and lintian finds
# no errors in it.
set -euo pipefail
build=$1
fail() { echo "FAIL: $*" >&2; exit 1; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

(cd "$build" && cpack -G DEB -D CPACK_PACKAGING_INSTALL_PREFIX=/usr -D CPACK_PACKAGE_DIRECTORY="$work" -B "$work") \
  >"$work/cpack.log" 2>&1 || { cat "$work/cpack.log"; fail "cpack"; }
deb=$(find "$work" -maxdepth 1 -name 'kelvra_*.deb' | head -1)
[ -n "$deb" ] || fail "no package was written"
dpkg-deb --contents "$deb" >"$work/contents"
for path in ./usr/bin/kelvra ./usr/libexec/kelvra/KvlCrashSender.exe ./usr/libexec/kelvra/Keystra.exe \
    ./usr/libexec/kelvra/Reconstruction/kvl_engine ./usr/libexec/kelvra/Reconstruction/Z10A1.exe \
    ./usr/share/kelvra/kelvra.cfg ./usr/share/applications/kelvra.desktop ./usr/share/mime/packages/kelvra.xml \
    ./usr/share/icons/hicolor/scalable/apps/kelvra.svg ./usr/share/metainfo/example.kelvra.Kelvra.metainfo.xml \
    ./usr/share/doc/kelvra/copyright; do
  grep -q " $path\( \|$\)" "$work/contents" || fail "$path is not in the package"
done
grep -q '/kelvra/libkvl_app_service.so' "$work/contents" || fail "the libraries are not in the package"
depends=$(dpkg-deb --field "$deb" Depends)
echo "$depends" | grep -q 'libqt5widgets5' || fail "the dependencies were not taken from the libraries: $depends"
echo "$depends" | grep -q 'libqt5svg5' || fail "the SVG icon engine the command icons need is not a dependency: $depends"
lintian --fail-on error "$deb" | tee "$work/lintian.log" \
  || fail "lintian found errors"
echo "package test passed: $(basename "$deb")"
