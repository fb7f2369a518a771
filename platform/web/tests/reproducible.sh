#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 tyrecalc developers
# SPDX-License-Identifier: GPL-3.0-or-later
#
# reproducible.sh
#
# Builds the site from two clones of the checkout's commit at paths of
# different lengths, with different homes and umasks, and fails unless the
# two sites hold the same files with the same bytes and modes, and neither
# holds the path of the clone or of its home. The checkout itself is not
# touched.
set -euo pipefail
root=$(cd "$(dirname "$0")/../../.." && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

build() {
    local clone=$1 mask=$2
    git clone -q --no-local "$root" "$clone"
    mkdir -p "$clone.home"
    (cd "$clone" && umask "$mask" && HOME=$clone.home JOBS=${JOBS:-2} \
        platform/web/scripts/build.sh web >"$clone.log" 2>&1) || {
        tail -n 30 "$clone.log" >&2
        return 1
    }
}
build "$work/a" 0022
build "$work/somewhat-longer-second-clone" 0077
a=$work/a/build/web/site/
b=$work/somewhat-longer-second-clone/build/web/site/

listing() {
    (cd "$1" && find . -printf '%M %p\n' | LC_ALL=C sort)
}
if ! diff <(listing "$a") <(listing "$b") >&2; then
    echo "reproducible.sh: the two sites hold other files or modes" >&2
    exit 1
fi
if ! diff -r "$a" "$b" >&2; then
    echo "reproducible.sh: the two sites differ" >&2
    exit 1
fi
for clone in "$work/a" "$work/somewhat-longer-second-clone"; do
    if grep -rl -F -e "$clone" -e "$work" "$clone/build/web/site/" >&2; then
        echo "reproducible.sh: the site holds the path it was built in" >&2
        exit 1
    fi
done
echo "reproducible.sh: two builds from two clones give the same $(find "$a" -type f | wc -l) files, byte for byte"
