#!/usr/bin/env bash
# clean_root_screen_test.sh <build> <source>: the package built from the build
# folder, installed into a clean minimal Debian 12 (clean_root_setup.sh, as
# clean_root_test.sh does it), driven through its window as a person does it:
# the screen tests of the build folder run on this machine with their own X
# server, pointer and keys (xdotool) and screen grabs, and start the
# installed /usr/bin/kelvra inside the root (KVL_KELVRA_ROOT), which reaches
# their display through its socket in the network namespace it shares. The
# test's folders are seen at the same paths inside the root. Two roads: a
# model printed to a printer archive that bsdtar reads back with every face,
# and the cloud road against the development server running here (sign in,
# photos, a model made, followed on the dashboard, downloaded, opened,
# deleted; killed and started again while the server makes the model and
# while it uploads), the program finding the server only through the
# platform services file beside it. Ends with 77 (a skip) where the root cannot be
# made or entered, as clean_root_test.sh does.
set -euo pipefail
build=$(realpath "$1") source=$(realpath "$2")
here=$(cd "$(dirname "$0")" && pwd)
print_test=$build/bin/kelvra_print_archive_screen_test
cloud_test=$build/bin/kelvra_cloud_road_screen_test
for test in "$print_test" "$cloud_test"; do
  [ -x "$test" ] || { echo "FAIL: $test is not built" >&2; exit 1; }
done
# The installed package and what it depends on, nothing more: the pointer,
# the keys and the screen are worked from outside the root.
clean_root_packages=()
. "$here/clean_root_setup.sh"

share=$work/share
mkdir -p "$share"
export KVL_KELVRA_ROOT=$root KVL_CLEAN_ROOT_SHARE=$share TMPDIR=$share
# No key store to keep the login in: the program signs in afresh.
export DBUS_SESSION_BUS_ADDRESS=unix:path=/nonexistent/kelvra-test-bus
failed=()
bash "$source/tests/support/own_display.sh" "$print_test" || failed+=("the print archive")
# The road, and the program killed while the server makes the model and
# while it uploads the photos: started again, it follows the job and sends
# the rest.
bash "$source/tests/support/own_display.sh" "$cloud_test" || failed+=("the cloud road")
[ ${#failed[@]} -eq 0 ] || fail "the installed program failed on: ${failed[*]} (pictures in $build/artifacts/main/installed_*)"
echo "clean root screen test passed: $(basename "$deb") in a minimal $(cat "$root/etc/debian_version")"
