#!/usr/bin/env bash

# SPDX-FileCopyrightText: 2026 tyrecalc developers
# SPDX-License-Identifier: GPL-3.0-or-later

# Start-up of the calculator against three floors of the same size: the
# six-font floor (a line edit and six labels in the calculator's six fonts),
# the text floor (one label, one line edit) and a bare QWidget. Each launch is
# timed to the first map of its window and to its first painted pixels, both
# from X events (bench/first_paint.cpp); memory is read from /proc once the
# window has painted. Rounds are interleaved, each in an order rotated by one.
#
#   bench/startup.sh [BUILD_DIR] [ROUNDS]    (default build/bench, 30 rounds)
#
# Needs the bench build: cmake --preset bench && cmake --build --preset bench
set -euo pipefail
cd "$(dirname "$0")/.."
source bench/x_server.sh "$@"

build="${1:-build/bench}"
rounds="${2:-30}"
probe="$build/bench/first_paint"
names=(tyrecalc six_font_floor text_floor bare_window)
programs=("$build/src/tyrecalc" "$build/bench/six_font_floor" "$build/bench/text_floor" "$build/bench/bare_window")

bench_need "$probe" "${programs[@]}"

# A freshly linked binary's page-cache pages can count as the process's own
# dirty memory until they are written back.
sync

# One unrecorded launch of each, so that all start from warm file caches.
for program in "${programs[@]}"; do "$probe" "$program" >/dev/null; done

count=${#programs[@]}
for ((round = 0; round < rounds; round++)); do
    for ((k = 0; k < count; k++)); do
        i=$(((round + k) % count))
        printf 'round=%d ' "$round" >>"$work/${names[$i]}.runs"
        "$probe" "${programs[$i]}" >>"$work/${names[$i]}.runs"
    done
done

python3 bench/paired_ratios.py "$work" "${names[@]}" <<'ROWS'
map_ms launch to first map (ms)
paint_ms launch to first painted pixels (ms)
rss_anon_kb anonymous memory, RssAnon (kB)
rss_kb resident set, Rss (kB)
pss_kb proportional set, Pss (kB)
ROWS
