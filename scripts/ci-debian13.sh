#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 tyrecalc developers
# SPDX-License-Identifier: GPL-3.0-or-later
#
# The README's commands on a fresh Debian 13 (trixie). It stays because no
# tool runs a project's own build and suite in a root of another release:
# mmdebstrap makes the root, mounts /dev, /proc and /sys in it and runs this
# script's second half as its customize hook, in mount and process namespaces
# of its own, so that whatever the suite mounts or starts there (an X server,
# a bus) ends with it, and the root is deleted afterwards. This script only
# says what to run there:
#   - a clean clone of the current commit, in /root/tyrecalc;
#   - make check (which installs its own packages), then make package;
#   - make web, where the checkout's Makefile has that target.
# The .deb and each target's log come out to build/debian13; .ci/run then
# tries the .deb with piuparts. Needs root and Debian's archive.
#   JOBS             parallel jobs for each make (default: nproc)
#   DEBIAN_MIRROR    the archive (default: http://deb.debian.org/debian)
set -euo pipefail
cd "$(dirname "$0")/.."
out=$PWD/build/debian13
jobs=${JOBS:-$(nproc)}

if [ "${1:-}" != in-root ]; then
    mirror=${DEBIAN_MIRROR:-http://deb.debian.org/debian}
    security=${DEBIAN_SECURITY_MIRROR:-http://deb.debian.org/debian-security}
    rm -rf "$out"
    mkdir -p "$out"
    exec mmdebstrap --mode=unshare --variant=apt --include=make \
        --customize-hook="\"$PWD/scripts/ci-debian13.sh\" in-root \"\$1\"" \
        trixie /dev/null "deb $mirror trixie main" "deb $mirror trixie-updates main" \
        "deb $security trixie-security main"
fi

# mmdebstrap's customize hook: ci-debian13.sh in-root ROOT.
root=$2
in_root() {
    chroot "$root" /usr/bin/env -i PATH=/usr/sbin:/usr/bin:/sbin:/bin HOME=/root LANG=C.UTF-8 \
        DEBIAN_FRONTEND=noninteractive "$@"
}
# make TARGET in the root's clone, its output in build/debian13/TARGET.log;
# on a failure, the log's tail and status 1.
make_in_root() {
    local target=$1 log="$out/$1.log" started=$SECONDS
    echo "-- make $target in the trixie root"
    if ! in_root sh -c "cd /root/tyrecalc && make $target JOBS=$jobs" >"$log" 2>&1; then
        tail -n 60 "$log" >&2
        echo "!! make $target failed on Debian 13" >&2
        exit 1
    fi
    echo "-- make $target passed in $((SECONDS - started))s"
}

git clone -q --no-hardlinks . "$root/root/tyrecalc"
echo "-- commit $(git rev-parse --short HEAD) cloned into the trixie root"
make_in_root check
echo "-- Debian 13's CTest summary:"
sed -n '/tests passed/,$p' "$out/check.log"
make_in_root package
cp "$root"/root/tyrecalc/build/app/tyrecalc_*.deb "$out/"
dpkg-deb --field "$out"/tyrecalc_*.deb Package Version Depends Recommends
if grep -q '^web:' "$root/root/tyrecalc/Makefile"; then
    make_in_root web
else
    echo "-- this checkout's Makefile has no web target: make web skipped"
fi
