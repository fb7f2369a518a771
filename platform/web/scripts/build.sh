#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 tyrecalc developers
# SPDX-License-Identifier: GPL-3.0-or-later
#
# build.sh [PRESET]
#
# Builds the browser's page in the CMake preset's folder (web: build/web,
# which writes the site to build/web/site; web-check: the page's core and its
# tests), with Debian's emscripten. A line per stage, with how long it took.
set -euo pipefail
cd "$(dirname "$0")/../../.."

preset=${1:-web}
jobs=${JOBS:-$(nproc)}
start=$SECONDS
echo "web: configuring $preset"
cmake --preset "$preset" >/dev/null
echo "web: building $preset"
cmake --build --preset "$preset" -j "$jobs"
echo "web: $preset built in $((SECONDS - start)) s"
