#!/usr/bin/env bash

# SPDX-FileCopyrightText: 2026 tyrecalc developers
# SPDX-License-Identifier: GPL-3.0-or-later

# Long pastes: 1 MB and 10 MB of digits pasted into the calculator's first
# field, and into the text floor's plain line edit for comparison, on a private
# X server (bench/long_text.cpp); 0 MB is the empty field, focused. Time until
# the field shows the paste, the anonymous memory it added, and the CPU taken
# while idle with the field focused: at once, with its cursor blinking, and
# once ten seconds have passed without input and the window has drawn nothing
# for two seconds ("rested at" is when that measurement began, counted from the
# last input; a window that never goes quiet is measured 20 s later).
#
#   bench/long_text.sh [BUILD_DIR] [RUNS] [MEGABYTES...]    (default build/bench, 3 runs, 0 1 10)
set -euo pipefail
cd "$(dirname "$0")/.."
source bench/x_server.sh "$@"

build="${1:-build/bench}"
runs="${2:-3}"
shift $(($# < 2 ? $# : 2))
sizes=("${@:-0}")
[ $# -gt 0 ] || sizes=(0 1 10)
harness="$build/bench/long_text"
owner="$build/bench/clipboard_owner"

bench_need "$harness" "$owner" "$build/src/tyrecalc" "$build/bench/text_floor"
sync

for size in "${sizes[@]}"; do
    for ((run = 0; run < runs; run++)); do
        {
            printf 'program=tyrecalc '
            "$harness" "$size" "$owner" "$build/src/tyrecalc"
            printf 'program=text_floor '
            "$harness" --field 8,46,200,30 "$size" "$owner" "$build/bench/text_floor"
        } >>"$work/runs"
    done
done

python3 - "$work/runs" <<'PY'
import statistics
import sys

runs = {}
with open(sys.argv[1]) as f:
    for line in f:
        fields = dict(field.split("=", 1) for field in line.split())
        runs.setdefault((fields["program"], fields["megabytes"]), []).append(fields)
print("medians of the runs: paste to shown, anonymous memory added, CPU while idle and focused,")
print("at once and after 10 s without input")
print(f"{'program':12} {'MB':>4} {'runs':>5} {'shown (ms)':>11} {'added (MB)':>11} {'idle CPU %':>11} "
      f"{'rested at (s)':>14} {'rested CPU %':>13}")
for (program, size), rows in sorted(runs.items(), key=lambda item: (float(item[0][1]), item[0][0])):
    def median(key):
        return statistics.median(float(r[key]) for r in rows)
    shown = f"{median('shown_ms'):11.0f}" if float(size) > 0 else f"{'-':>11}"
    print(f"{program:12} {size:>4} {len(rows):5} {shown} {median('added_kb') / 1024:11.1f} "
          f"{median('idle_cpu_percent'):11.2f} {median('rested_after_s'):14.1f} {median('rested_cpu_percent'):13.2f}")
PY
