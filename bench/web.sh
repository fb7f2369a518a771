#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 tyrecalc developers
# SPDX-License-Identifier: GPL-3.0-or-later
#
# web.sh [ROUNDS [VIEW...]]
#
# The page against its floor, in headless chromium: ROUNDS (default 20)
# rounds, each a first visit of both, in a fresh browser and profile, in six
# views and networks (web_paint.js), or only the VIEWs named. The floor is made here from the built
# site: the same page, styles, picture and fonts with no script and no .wasm.
# Both are served on 127.0.0.1 with their .gz copies (web_serve.py). Prints
# the bytes of a first visit against their budgets, the time until the window
# is on screen against the floor's, and when a field takes keys and the
# buttons compute (web_report.py).
set -euo pipefail
cd "$(dirname "$0")/.."
rounds=${1:-20}
shift || true

scripts/install-deps.sh web browser >/dev/null
JOBS=${JOBS:-4} platform/web/scripts/build.sh web
site=build/web/site

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
floor=$work/floor
cp -RL "$site" "$floor"
rm -f "$floor"/core.js* "$floor"/core.wasm* "$floor"/tyrecalc.js* "$floor"/sw.js*
# The page's line that brings its script, and one that preloads the core if
# there is one. Anything else of the script's or the core's is an error here.
module='<script type="module" src="tyrecalc.js"></script>'
grep -v -x -F -e "$module" -e '<link rel="modulepreload" href="core.js">' "$site/index.html" >"$floor/index.html" || true
if ! grep -q -x -F -e "$module" "$site/index.html" ||
    grep -q -i -e '<script' -e 'modulepreload' -e 'core\.' -e 'tyrecalc\.js' "$floor/index.html"; then
    echo "web.sh: the page's script is not where the floor expects it; the floor would not be the page without it" >&2
    exit 1
fi
gzip -9 -n -kf "$floor/index.html"

echo
echo "$rounds rounds in $(/usr/bin/chromium --version 2>/dev/null)"
start=$(date +%s)
node bench/web_paint.js "$rounds" "$site" "$floor" "$work/runs" "$@"
python3 bench/web_report.py "$work/runs" "$site"
echo
echo "run time $(($(date +%s) - start)) s"
