#!/usr/bin/env bash
# The one list of Debian packages needed to build, run and test Kelvra.
# Installs only what is missing; quiet when everything is there.
set -euo pipefail

PACKAGES=(
  # toolchain
  build-essential cmake ninja-build ccache pkg-config
  # the formatter the tree is kept in (pinned: scripts/format.sh)
  clang-format-14
  # the fuzz targets (scripts/fuzz.sh): clang with libFuzzer and the sanitizers
  clang clang-14 libclang-rt-14-dev
  # Qt 5.15
  qtbase5-dev qtbase5-dev-tools libqt5svg5-dev libqt5opengl5-dev libqt5webkit5-dev
  # lrelease, for the catalogues the tests compile
  qttools5-dev-tools
  # logging
  libspdlog-dev libfmt-dev
  # maths
  libeigen3-dev
  # ray casting, parallel loops and nearest points for picking and the mesh tools
  libembree-dev libtbb-dev libnanoflann-dev
  # mesh simplification
  libmeshoptimizer-dev
  # scene-description XML
  libxerces-c-dev
  # meshes: in-memory store and interchange formats
  libopenmesh-dev libassimp-dev
  # surface reconstruction of scan projects without a mesh
  libcgal-dev
  # dense stereo of the engine: SGBM, undistortion, rectification (the CMake package needs the full -dev)
  libopencv-dev
  # sparse reconstruction of the engine's stitching step (CPU only)
  colmap
  # the engine's global mesh: screened Poisson reconstruction
  libopen3d-dev
  # zip archives
  zlib1g-dev libminizip-dev
  # video encoding
  libavformat-dev libavcodec-dev libavutil-dev libswscale-dev
  # OpenGL (software rendering under Xvfb)
  libgl-dev libgl1-mesa-dri
  # HTTPS for the network clients and their local test servers
  libssl-dev openssl libcpp-httplib-dev
  # the cloud-storage client's JSON
  nlohmann-json3-dev
  # the cloud sign-in: request signatures and the stored login in the OS key store
  libqt5networkauth5-dev qt5keychain-dev
  # the stored-login tests: a private session bus and secrets daemon
  dbus gnome-keyring
  # fonts the styles name, and the sans serif the 3D view's labels fall back
  # to (a minimal system has none, and its labels' size would follow whatever is there)
  fonts-lato fonts-liberation2 fonts-crosextra-carlito fonts-open-sans fonts-dejavu-core
  # tests and benchmarks; xvfb-run needs xauth, which xvfb only recommends
  libgtest-dev libgmock-dev libbenchmark-dev xvfb xauth
  # the peers the benchmarks measure against: meshlabserver (decimation,
  # topology measures), CloudCompare (PLY open, distances), assimp (STL, OBJ)
  meshlab cloudcompare assimp-utils
  # what the tests run beyond the above: python3 closes the installed
  # program's window, unzip checks the archives the zip writer writes
  python3 unzip
  # the archive program that packs the print app's printer archives
  libarchive-tools
  # the certificate authorities the HTTPS clients trust, and apt over https
  ca-certificates
  # display tests: the real pointer and keyboard, a compositing manager and a window manager
  xdotool xcompmgr openbox
  # whether the X display composites (src/platform/win)
  libxcb1-dev
  # install, desktop integration and the Debian package: their checks, and
  # librsvg2-bin to render the icon's PNG sizes
  desktop-file-utils appstream shared-mime-info xdg-utils libglib2.0-bin file
  dpkg-dev fakeroot lintian libx11-dev librsvg2-bin
  # the clean Debian root the installed package is tested in
  debootstrap
)

missing=()
for pkg in "${PACKAGES[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$pkg")
  fi
done

[ ${#missing[@]} -eq 0 ] && exit 0

echo "Installing missing packages: ${missing[*]}"
if [ "$(id -u)" -eq 0 ]; then
  SUDO=()
elif command -v sudo >/dev/null 2>&1; then
  SUDO=(sudo)
else
  echo "deps.sh: these packages are missing and neither root nor sudo is available: ${missing[*]}" >&2
  exit 1
fi

export DEBIAN_FRONTEND=noninteractive
"${SUDO[@]}" apt-get update -qq
"${SUDO[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
