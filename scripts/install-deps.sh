#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 tyrecalc developers
# SPDX-License-Identifier: GPL-3.0-or-later
#
# install-deps.sh SET...
#
# Installs the Debian packages of the named sets in scripts/packages.txt
# (run, check, package, fuzz, bench, lint) and in each platform's own list,
# platform/NAME/packages.txt (windows, web), that are not installed yet;
# a line that names releases in brackets, "package (bookworm)", only on those. Does
# nothing when all are there. Installs as root, or through sudo; never removes
# a package to make room. Where it cannot install (not Debian, neither root nor
# sudo) it names the packages to install by hand and fails.
#
# Where another apt-get or dpkg holds the package manager's lock (a second
# `make` started at once, an unattended upgrade), it says so and waits, up to
# TYRECALC_APT_LOCK_TIMEOUT seconds (30 minutes), rather than failing: the
# install through apt's own DPkg::Lock::Timeout, the update of the package
# lists by trying again, since apt-get update does not wait for their lock.
set -euo pipefail

here=${BASH_SOURCE[0]%/*}
[ "$here" != "${BASH_SOURCE[0]}" ] || here=.
lists=("$here/packages.txt")
for platform_list in "$here"/../platform/*/packages.txt; do
    if [ -f "$platform_list" ]; then lists+=("$platform_list"); fi
done

if [ $# -eq 0 ]; then
    echo "usage: $0 SET... (sets: run check package fuzz bench lint, and each platform's: windows web)" >&2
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
for list in "${lists[@]}"; do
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
done
for set in "$@"; do
    if [ -z "${known[$set]:-}" ]; then
        echo "install-deps: no package set '$set' in ${lists[*]} (sets: ${!known[*]})" >&2
        exit 2
    fi
done

if [ ${#releases[@]} -gt 0 ] && [ -z "${releases[$release]:-}" ]; then
    echo "install-deps: ${lists[*]} have release lines for ${!releases[*]}, none for '${release:-unknown}'; those packages are left out" >&2
fi

if ! command -v dpkg-query >/dev/null || ! command -v apt-get >/dev/null; then
    echo "install-deps: no dpkg-query or apt-get here, so not Debian; install the equivalents of: ${packages[*]}" >&2
    exit 1
fi

# A name counts as installed when a package of that name is, or when an
# installed package provides it (a node from elsewhere that carries npm):
# installing the named one would only fight the one that is there.
provided=" "
while read -r state names; do
    [ "$state" = installed ] || continue
    IFS=',' read -ra names <<<"$names"
    for name in "${names[@]}"; do
        name=${name# }
        provided+="${name%% *} "
    done
done < <(dpkg-query -W -f='${db:Status-Status} ${Provides}\n' 2>/dev/null || true)
missing=()
for package in "${packages[@]}"; do
    status=$(dpkg-query -W -f='${Status}' "$package" 2>/dev/null || true)
    if [ "$status" != "install ok installed" ] && [[ $provided != *" $package "* ]]; then
        missing+=("$package")
    fi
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

# apt's messages in English, so that a lock is known by its words.
as_root+=(LC_ALL=C.UTF-8)
timeout=${TYRECALC_APT_LOCK_TIMEOUT:-1800}
if ! [[ $timeout =~ ^[0-9]{1,6}$ ]]; then
    echo "install-deps: TYRECALC_APT_LOCK_TIMEOUT must be a number of seconds, not '$timeout'" >&2
    exit 2
fi
deadline=$((SECONDS + timeout))

# The package lists, tried again every second while another apt-get holds
# their lock.
update() {
    local output said=""
    while ! output=$("${as_root[@]}" apt-get update -qq 2>&1); do
        if [[ $output != *"Could not get lock"* ]] || ((SECONDS >= deadline)); then
            printf '%s\n' "$output" >&2
            return 1
        fi
        if [ -z "$said" ]; then
            echo "install-deps: waiting for another apt-get to finish with the package lists (${output%%$'\n'*})"
            said=1
        fi
        sleep 1
    done
    [ -z "$output" ] || printf '%s\n' "$output" >&2
}

# apt-get waits for the lock itself and says so once a second; the first of
# those lines is shown, and the rest of its output as it comes.
install() {
    "${as_root[@]}" apt-get -o DPkg::Lock::Timeout="$((deadline > SECONDS ? deadline - SECONDS : 0))" \
        install --no-remove -y -q --no-install-recommends "$@" |
        awk '/^Waiting for cache lock/ { if (!said++) print "install-deps: waiting for another package installation (" $0 ")"; fflush(); next }
            { print; fflush() }'
}

echo "Installing: ${missing[*]}"
if ! update || ! install "${missing[@]}"; then
    echo "install-deps: apt-get could not install: ${missing[*]}" >&2
    exit 1
fi
