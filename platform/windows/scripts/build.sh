#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 tyrecalc developers
# SPDX-License-Identifier: GPL-3.0-or-later
#
# build.sh [PRESET]
#
# Why a script: the presets need the folder of the Qt that qt.sh builds,
# which is known only once qt.sh has run; this runs the two in turn.
#
# Cross-builds the calculator for 64-bit Windows in the CMake preset's folder
# (windows: build/windows, which writes the zip; windows-check: the same with
# the test suites), against the static Qt that qt.sh builds once and caches.
set -euo pipefail
cd "$(dirname "$0")/../../.."

preset=${1:-windows}
jobs=${JOBS:-$(nproc)}
start=$SECONDS
TYRECALC_WINDOWS_QT=$(platform/windows/scripts/qt.sh)
export TYRECALC_WINDOWS_QT
echo "windows: Qt ready in $((SECONDS - start)) s: $TYRECALC_WINDOWS_QT"

# A folder configured against another Qt (an older cache key) would keep that
# Qt's packages in its cache: it is configured afresh.
fresh=()
cache_file=build/$preset/CMakeCache.txt
if [ -f "$cache_file" ] && ! grep -qxF "Qt6_DIR:PATH=$TYRECALC_WINDOWS_QT/lib/cmake/Qt6" "$cache_file"; then
    fresh=(--fresh)
fi

start=$SECONDS
cmake --preset "$preset" "${fresh[@]}" >/dev/null
cmake --build --preset "$preset" -j "$jobs"
echo "windows: $preset built in $((SECONDS - start)) s"
