#!/usr/bin/env bash

# SPDX-FileCopyrightText: 2026 tyrecalc developers
# SPDX-License-Identifier: GPL-3.0-or-later

# screenshot.sh PROGRAM OUT.png [dark]
#
# Starts PROGRAM on a private X server, types and presses the typical use into
# it over the accessibility bus (two tyres, their diameters and their
# comparison) and writes the window as it then looks to OUT.png.
#
# With "dark", PROGRAM runs under a dark desktop colour scheme, handed to it the
# way KDE Plasma hands one to every Qt program: Qt's KDE platform theme reading
# the colours from kdeglobals in the user's configuration folder (here a
# private one holding tools/screenshot/dark.kdeglobals).
set -euo pipefail

if [ $# -lt 2 ] || [ $# -gt 3 ] || { [ $# -eq 3 ] && [ "$3" != dark ]; }; then
    echo "usage: $0 PROGRAM OUT.png [dark]" >&2
    exit 2
fi
program=$1
out=$2
scheme=${3:-light}
if [ ! -x "$program" ]; then
    echo "screenshot: $program is not there or not executable; build it first (make build)" >&2
    exit 1
fi

root=$(cd "$(dirname "$0")/.." && pwd)
mkdir -p "$(dirname "$out")"
# Write beside the target and move into place, so a failed run never leaves a
# half-written picture behind.
partial="$out.partial.png"
config=""
trap 'rm -f "$partial"; [ -z "$config" ] || rm -rf "$config"' EXIT
if [ "$scheme" = dark ]; then
    config=$(mktemp -d "${TMPDIR:-/tmp}/tyrecalc-scheme.XXXXXX")
    cp "$root/tools/screenshot/dark.kdeglobals" "$config/kdeglobals"
    export XDG_CONFIG_HOME="$config" QT_QPA_PLATFORMTHEME=kde KDE_SESSION_VERSION=5
fi
bash "$root/tests/window/atspi/session.sh" "$program" \
    /usr/bin/python3 -W ignore::DeprecationWarning "$root/tools/screenshot/screenshot.py" "$partial"
mv "$partial" "$out"
echo "screenshot: wrote $out"
