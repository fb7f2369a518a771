#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 tyrecalc developers
# SPDX-License-Identifier: GPL-3.0-or-later
#
# qt-source.sh FOLDER VERSION
#
# Fetches Debian's source package of qt6-base at VERSION into FOLDER, for the
# cross builds of Qt (platform/*/scripts/qt.sh): checked by apt, since the
# signed Sources index carries its hashes, and unpacked with Debian's patches
# applied. Prints the unpacked source folder; progress goes to stderr.
set -euo pipefail

folder=${1:?usage: qt-source.sh FOLDER VERSION}
version=${2:?usage: qt-source.sh FOLDER VERSION}
here=$(cd "${BASH_SOURCE[0]%/*}" && pwd)

"$here/deb-src.sh" qt6-base
echo "qt-source.sh: fetching the source of qt6-base $version" >&2
(cd "$folder" && apt-get source -qq "qt6-base=$version" >&2)
source=$(find "$folder" -mindepth 1 -maxdepth 1 -type d -name 'qt6-base-*' | head -n 1)
if [ -z "$source" ]; then
    echo "qt-source.sh: apt-get source unpacked no qt6-base folder in $folder" >&2
    exit 1
fi
echo "$source"
