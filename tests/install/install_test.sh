#!/usr/bin/env bash
# install_test.sh <build> <test app plug-in> <plug-in folder>
# Installs the build into a temporary prefix and runs the installed program
# from there.
set -euo pipefail
build=$1 test_app=$2 plugindir=$3

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
prefix=$work/prefix
fail() { echo "FAIL: $*" >&2; exit 1; }

cmake --install "$build" --prefix "$prefix" >"$work/install.log" || { cat "$work/install.log"; fail "cmake --install"; }

# The layout.
for path in bin/kelvra bin/kvl_logdecode "$plugindir/libkvl_app_service.so" libexec/kelvra/KvlCrashSender.exe \
    libexec/kelvra/Keystra.exe libexec/kelvra/Reconstruction/kvl_engine libexec/kelvra/Reconstruction/Z10A1.exe \
    libexec/kelvra/Reconstruction/qvmconverter.exe libexec/kelvra/Z10B1.exe libexec/kelvra/qvmconverter.exe \
    share/kelvra/kelvra.cfg share/kelvra/kelvra_app.cfg share/kelvra/kelvra_ui.xml share/kelvra/kelvra_misc.xml \
    share/kelvra/samples/bunny.ply \
    share/applications/kelvra.desktop share/mime/packages/kelvra.xml share/icons/hicolor/scalable/apps/kelvra.svg \
    share/icons/hicolor/48x48/apps/kelvra.png share/metainfo/example.kelvra.Kelvra.metainfo.xml \
    share/kelvra/translations/kelvra_de.qm; do
  [ -e "$prefix/$path" ] || fail "$path is not installed"
done
[ -e "$prefix/bin/kelvra.cfg" ] && fail "the configuration is installed next to the program"

# Every installed program and library finds our libraries through its RPATH.
while IFS= read -r -d '' file; do
  if file -b "$file" | grep -q '^ELF'; then
    missing=$(env -u LD_LIBRARY_PATH ldd "$file" | grep 'not found' || true)
    [ -z "$missing" ] || fail "$file: $missing"
  fi
done < <(find "$prefix/bin" "$prefix/libexec" "$prefix/$plugindir" -type f -print0)

# The helper programs start from the installed tree (a usage error, not a
# missing library).
set +e
env -u LD_LIBRARY_PATH "$prefix/libexec/kelvra/Keystra.exe" >/dev/null 2>&1; keystra=$?
env -u LD_LIBRARY_PATH "$prefix/libexec/kelvra/Reconstruction/Z10A1.exe" >/dev/null 2>&1; engine=$?
decoder_usage=$(env -u LD_LIBRARY_PATH PATH="$prefix/bin" kvl_logdecode 2>&1); decoder=$?
set -e
[ "$decoder" -ne 127 ] || fail "kvl_logdecode, which the help names, is not found by name beside the program"
echo "$decoder_usage" | grep -qi "usage" || fail "kvl_logdecode without arguments said: $decoder_usage"
[ "$keystra" -eq 1 ] || fail "Keystra.exe without arguments ended with $keystra, not 1"
[ "$engine" -eq 1 ] || fail "Z10A1.exe without arguments ended with $engine, not 1"

export XDG_CONFIG_HOME=$work/config XDG_CONFIG_DIRS=$work/xdg XDG_DATA_HOME=$work/data XDG_CACHE_HOME=$work/cache
unset LD_LIBRARY_PATH QT_QPA_PLATFORM
version=$("$prefix/bin/kelvra" --version) || fail "--version"
echo "$version" | grep -q 'Kelvra [0-9]' || fail "--version said: $version"

# The plug-ins come from the installed library folder and the configuration
# from the installed data folder, with the system override over it (naming
# the test plug-in); a broken per-user override is skipped.
cp "$test_app" "$prefix/$plugindir/"
cp "$prefix/share/kelvra/kelvra.cfg" "$work/shipped.cfg"
mkdir -p "$XDG_CONFIG_DIRS/kelvra" "$XDG_CONFIG_HOME/kelvra"
echo '<kelvra version="1"><apps><app>kvl_test_app_good</app></apps></kelvra>' >"$XDG_CONFIG_DIRS/kelvra/kelvra.cfg"
echo '<kelvra version="1"><apps>' >"$XDG_CONFIG_HOME/kelvra/kelvra.cfg"
report=$(QT_QPA_PLATFORM=offscreen "$prefix/bin/kelvra" --startup-report) || fail "--startup-report: $report"
echo "$report" | grep -q "Configuration: $prefix/share/kelvra/kelvra.cfg" || fail "configuration not from the data folder: $report"
echo "$report" | grep -q "kvl_test_app_good (loaded)" || fail "the plug-in was not loaded: $report"

# The batch modes find the engine and the script interpreter among the
# installed helper programs: an engine program started through the program
# answers with its own usage exit code, and a script runs.
set +e
env -u LD_LIBRARY_PATH "$prefix/bin/kelvra" --cmdline "$prefix/libexec/kelvra/Reconstruction/Z10A1.exe" >/dev/null 2>&1; single=$?
set -e
[ "$single" -eq 1 ] || fail "kelvra --cmdline Z10A1.exe ended with $single, not the engine's 1"
printf '@echo off\r\necho batch ran\r\n' >"$work/job.bat"
env -u LD_LIBRARY_PATH "$prefix/bin/kelvra" --batch "$work/job.bat" >"$work/batch.out" 2>&1 || fail "kelvra --batch: $(cat "$work/batch.out")"
grep -q "batch ran" "$work/batch.out" || fail "the script's output is missing: $(cat "$work/batch.out")"
cmp -s "$prefix/share/kelvra/kelvra.cfg" "$work/shipped.cfg" || fail "the program wrote the shipped configuration"

# A start that fails says why and ends with 1.
echo '<kelvra version="2"/>' >"$prefix/share/kelvra/kelvra.cfg"
set +e
err=$(QT_QPA_PLATFORM=offscreen "$prefix/bin/kelvra" --startup-report 2>&1 >/dev/null); status=$?
set -e
[ "$status" -eq 1 ] || fail "a failed start ended with $status, not 1"
echo "$err" | grep -q "Invalid configuration file." || fail "a failed start said: $err"
# A German system language loads the installed German catalogue.
set +e
err=$(env -u LANGUAGE LC_ALL=de_DE.UTF-8 QT_QPA_PLATFORM=offscreen "$prefix/bin/kelvra" --startup-report 2>&1 >/dev/null)
set -e
echo "$err" | grep -q "Kelvra kann nicht starten: " || fail "a failed start under a German locale said: $err"
echo "install test passed"
