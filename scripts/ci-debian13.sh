#!/usr/bin/env bash

# SPDX-FileCopyrightText: 2026 tyrecalc developers
# SPDX-License-Identifier: GPL-3.0-or-later

# The README's commands on a fresh Debian 13 (trixie): unpacks a clean trixie
# root, copies a clean clone of the current commit into it, runs `make check`
# there (which installs its own packages), builds the .deb with `make package`
# and installs it in that root, then prints the root's CTest summary.
#
#   ci-debian13.sh        make check and make package, as above
#   ci-debian13.sh web    the browser build instead: make web, make web-check
#                         and make browser-check, each timed
#
# The root is made once with debootstrap and kept as a tarball outside the
# checkout, in ${TYRECALC_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/tyrecalc}, with
# the downloaded .debs beside it; every run unpacks a fresh copy and deletes it
# afterwards. The web run keeps the root's own tyrecalc cache (its Qt for
# WebAssembly, some seven minutes to build) beside them too, in debian13-web.
# Needs root, debootstrap and a reachable Debian mirror.
set -euo pipefail
cd "$(dirname "$0")/.."

mode=${1:-check}
case $mode in
check | web) ;;
*)
    echo "usage: $0 [web]" >&2
    exit 2
    ;;
esac

mirror="${DEBIAN_MIRROR:-http://deb.debian.org/debian}"
cache="${TYRECALC_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/tyrecalc}"
tarball="$cache/debian13-root.tar"
archives="$cache/debian13-apt"
web_cache="$cache/debian13-web"
jobs=$(nproc)
((jobs <= 8)) || jobs=8

if [ "$(id -u)" -ne 0 ] || ! command -v debootstrap >/dev/null; then
    echo "!! a Debian 13 root needs root rights and debootstrap" >&2
    exit 1
fi

