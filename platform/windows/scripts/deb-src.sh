#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 tyrecalc developers
# SPDX-License-Identifier: GPL-3.0-or-later
#
# deb-src.sh PACKAGE
#
# Makes apt able to fetch the Debian 12 source of PACKAGE: when apt knows no
# source for it, adds the deb-src entries of bookworm, bookworm-updates and
# bookworm-security as a file of their own, signed by Debian's archive key
# like the binary entries, and updates the package lists. Changes nothing when
# apt already has a source entry.
set -euo pipefail

package=${1:?usage: deb-src.sh PACKAGE}
list=/etc/apt/sources.list.d/tyrecalc-bookworm-src.sources

if [ -n "$(apt-cache showsrc --only-source "$package" 2>/dev/null)" ]; then
    exit 0
fi

as_root=()
if [ "$(id -u)" -ne 0 ]; then
    if ! command -v sudo >/dev/null; then
        echo "deb-src.sh: not root and no sudo; as root, add deb-src entries for bookworm to /etc/apt/sources.list.d" >&2
        exit 1
    fi
    as_root=(sudo)
fi

keyring=/usr/share/keyrings/debian-archive-keyring.gpg
if [ ! -f "$keyring" ]; then
    echo "deb-src.sh: no $keyring to check Debian's source lists with" >&2
    exit 1
fi

echo "deb-src.sh: adding Debian 12 source entries as $list" >&2
"${as_root[@]}" tee "$list" >/dev/null <<SOURCES
# Added by tyrecalc's platform/windows/scripts/deb-src.sh: Qt's source for the Windows build.
Types: deb-src
URIs: http://deb.debian.org/debian
Suites: bookworm bookworm-updates
Components: main
Signed-By: $keyring

Types: deb-src
URIs: http://deb.debian.org/debian-security
Suites: bookworm-security
Components: main
Signed-By: $keyring
SOURCES
"${as_root[@]}" apt-get update -qq
