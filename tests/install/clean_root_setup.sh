# clean_root_setup.sh, sourced by the clean-root tests with build, source and
# here set: takes root (sudo -n, or a skip), makes a fresh copy of the clean
# root ($root, in the test's folder $work, both removed at the end), builds
# the package from the build folder with CPack ($deb) and installs it there
# with apt resolving its dependencies, together with the packages named in
# clean_root_packages. Ends the test with 77 (a skip) where the root cannot be
# made or entered, or the Debian mirror that its dependencies come from cannot
# be reached.
cache=$build/clean-root
fail() { echo "FAIL: $*" >&2; exit 1; }

if [ "$(id -u)" -ne 0 ]; then
  # Making and entering the root takes root; a user with sudo gets it asked for.
  if ! sudo -n true 2>/dev/null; then
    echo "SKIP: making and entering the clean root needs root, or sudo without a password"
    exit 77
  fi
  exec sudo -n bash "$0" "$@"
fi
work=$(mktemp -d "$build/clean-root-test.XXXXXX")
root=$work/root
cleanup() {
  bash "$here/clean_root.sh" remove "$root" || echo "the test root $root is left behind" >&2
  rm -rf --one-file-system "$work"
}
trap cleanup EXIT

set +e
bash "$here/clean_root.sh" fresh "$cache" "$root"
status=$?
set -e
if [ "$status" -eq 77 ]; then
  echo "SKIP: the clean root cannot be made without the Debian mirror (see above)"
  exit 77
fi
[ "$status" -eq 0 ] || fail "the clean root could not be made"

(cd "$build" && cpack -G DEB -D CPACK_PACKAGING_INSTALL_PREFIX=/usr -D CPACK_PACKAGE_DIRECTORY="$work" -B "$work") \
  >"$work/cpack.log" 2>&1 || { cat "$work/cpack.log"; fail "cpack"; }
deb=$(find "$work" -maxdepth 1 -name 'kelvra_*.deb' | head -1)
[ -n "$deb" ] || fail "no package was written"
cp "$deb" "$root/tmp/kelvra.deb"

in_root() { bash "$here/clean_root.sh" run "$root" "$@"; }

set +e
in_root apt-get update -qq >"$work/apt.log" 2>&1
status=$?
set -e
if [ "$status" -eq 77 ]; then
  tail -n 5 "$work/apt.log"
  echo "SKIP: the clean root cannot be entered here (see above)"
  exit 77
fi
if [ "$status" -ne 0 ]; then
  tail -n 20 "$work/apt.log"
  # A root from the cache still needs the mirror for the dependencies.
  if ! bash "$here/clean_root.sh" reach; then
    echo "SKIP: the package's dependencies cannot be installed without the Debian mirror (see above)"
    exit 77
  fi
  fail "apt-get update in the root"
fi
in_root apt-get install -y -qq --no-install-recommends /tmp/kelvra.deb "${clean_root_packages[@]}" \
  >>"$work/apt.log" 2>&1 || { tail -n 30 "$work/apt.log"; fail "the package did not install into the clean root"; }
