#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 tyrecalc developers
# SPDX-License-Identifier: GPL-3.0-or-later
#
# build.sh [PRESET]
#
# Builds the calculator for the browser in the CMake preset's folder (web:
# build/web, which writes the site to build/web/site; web-check: the core's
# test suites), against the Qt for WebAssembly that qt.sh builds once and
# caches. A line per stage, with how long it took.
set -euo pipefail
cd "$(dirname "$0")/../../.."

preset=${1:-web}
jobs=${JOBS:-$(nproc)}
[ "$jobs" -le 8 ] || jobs=8
source platform/web/scripts/emsdk.sh

start=$SECONDS
echo "web: Qt for WebAssembly (built once, then kept in the cache)"
TYRECALC_WEB_QT=$(platform/web/scripts/qt.sh)
export TYRECALC_WEB_QT
echo "web: Qt ready in $((SECONDS - start)) s: $TYRECALC_WEB_QT"

# A folder configured against another Qt (an older cache key) would keep that
# Qt's packages in its cache: it is configured afresh.
fresh=()
cache_file=build/$preset/CMakeCache.txt
if [ -f "$cache_file" ] && ! grep -qxF "Qt6_DIR:PATH=$TYRECALC_WEB_QT/lib/cmake/Qt6" "$cache_file"; then
    fresh=(--fresh)
fi

start=$SECONDS
echo "web: configuring $preset"
cmake --preset "$preset" "${fresh[@]}" >/dev/null
echo "web: building $preset"
cmake --build --preset "$preset" -j "$jobs"
echo "web: $preset built in $((SECONDS - start)) s"