root=""
mounted=()
# However the script ends: the processes left in the root (a test's X server,
# a bus) ended by their ids, every mount undone in reverse order, and the root
# deleted only once nothing is mounted in it any more.
cleanup() {
    local status=$?
    [ -n "$root" ] || return "$status"
    local proc pid
    for proc in /proc/[0-9]*; do
        pid=${proc#/proc/}
        [ "$(readlink "$proc/root" 2>/dev/null)" = "$root" ] && kill -KILL "$pid" 2>/dev/null
    done
    local i
    for ((i = ${#mounted[@]} - 1; i >= 0; i--)); do
        umount "${mounted[i]}" 2>/dev/null || umount -l "${mounted[i]}" || status=1
    done
    if grep -q " ${root}[/ ]" /proc/self/mounts; then
        echo "!! still mounted under $root; not deleting it" >&2
        return 1
    fi
    rm -rf --one-file-system "$root"
    return "$status"
}
trap cleanup EXIT
trap 'exit 130' INT TERM

mkdir -p "$cache" "$archives" "$web_cache"
# One run at a time uses the cache: the tarball is made once, and apt locks
# the shared download folder.
exec 9>"$cache/debian13.lock"
if ! flock -n 9; then
    echo "-- waiting for another Debian 13 run to finish with $cache"
    flock 9
fi
if [ ! -s "$tarball" ]; then
    fresh="$(mktemp -d /var/tmp/tyrecalc-debootstrap.XXXXXX)"
    echo "-- debootstrap trixie (minbase) from $mirror, kept as $tarball"
    started=$SECONDS
    if ! debootstrap --variant=minbase trixie "$fresh" "$mirror" >"$fresh.log" 2>&1; then
        tail -n 20 "$fresh.log" >&2
        rm -rf --one-file-system "$fresh" "$fresh.log"
        exit 1
    fi
    tar -C "$fresh" -cf "$tarball.part" . && mv "$tarball.part" "$tarball"
    rm -rf --one-file-system "$fresh" "$fresh.log"
    echo "-- root made in $((SECONDS - started))s"
fi

root="$(mktemp -d /var/tmp/tyrecalc-debian13.XXXXXX)"
tar -C "$root" -xf "$tarball"
# Inside the root this folder is /, which every user of the root must be able
# to walk (the tests run some as nobody); mktemp made it 0700, and so it is in
# the tarball.
chmod 755 "$root"
echo "-- fresh trixie root in $root"

mount_in() {
    mkdir -p "$root$2"
    mount "${@:3}" "$1" "$root$2"
    mounted+=("$root$2")
}
mount_in proc /proc -t proc
mount_in sysfs /sys -t sysfs
mount_in /dev /dev --bind
mount_in /dev/pts /dev/pts --bind
mount_in tmpfs /dev/shm -t tmpfs
mount_in tmpfs /tmp -t tmpfs
mount_in "$archives" /var/cache/apt/archives --bind

cat >"$root/etc/apt/sources.list" <<EOF
deb $mirror trixie main
deb $mirror trixie-updates main
deb ${DEBIAN_SECURITY_MIRROR:-http://deb.debian.org/debian-security} trixie-security main
EOF
# apt keeps what it downloads, for the next run.
echo 'Binary::apt::APT::Keep-Downloaded-Packages "true";' >"$root/etc/apt/apt.conf.d/10keep"

in_root() {
    chroot "$root" /usr/bin/env -i PATH=/usr/sbin:/usr/bin:/sbin:/bin HOME=/root LANG=C.UTF-8 \
        DEBIAN_FRONTEND=noninteractive "$@"
}
# in_root with the output to LOG, waited for in the background: bash runs a
# trap only between commands, and `wait` is one it leaves at once on a
# signal, so Ctrl+C ends the run (and cleans up) without waiting for a build.
in_root_logged() {
    local log=$1
    shift
    in_root "$@" >"$log" 2>&1 &
    wait $!
}

# A clean clone of this commit; the README then needs only make.
git clone -q --no-hardlinks . "$root/root/tyrecalc"
echo "-- commit $(git rev-parse --short HEAD) cloned into the root"
in_root_logged "$root/make.log" sh -c 'apt-get update -qq && apt-get install -y -qq --no-install-recommends make' || {
    tail -n 20 "$root/make.log" >&2
    echo "!! could not install make in the trixie root" >&2
    exit 1
}

# make TARGET in the root's clone, its log kept in the root until the end;
# on a failure, the log's tail and status 1.
make_in_root() {
    local target=$1 log="$root/$1.log" started=$SECONDS
    echo "-- make $target in the trixie root"
    if ! in_root_logged "$log" sh -c "cd /root/tyrecalc && make $target JOBS=$jobs"; then
        tail -n 60 "$log" >&2
        echo "!! make $target failed on Debian 13" >&2
        exit 1
    fi
    echo "-- make $target passed in $((SECONDS - started))s"
}

if [ "$mode" = web ]; then
    # The Qt that make web builds lives in the root's ~/.cache/tyrecalc, at
    # the same path in every run, so that its files' own paths stay right.
    mount_in "$web_cache" /root/.cache/tyrecalc --bind
    for target in web web-check browser-check; do
        make_in_root "$target"
    done
    echo "-- the browser check on Debian 13:"
    grep -E '^ *test_|^(ratio|Ran|OK|FAILED)' "$root/browser-check.log" || true
    exit 0
fi

make_in_root check

log="$root/package.log"
if ! in_root_logged "$log" sh -c "cd /root/tyrecalc && make package JOBS=$jobs &&
        apt-get install -y -qq --no-install-recommends ./build/app/tyrecalc_*.deb"; then
    tail -n 40 "$log" >&2
    echo "!! the .deb could not be built or installed on Debian 13" >&2
    exit 1
fi
in_root dpkg-query -W -f='-- installed ${Package} ${Version} in the trixie root; Depends: ${Depends}; Recommends: ${Recommends}\n' tyrecalc
# The installed program, without a display: one line and status 1.
status=0
message=$(in_root /usr/bin/tyrecalc 2>&1) || status=$?
echo "-- /usr/bin/tyrecalc there without a display: status $status: $message"
[ "$status" -eq 1 ] || exit 1

echo "-- Debian 13's CTest summary:"
sed -n '/tests passed/,$p' "$root/check.log"
