#!/usr/bin/env bash

# SPDX-FileCopyrightText: 2026 tyrecalc developers
# SPDX-License-Identifier: GPL-3.0-or-later

# Builds the .deb of the committed HEAD twice, as Debian's reproducibility
# checks do: in two clones at different paths of different depth, one under
# umask 0000 and one under 0077, each clone made under its umask too. Fails
# unless
#   - neither package holds a world-writable entry, and every folder is
#     rwxr-xr-x and every file rw-r--r-- or rwxr-xr-x (data and control);
#   - neither binary holds its clone's path;
#   - the two packages are the same byte for byte.
# Keeps the first package as build/reproducible/ with the listing of both.
set -euo pipefail
shopt -s inherit_errexit
cd "$(dirname "$0")/.."
source_repo="$PWD"
out="$source_repo/build/reproducible"
# Two builds one after the other; JOBS as for make, at most 8 by default.
jobs="${JOBS:-$(($(nproc) < 8 ? $(nproc) : 8))}"

work="$(mktemp -d "${TMPDIR:-/tmp}/tyrecalc-reproducible.XXXXXX")"
trap 'rm -rf "$work"' EXIT
rm -rf "$out"
mkdir -p "$out"

# clone UMASK PATH: the package built in a fresh clone of HEAD at PATH, every
# step under UMASK; prints the path of its .deb.
build_in_clone() {
    local mask="$1" clone="$2"
    (
        umask "$mask"
        mkdir -p "$(dirname "$clone")"
        git clone --quiet --no-local --no-hardlinks "$source_repo" "$clone"
        make -C "$clone" package JOBS="$jobs" >"$clone.log" 2>&1 || {
            tail -n 40 "$clone.log" >&2
            echo "!! make package failed in $clone (umask $mask)" >&2
            exit 1
        }
    )
    ls "$clone"/build/app/tyrecalc_*.deb
}

# check_modes DEB: every entry of its data and control archives is root's, a
# folder rwxr-xr-x, a file rw-r--r-- or rwxr-xr-x (or a symbolic link).
check_modes() {
    local deb="$1" listing bad
    listing="$( (
        dpkg-deb --fsys-tarfile "$deb" | tar -tvf -
        dpkg-deb --ctrl-tarfile "$deb" | tar -tvf -
    ) | awk '{print $1, $2, $NF}')"
    bad="$(awk '!(($1 == "drwxr-xr-x" || $1 == "-rw-r--r--" || $1 == "-rwxr-xr-x" || $1 ~ /^l/) && $2 == "root/root")' <<<"$listing")"
    if [ -n "$bad" ]; then
        echo "!! $deb has entries with other modes or owners:" >&2
        echo "$bad" >&2
        return 1
    fi
    if awk '$1 !~ /^l/ && substr($1, 9, 1) == "w"' <<<"$listing" | grep -q .; then
        echo "!! $deb has a world-writable entry" >&2
        return 1
    fi
}

# check_no_path DEB CLONE: neither the packaged program nor the one it was
# stripped from names a folder of the clone.
check_no_path() {
    local deb="$1" clone="$2"
    local tree
    tree="$work/unpacked-$(basename "$(dirname "$clone")")"
    mkdir -p "$tree"
    dpkg-deb --extract "$deb" "$tree"
    # The packaged program, and the one in the build folder with its
    # debugging information, which the build ID is made from.
    local program found
    for program in "$tree/usr/bin/tyrecalc" "$clone/build/app/src/app/tyrecalc"; do
        found="$(strings -a "$program" | grep -F "$clone" || true)"
        if [ -n "$found" ]; then
            head -n 5 <<<"$found" >&2
            echo "!! $program holds its build folder's path ($(wc -l <<<"$found") strings, the first above)" >&2
            return 1
        fi
    done
    echo "-- $(basename "$deb") from $clone: build ID $(readelf -n "$tree/usr/bin/tyrecalc" | awk '/Build ID/ {print $3}'), no trace of the clone's path"
}

first_clone="$work/a/tyrecalc"
second_clone="$work/second/clone/at/a/deeper/path/tyrecalc-copy"
echo "-- building in $first_clone under umask 0000"
first="$(build_in_clone 0000 "$first_clone")"
echo "-- building in $second_clone under umask 0077"
second="$(build_in_clone 0077 "$second_clone")"

status=0
check_modes "$first" || status=1
check_modes "$second" || status=1
check_no_path "$first" "$first_clone" || status=1
check_no_path "$second" "$second_clone" || status=1

cp "$first" "$out/"
dpkg-deb --contents "$first" >"$out/first.contents"
dpkg-deb --contents "$second" >"$out/second.contents"
if cmp "$first" "$second"; then
    echo "-- the two packages are the same byte for byte: $(sha256sum "$first" | cut -d' ' -f1)"
else
    echo "!! the two packages differ" >&2
    diff "$out/first.contents" "$out/second.contents" >&2 || true
    if command -v diffoscope >/dev/null; then
        diffoscope "$first" "$second" >&2 || true
    fi
    status=1
fi
exit "$status"
