#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 tyrecalc developers
# SPDX-License-Identifier: GPL-3.0-or-later
#
# install-deps.sh SET...
#
# Installs the Debian packages of the named sets in scripts/packages.txt
# (run, check, package, fuzz, bench, lint, windows) that are not installed yet;
# a line that names releases in brackets, "package (bookworm)", only on those. Does
# nothing when all are there. Installs as root, or through sudo; never removes
# a package to make room. Where it cannot install (not Debian, neither root nor
# sudo) it names the packages to install by hand and fails.
set -euo pipefail

here=${BASH_SOURCE[0]%/*}
[ "$here" != "${BASH_SOURCE[0]}" ] || here=.
list=$here/packages.txt

if [ $# -eq 0 ]; then
    echo "usage: $0 SET... (sets: run check package fuzz bench lint windows web)" >&2
    exit 2
fi

# This machine's release, read (never sourced) from os-release.
os_release=${TYRECALC_OS_RELEASE:-/etc/os-release}
release=""
if [ -r "$os_release" ]; then
    while IFS= read -r line; do
        if [[ $line =~ ^VERSION_CODENAME=[\"\']?([a-z]+) ]]; then
            release=${BASH_REMATCH[1]}
            break
        fi
    done <"$os_release"
fi

# The packages of the sets asked for, each once, in the list's order.
declare -A wanted=() known=() seen=() releases=()
for set in "$@"; do
    wanted[$set]=1
done
packages=()
section=""
while IFS= read -r line || [ -n "$line" ]; do
    line=${line%%#*}
    line=${line//[[:space:]]/ }
    [[ $line =~ [^\ ] ]] || continue
    if [[ $line =~ ^\ *\[([a-z]+)\]\ *$ ]]; then
        section=${BASH_REMATCH[1]}
        known[$section]=1
        continue
    fi
    if [[ $line =~ ^\ *([a-z0-9][a-z0-9+.-]*)\ *(\(([a-z ]+)\))?\ *$ ]]; then
        package=${BASH_REMATCH[1]}
        if [ -n "${BASH_REMATCH[2]}" ]; then
            only=" ${BASH_REMATCH[3]} "
            for name in ${BASH_REMATCH[3]}; do releases[$name]=1; done
            [[ $only == *" $release "* ]] || continue
        fi
        line=$package
    else
        echo "install-deps: cannot read this line of $list: $line" >&2
        exit 2
    fi
    if [ -n "${wanted[$section]:-}" ] && [ -z "${seen[$line]:-}" ]; then
        seen[$line]=1
        packages+=("$line")
    fi
done <"$list"
for set in "$@"; do
    if [ -z "${known[$set]:-}" ]; then
        echo "install-deps: no package set '$set' in $list (sets: ${!known[*]})" >&2
        exit 2
    fi
done

if [ ${#releases[@]} -gt 0 ] && [ -z "${releases[$release]:-}" ]; then
    echo "install-deps: $list has release lines for ${!releases[*]}, none for '${release:-unknown}'; those packages are left out" >&2
fi

if ! command -v dpkg-query >/dev/null || ! command -v apt-get >/dev/null; then
    echo "install-deps: no dpkg-query or apt-get here, so not Debian; install the equivalents of: ${packages[*]}" >&2
    exit 1
fi

missing=()
for package in "${packages[@]}"; do
    status=$(dpkg-query -W -f='${Status}' "$package" 2>/dev/null || true)
    [ "$status" = "install ok installed" ] || missing+=("$package")
done
[ ${#missing[@]} -gt 0 ] || exit 0

# sudo resets the environment, so the front end setting goes through env.
as_root=(env DEBIAN_FRONTEND=noninteractive)
if [ "$(id -u)" -ne 0 ]; then
    if ! command -v sudo >/dev/null; then
        echo "install-deps: not root and no sudo; as root, run: apt-get install --no-install-recommends ${missing[*]}" >&2
        exit 1
    fi
    as_root=(sudo "${as_root[@]}")
fi

echo "Installing: ${missing[*]}"
if ! "${as_root[@]}" apt-get update -qq ||
    ! "${as_root[@]}" apt-get install --no-remove -y -qq --no-install-recommends "${missing[@]}"; then
    echo "install-deps: apt-get could not install: ${missing[*]}" >&2
    exit 1
fi
