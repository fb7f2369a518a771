#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 tyrecalc developers
# SPDX-License-Identifier: GPL-3.0-or-later
#
# check.sh APP_BUILD
#
# Why a script: no tool runs a Windows program's checks under Wine on an X
# server of their own; this strings CTest and the zip's checks together.
#
# The Windows build's checks, on an X server of their own with no window
# manager, under Wine in tyrecalc's Wine prefix: the program file in the zip of
# APP_BUILD (what it imports, its subsystem, its resources, its time stamp,
# and that a second build gives the same bytes), the cross-built test suites
# of the windows-check preset (build/windows-check, which build.sh
# windows-check builds) through CTest, and the typical use typed into the
# zip's own program. Each step prints its time.
set -euo pipefail
cd "$(dirname "$0")/../../.."

app=${1:?usage: check.sh APP_BUILD}
jobs=${JOBS:-$(nproc)}
zip=$(find "$app" -maxdepth 1 -name 'tyrecalc-*-windows-x86_64.zip' | head -n 1)
[ -n "$zip" ] || { echo "check.sh: no zip in $app; run make windows" >&2; exit 1; }

cache=${TYRECALC_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/tyrecalc}
export WINEPREFIX=${TYRECALC_WINEPREFIX:-$cache/wine}
export TYRECALC_WINEPREFIX=$WINEPREFIX

step() {
    local name=$1 start=$SECONDS
    shift
    echo "-- $name"
    if ! "$@"; then
        echo "-- $name: FAILED after $((SECONDS - start)) s" >&2
        return 1
    fi
    echo "-- $name: passed in $((SECONDS - start)) s"
}

# The same commit built again in a folder of its own gives the same program,
# zip, source archive and checksums.
again() {
    local folder=build/windows-again
    rm -rf "$folder"
    TYRECALC_WINDOWS_QT=$(platform/windows/scripts/qt.sh) cmake --preset windows -B "$folder" >/dev/null
    cmake --build "$folder" -j "$jobs" >/dev/null
    cmp "$app/src/tyrecalc.exe" "$folder/src/tyrecalc.exe"
    local file
    for file in "$zip" "${zip%.zip}-source.tar" "$app/SHA256SUMS"; do
        cmp "$file" "$folder/$(basename "$file")"
    done
    echo "check.sh: two builds gave the same tyrecalc.exe, zip, source archive and SHA256SUMS"
}

on_display() {
    # A function run by bash -c: the options do not come along.
    set -euo pipefail
    # The prefix is made, or found, before the tests start in parallel.
    platform/windows/scripts/wine.sh cmd /c exit 0
    step "test suites under Wine" ctest --preset windows-check -j "$jobs"
    local unpacked
    unpacked=$(mktemp -d "${TMPDIR:-/tmp}/tyrecalc-zip.XXXXXX")
    python3 -c 'import sys, zipfile; zipfile.ZipFile(sys.argv[1]).extractall(sys.argv[2])' "$zip" "$unpacked"
    step "typical use under Wine" platform/windows/tests/typical_use.sh "$unpacked/tyrecalc/tyrecalc.exe"
    rm -rf "$unpacked"
    # Wine's server and helpers for this prefix, which these steps started.
    wineserver -k || true
}

step "program file" platform/windows/tests/program_file.sh "$zip"
step "a second build" again
# The functions go in as the script's text: xvfb-run is a POSIX shell, which
# passes on no exported function.
export jobs zip
scripts/session.sh bash -c "$(declare -f step on_display); on_display"
