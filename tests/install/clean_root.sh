#!/usr/bin/env bash
# clean_root.sh: a clean minimal Debian 12 (debootstrap --variant=minbase
# bookworm) to install and run Kelvra in, as a fresh machine would have it.
#
#   clean_root.sh make  <cache>           makes the pristine root once, kept in <cache>
#   clean_root.sh fresh <cache> <root>    a new copy of it at <root> (made first when missing)
#   clean_root.sh run   <root> <cmd...>   runs the command as root inside it, in a PID
#                                         namespace of its own (its /proc shows only its
#                                         processes), with /sys, /dev/pts and /dev/shm mounted and
#                                         the cache's downloaded packages shared, and unmounts them again;
#                                         77 where no such namespace can be made; a folder named
#                                         by KVL_CLEAN_ROOT_SHARE is seen at the same path inside
#                                         (the screen tests' folders, which they look into outside)
#   clean_root.sh remove <root>           removes a copy (never crossing into a mount)
#   clean_root.sh reach                   whether the Debian mirror answers (77 when not)
#
# By hand, scripts/test.sh on a fresh minimal Debian from a tree without .git:
#   tests/install/clean_root.sh fresh build/clean-root /var/tmp/kvl-root
#   mkdir /var/tmp/kvl-root/src && git archive HEAD | tar -x -C /var/tmp/kvl-root/src
#   tests/install/clean_root.sh run /var/tmp/kvl-root bash -c 'cd /src && scripts/test.sh'
#
# Needs root and debootstrap. Ends with 77 when the Debian mirror cannot be
# reached (KVL_DEBIAN_MIRROR, default http://deb.debian.org/debian), so that a
# test can report a skip; with 1 on any other failure.
set -euo pipefail
mirror=${KVL_DEBIAN_MIRROR:-http://deb.debian.org/debian}
security=${KVL_DEBIAN_SECURITY_MIRROR:-http://deb.debian.org/debian-security}
suite=bookworm

fail() { echo "clean_root.sh: $*" >&2; exit 1; }
[ "$(id -u)" -eq 0 ] || fail "needs root (debootstrap, chroot and mounts)"

unreachable() {
  echo "clean_root.sh: the Debian mirror $mirror cannot be reached: $*" >&2
  exit 77
}

# Whether the mirror answers, asked with apt's own downloader before
# debootstrap, so that a failed download is told from a failed installation.
check_mirror() {
  local probe
  probe=$(mktemp)
  if ! timeout 60 /usr/lib/apt/apt-helper download-file "$mirror/dists/$suite/Release" "$probe" >/dev/null 2>&1; then
    rm -f "$probe"
    unreachable "no $suite Release file"
  fi
  rm -f "$probe"
}

make_root() {
  local cache=$1
  local image=$cache/$suite-minbase.tar
  [ -f "$image" ] && return 0
  command -v debootstrap >/dev/null || fail "debootstrap is not installed (scripts/deps.sh installs it)"
  check_mirror
  mkdir -p "$cache"
  local root=$cache/making
  remove_root "$root"
  echo "clean_root.sh: debootstrap --variant=minbase $suite from $mirror (once; kept in $image)" >&2
  if ! debootstrap --variant=minbase "$suite" "$root" "$mirror" >"$cache/debootstrap.log" 2>&1; then
    tail -n 20 "$cache/debootstrap.log" >&2
    remove_root "$root"
    # The mirror answered a moment ago; tell a broken download from a broken install.
    grep -qi "couldn't download\|failed to download\|connection\|temporary failure" "$cache/debootstrap.log" &&
      unreachable "debootstrap could not download (see $cache/debootstrap.log)"
    fail "debootstrap failed (see $cache/debootstrap.log)"
  fi
  # The same archive areas the build machine has, updates and security included,
  # so that the versions the package asks for are there.
  cat >"$root/etc/apt/sources.list" <<EOF
deb $mirror $suite main
deb $mirror $suite-updates main
deb $security $suite-security main
EOF
  # No services start inside the root; downloaded packages are kept for the
  # shared cache.
  printf '#!/bin/sh\nexit 101\n' >"$root/usr/sbin/policy-rc.d"
  chmod 755 "$root/usr/sbin/policy-rc.d"
  rm -f "$root/etc/apt/apt.conf.d/docker-clean"
  echo 'Binary::apt::APT::Keep-Downloaded-Packages "true";' >"$root/etc/apt/apt.conf.d/90keep-downloads"
  rm -rf "$root/var/cache/apt/archives/"*.deb
  tar -C "$root" -cf "$image.new" . || fail "cannot write $image"
  mv "$image.new" "$image"
  remove_root "$root"
}

# Refuses to follow a root's mounts: a bound /dev must never be emptied.
remove_root() {
  local root=$1
  [ -e "$root" ] || return 0
  local mounts
  mounts=$(findmnt -rno TARGET)
  if grep -q "^$(realpath "$root")/" <<<"$mounts"; then
    fail "$root still has mounts; not removed"
  fi
  rm -rf --one-file-system "$root"
}

fresh_root() {
  local cache=$1 root=$2
  make_root "$cache"
  remove_root "$root"
  mkdir -p "$root"
  tar -C "$root" -xf "$cache/$suite-minbase.tar" || fail "cannot unpack the root into $root"
  mkdir -p "$cache/archives/partial"
  # The cache folder is found by run from here.
  realpath "$cache" >"$root/.kvl-clean-root-cache"
}

run_in_root() {
  local root
  root=$(realpath "$1")
  shift
  [ -f "$root/.kvl-clean-root-cache" ] || fail "$root is no root made by clean_root.sh fresh"
  local cache
  cache=$(cat "$root/.kvl-clean-root-cache")
  # Inside another root (a chroot whose / is no mount point) no mount
  # namespace can be made; the root is then not entered at all.
  if ! unshare --pid --fork --kill-child --mount-proc="$root/proc" true 2>/dev/null; then
    echo "clean_root.sh: no PID and mount namespace can be made here (inside another root?); $root is not entered" >&2
    exit 77
  fi
  local mounted=()
  unmount_all() {
    local index
    for ((index = ${#mounted[@]} - 1; index >= 0; index--)); do
      umount -l "${mounted[index]}" 2>/dev/null || true
    done
  }
  trap unmount_all EXIT
  bind() {
    mount "$@"
    mounted+=("${*: -1}")
  }
  bind -t sysfs sysfs "$root/sys"
  # The root keeps the device nodes debootstrap made; the host's /dev is never
  # bound in, so a root left mounted by a killed run cannot lose it to rm.
  bind -t devpts -o newinstance,ptmxmode=0666 devpts "$root/dev/pts"
  bind -t tmpfs tmpfs "$root/dev/shm"
  mkdir -p "$cache/archives/partial"
  bind --bind "$cache/archives" "$root/var/cache/apt/archives"
  if [ -n "${KVL_CLEAN_ROOT_SHARE:-}" ]; then
    local share
    share=$(realpath "$KVL_CLEAN_ROOT_SHARE")
    case $share in "$root" | "$root"/*) fail "the shared folder $share lies inside the root" ;; esac
    mkdir -p "$root$share"
    bind --bind "$share" "$root$share"
  fi
  cp -L /etc/resolv.conf "$root/etc/resolv.conf" 2>/dev/null || true
  set +e
  # A PID namespace of its own, with a /proc for it in a mount namespace of its
  # own: what runs in the root sees, and can signal, only the root's processes,
  # never the machine's; all of them end with the command.
  env -i PATH=/usr/local/sbin:/usr/local/bin:/usr/sbin:/usr/bin:/sbin:/bin HOME=/root LANG=C.UTF-8 \
    DEBIAN_FRONTEND=noninteractive TERM=dumb \
    unshare --pid --fork --kill-child --mount-proc="$root/proc" chroot "$root" "$@"
  local status=$?
  set -e
  unmount_all
  trap - EXIT
  return $status
}

case ${1:-} in
make) [ $# -eq 2 ] || fail "usage: clean_root.sh make <cache>"; make_root "$2" ;;
fresh) [ $# -eq 3 ] || fail "usage: clean_root.sh fresh <cache> <root>"; fresh_root "$2" "$3" ;;
run) [ $# -ge 3 ] || fail "usage: clean_root.sh run <root> <command...>"; run_in_root "${@:2}" ;;
remove) [ $# -eq 2 ] || fail "usage: clean_root.sh remove <root>"; remove_root "$2" ;;
reach) check_mirror ;;
*) fail "usage: clean_root.sh make|fresh|run|remove|reach ..." ;;
esac
