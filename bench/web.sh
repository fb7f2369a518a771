#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 tyrecalc developers
# SPDX-License-Identifier: GPL-3.0-or-later
#
# web.sh [ROUNDS]
#
# The page against its floor, web_floor (the calculator's 58 controls as plain
# Qt widgets), both built with the same Qt for WebAssembly in one preset
# (web-bench): the gzipped .wasm + .js that a visitor downloads, and the first
# paint in headless chromium, ROUNDS (default 30) paired rounds of a fresh
# load each. Prints the sizes and their ratio, then the medians and the
# median [quartiles] of the paired first-paint ratios.
set -euo pipefail
cd "$(dirname "$0")/.."
rounds=${1:-30}

scripts/install-deps.sh web bench >/dev/null
platform/web/scripts/build.sh web-bench
app=build/web-bench/site
floor=build/web-bench/bench/site

gz_size() {
    cat "$1/$2.wasm.gz" "$1/$2.js.gz" | wc -c
}
app_bytes=$(gz_size "$app" tyrecalc)
floor_bytes=$(gz_size "$floor" web_floor)
echo
echo "gzipped .wasm + .js: tyrecalc $app_bytes bytes, web_floor $floor_bytes bytes," \
    "ratio $(python3 -c "print(f'{$app_bytes / $floor_bytes:.3f}')")"

runs=$(mktemp -d)
trap 'rm -rf "$runs"' EXIT
echo "first paint, $rounds rounds in headless chromium (ms from navigation to the first WebGL draw)"
node bench/web_paint.js "$rounds" "$app" "$floor" | awk -v dir="$runs" '
    { print "round=" NR, "paint=" $1 > (dir "/tyrecalc.runs"); print "round=" NR, "paint=" $2 > (dir "/web_floor.runs") }'
echo "paint first paint (ms)" | python3 bench/paired_ratios.py "$runs" tyrecalc web_floor
