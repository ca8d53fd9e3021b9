#!/usr/bin/env bash
# package_test.sh <build>: CPack builds the Debian package from the build
# folder, for /usr; the package holds the installed layout with the manual
# page, takes its fonts from fonts-lato, names only licences that are there,
# every program and library in it carries Debian's hardening, and lintian
# finds no errors in it.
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
for path in ./usr/bin/kelvra ./usr/bin/kvl_logdecode ./usr/libexec/kelvra/KvlCrashSender.exe ./usr/libexec/kelvra/Keystra.exe \
    ./usr/libexec/kelvra/Reconstruction/kvl_engine ./usr/libexec/kelvra/Reconstruction/Z10A1.exe \
    ./usr/share/kelvra/kelvra.cfg ./usr/share/kelvra/kelvra_app.cfg ./usr/share/applications/kelvra.desktop ./usr/share/mime/packages/kelvra.xml \
    ./usr/share/icons/hicolor/scalable/apps/kelvra.svg ./usr/share/metainfo/example.kelvra.Kelvra.metainfo.xml \
    ./usr/share/doc/kelvra/copyright ./usr/share/man/man1/kelvra.1.gz; do
  grep -q " $path\( \|$\)" "$work/contents" || fail "$path is not in the package"
done
grep -q '/kelvra/libkvl_app_service.so' "$work/contents" || fail "the libraries are not in the package"
depends=$(dpkg-deb --field "$deb" Depends)
echo "$depends" | grep -q 'libqt5widgets5' || fail "the dependencies were not taken from the libraries: $depends"
echo "$depends" | grep -q 'libqt5svg5' || fail "the SVG icon engine the command icons need is not a dependency: $depends"
echo "$depends" | grep -qE '(^|, )fonts-lato(,|$| )' || fail "fonts-lato is not a dependency: $depends"
echo "$depends" | grep -qE '(^|, )libarchive-tools(,|$| )' || fail "bsdtar, which writes printer archives, is not a dependency: $depends"

unpacked=$work/unpacked
dpkg-deb -x "$deb" "$unpacked"
# The fonts come from fonts-lato alone: no font file in the package, and no
# Lato face built into a library as a resource (the faces' name table holds
# their copyright notice in plain text).
fonts=$(find "$unpacked" -iname '*.ttf' -o -iname '*.otf' -o -path '*/kelvra/fonts*')
[ -z "$fonts" ] || fail "the package ships fonts of its own: $fonts"
while IFS= read -r -d '' file; do
  if grep -qaF 'Reserved Font Name "Lato"' "$file"; then
    fail "$file carries a copy of the Lato fonts"
  fi
done < <(find "$unpacked" -type f -print0)

# Every licence the copyright file names is in the file in full or in
# /usr/share/common-licenses.
copyright=$unpacked/usr/share/doc/kelvra/copyright
while IFS= read -r licence; do
  [ -e "/usr/share/common-licenses/$licence" ] && continue
  awk -v name="$licence" '$0 == "License: " name {found = 1; next} found && /^ / {text++} found && !/^ / {found = 0}
       END {exit text > 0 ? 0 : 1}' "$copyright" || fail "the licence $licence is neither in full nor in common-licenses"
done < <(sed -n 's/^License: *//p' "$copyright" | sort -u)

# Hardening, as dpkg-buildflags asks for it: read-only relocations bound at
# start everywhere, position-independent programs, and the stack protector
# and fortified calls where the code has them to use.
protected=0 fortified=0
while IFS= read -r -d '' file; do
  # Read whole before grep: an early grep -q would end readelf with SIGPIPE.
  kind=$(file -b "$file")
  grep -q '^ELF' <<<"$kind" || continue
  grep -q 'GNU_RELRO' <<<"$(readelf -lW "$file")" || fail "$file has no RELRO"
  grep -qE 'BIND_NOW|FLAGS_1.*NOW' <<<"$(readelf -dW "$file")" || fail "$file is not linked with -z now"
  if grep -q 'LSB executable' <<<"$kind"; then
    fail "$file is not a position-independent program"
  fi
  symbols=$(readelf --dyn-syms -W "$file")
  grep -q '__stack_chk_fail' <<<"$symbols" && protected=$((protected + 1))
  grep -qE '__[a-z]+_chk(@| |$)' <<<"$symbols" && fortified=$((fortified + 1))
done < <(find "$unpacked" -type f -print0)
grep -q '__stack_chk_fail' <<<"$(readelf --dyn-syms -W "$unpacked/usr/bin/kelvra")" ||
  fail "the program is built without the stack protector"
[ "$protected" -gt 5 ] || fail "only $protected files use the stack protector"
[ "$fortified" -gt 5 ] || fail "only $fortified files use fortified calls"

# The manual page renders without a warning.
manerr=$(MANWIDTH=100 man --warnings -P cat -l "$unpacked/usr/share/man/man1/kelvra.1.gz" 2>&1 >"$work/man.txt") ||
  fail "man -l failed: $manerr"
[ -z "$manerr" ] || fail "the manual page has faults: $manerr"
grep -q -- "--quillon" "$work/man.txt" || fail "the manual page does not list the batch modes"

lintian --fail-on error "$deb" | tee "$work/lintian.log" \
  || fail "lintian found errors"
echo "package test passed: $(basename "$deb")"
