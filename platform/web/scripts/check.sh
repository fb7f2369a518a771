#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 tyrecalc developers
# SPDX-License-Identifier: GPL-3.0-or-later
#
# check.sh
#
# The page's own tests: its core built for WebAssembly and driven under node
# through the binding, and the number conversions against the native ones.
set -euo pipefail
cd "$(dirname "$0")/../../.."

jobs=${JOBS:-$(nproc)}
platform/web/scripts/build.sh web-check
start=$SECONDS
ctest --preset web-check -j "$jobs"
echo "web: tests ran in $((SECONDS - start)) s"
