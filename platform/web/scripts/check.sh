#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 tyrecalc developers
# SPDX-License-Identifier: GPL-3.0-or-later
#
# check.sh
#
# The browser build's tests: the core's suites built for WebAssembly and run
# under node, and its number conversions against the native ones.
set -euo pipefail
cd "$(dirname "$0")/../../.."

jobs=${JOBS:-$(nproc)}
[ "$jobs" -le 8 ] || jobs=8
platform/web/scripts/build.sh web-check
source platform/web/scripts/emsdk.sh
start=$SECONDS
ctest --preset web-check -j "$jobs"
echo "web: tests ran in $((SECONDS - start)) s"
