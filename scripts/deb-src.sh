#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 tyrecalc developers
# SPDX-License-Identifier: GPL-3.0-or-later
#
# deb-src.sh PACKAGE
#
# Makes apt able to fetch this Debian release's source of PACKAGE, as the
# cross builds of Qt need: when apt knows no source for it, adds the deb-src
# entries of the release (bookworm or trixie), its -updates and -security as
# a file of their own, signed by Debian's archive key like the binary entries,
# and updates the package lists. Changes nothing when apt already has a source
# entry.
set -euo pipefail

package=${1:?usage: deb-src.sh PACKAGE}

# The release, read (never sourced) from os-release.
release=""
while IFS= read -r line; do
    if [[ $line =~ ^VERSION_CODENAME=[\"\']?([a-z]+) ]]; then
        release=${BASH_REMATCH[1]}
        break
    fi
done <"${TYRECALC_OS_RELEASE:-/etc/os-release}"
if [ -z "$release" ]; then
    echo "deb-src.sh: /etc/os-release names no Debian release" >&2
    exit 1
fi
list=/etc/apt/sources.list.d/tyrecalc-$release-src.sources

if [ -n "$(apt-cache showsrc --only-source "$package" 2>/dev/null)" ]; then
    exit 0
fi

as_root=()
if [ "$(id -u)" -ne 0 ]; then
    if ! command -v sudo >/dev/null; then
        echo "deb-src.sh: not root and no sudo; as root, add deb-src entries for $release to /etc/apt/sources.list.d" >&2
        exit 1
    fi
    as_root=(sudo)
fi

keyring=/usr/share/keyrings/debian-archive-keyring.gpg
if [ ! -f "$keyring" ]; then
    echo "deb-src.sh: no $keyring to check Debian's source lists with" >&2
    exit 1
fi

echo "deb-src.sh: adding Debian $release source entries as $list" >&2
"${as_root[@]}" tee "$list" >/dev/null <<SOURCES
# Added by tyrecalc's scripts/deb-src.sh: Qt's source for its cross builds.
Types: deb-src
URIs: http://deb.debian.org/debian
Suites: $release $release-updates
Components: main
Signed-By: $keyring

Types: deb-src
URIs: http://deb.debian.org/debian-security
Suites: $release-security
Components: main
Signed-By: $keyring
SOURCES
"${as_root[@]}" apt-get update -qq
