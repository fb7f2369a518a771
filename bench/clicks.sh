#!/usr/bin/env bash

# SPDX-FileCopyrightText: 2026 tyrecalc developers
# SPDX-License-Identifier: GPL-3.0-or-later

# Click to pixels: the calculator's "compute diam", "compare" and unit button
# against a plain push button that changes a label, both driven through XTEST
# on a private X server (bench/click_paint.cpp). Medians and 90th percentiles
# of the time from the release to the changed labels' pixels.
#
#   bench/clicks.sh [BUILD_DIR] [ROUNDS]    (default build/bench, 60 rounds)
set -euo pipefail
cd "$(dirname "$0")/.."
source bench/x_server.sh "$@"

build="${1:-build/bench}"
rounds="${2:-60}"
harness="$build/bench/click_paint"

bench_need "$harness" "$build/src/tyrecalc" "$build/bench/click_floor"
sync

"$harness" "$rounds" "$build/src/tyrecalc" "$build/bench/click_floor" >"$work/clicks"

python3 - "$work/clicks" <<'PY'
import statistics
import sys

runs = {}
with open(sys.argv[1]) as f:
    for line in f:
        fields = dict(field.split("=", 1) for field in line.split())
        runs.setdefault((fields["program"], fields["click"]), []).append(
            (float(fields["first_ms"]), float(fields["shown_ms"])))


def p90(values):
    return statistics.quantiles(values, n=10, method="inclusive")[8]


missed = sum(1 for clicks in runs.values() for _, shown in clicks if shown < 0)
floor = [shown for _, shown in runs[("floor", "button")]]
print(f"{len(floor) // 3} rounds; release to the changed labels on screen (ms); {missed} clicks never showed")
print(f"{'':24} {'median':>8} {'p90':>8} {'first dmg':>10} {'ratio median':>13} {'ratio p90':>10}")
print(f"{'floor: button + label':24} {statistics.median(floor):8.2f} {p90(floor):8.2f} "
      f"{statistics.median(f for f, _ in runs[('floor', 'button')]):10.2f}")
for click in ("compute", "compare", "unit"):
    shown = [s for _, s in runs[("tyrecalc", click)] if s >= 0]
    first = [f for f, _ in runs[("tyrecalc", click)]]
    print(f"{'tyrecalc: ' + click:24} {statistics.median(shown):8.2f} {p90(shown):8.2f} "
          f"{statistics.median(first):10.2f} {statistics.median(shown) / statistics.median(floor):13.3f} "
          f"{p90(shown) / p90(floor):10.3f}")
PY
