#!/usr/bin/env bash

# SPDX-FileCopyrightText: 2026 tyrecalc developers
# SPDX-License-Identifier: GPL-3.0-or-later

# screenshot.sh PROGRAM OUT.png
#
# Starts PROGRAM on a private X server, types and presses the typical use into
# it over the accessibility bus (two tyres, their diameters and their
# comparison) and writes the window as it then looks to OUT.png.
set -euo pipefail

if [ $# -ne 2 ]; then
    echo "usage: $0 PROGRAM OUT.png" >&2
    exit 2
fi
program=$1
out=$2
if [ ! -x "$program" ]; then
    echo "screenshot: $program is not there or not executable; build it first (make build)" >&2
    exit 1
fi

root=$(cd "$(dirname "$0")/.." && pwd)
mkdir -p "$(dirname "$out")"
# Write beside the target and move into place, so a failed run never leaves a
# half-written picture behind.
partial="$out.partial.png"
trap 'rm -f "$partial"' EXIT
bash "$root/tests/window/atspi/session.sh" "$program" \
    /usr/bin/python3 -W ignore::DeprecationWarning "$root/tools/screenshot/screenshot.py" "$partial"
mv "$partial" "$out"
echo "screenshot: wrote $out"
