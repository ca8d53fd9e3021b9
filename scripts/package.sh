#!/usr/bin/env bash
# Builds the Debian package of Kelvra with CPack into build-package/package/
# (or $KVL_PACKAGE_BUILD_DIR/package/): a build for /usr without tests and
# benchmarks, with Debian's hardening flags from dpkg-buildflags
# (cmake/KvlHardening.cmake), runtime dependencies from the shared libraries
# (dpkg-shlibdeps), the manual page from the program's help, then lintian,
# which must find no errors.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${KVL_PACKAGE_BUILD_DIR:-$root/build-package}

bash "$root/scripts/deps.sh"
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_INSTALL_PREFIX=/usr \
  -DKVL_BUILD_TESTS=OFF -DKVL_BUILD_BENCH=OFF -DKVL_HARDENING=ON "$@" >/dev/null
cmake --build "$build" --parallel "$(nproc)"
(cd "$build" && cpack -G DEB)
deb=$(ls -t "$build"/package/kelvra_*.deb | head -1)
lintian --fail-on error "$deb"
echo "$deb"
