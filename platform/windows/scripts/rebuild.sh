#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 tyrecalc developers
# SPDX-License-Identifier: GPL-3.0-or-later
#
# rebuild.sh SOURCE.tar [ZIP]
#
# Why a script: no tool rebuilds a download that is not a Debian package from
# its source archive and holds the result against the published one.
#
# Rebuilds the Windows zip from its source archive alone, as a check that the
# archive is the whole source and that the zip it gives is the published one.
# It unpacks the archive, builds the static Qt from the archive's own Debian
# source package (dpkg-source, no apt-get source) into a cache of its own,
# then the program and the zip, with no network once the packages of "make
# windows" are installed. The rebuilt zip is copied into the current folder
# as rebuilt-NAME.zip and its SHA-256 printed; given the published ZIP, the
# script fails unless the two are the same bytes.
set -euo pipefail

archive=$(realpath "${1:?usage: rebuild.sh SOURCE.tar [ZIP]}")
published=""
if [ $# -ge 2 ]; then published=$(realpath "$2"); fi
out=$PWD
work=$(mktemp -d "${TMPDIR:-/tmp}/tyrecalc-rebuild.XXXXXX")
trap 'rm -rf "$work"' EXIT

start=$SECONDS
tar -xf "$archive" -C "$work"
top=$(find "$work" -mindepth 1 -maxdepth 1 -type d -name 'tyrecalc-*-source')
dsc=$(find "$top" -maxdepth 1 -name 'qt6-base_*.dsc')
if [ -z "$top" ] || [ -z "$dsc" ]; then
    echo "rebuild.sh: $archive holds no tyrecalc-*-source/qt6-base_*.dsc" >&2
    exit 1
fi

cd "$top/tyrecalc"
TYRECALC_CACHE=$work/cache TYRECALC_QT_DSC=$dsc platform/windows/scripts/build.sh windows
zip=$(find build/windows -maxdepth 1 -name 'tyrecalc-*-windows-x86_64.zip')
cp "$zip" "$out/rebuilt-${zip##*/}"
echo "rebuild.sh: rebuilt in $((SECONDS - start)) s: $out/rebuilt-${zip##*/}"
sha256sum "$zip"
if [ -n "$published" ]; then
    cmp "$published" "$zip"
    echo "rebuild.sh: the same bytes as $published"
fi
