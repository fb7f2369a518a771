#!/usr/bin/env bash

# SPDX-FileCopyrightText: 2026 tyrecalc developers
# SPDX-License-Identifier: GPL-3.0-or-later

# Builds the libFuzzer targets and runs each for a bounded time, starting from a
# copy of its committed seed corpus so that the work tree stays clean. Fails on
# any crash, sanitizer report or disagreement; the finding is kept in
# build/fuzz/findings for replay (./build/fuzz/fuzz/<target> <file>).
set -euo pipefail
cd "$(dirname "$0")/.."

seconds="${FUZZ_SECONDS:-60}"
targets=(fuzz_read_number fuzz_form_events)

cmake --preset fuzz
cmake --build --preset fuzz -j "${JOBS:-8}"

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
findings="build/fuzz/findings"
mkdir -p "$findings"

status=0
for target in "${targets[@]}"; do
    echo "-- $target for ${seconds}s"
    cp -r "fuzz/corpus/$target" "$work/$target"
    if ! "build/fuzz/fuzz/$target" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 \
        -print_final_stats=1 -artifact_prefix="$findings/$target-" "$work/$target" >"$work/$target.log" 2>&1; then
        tail -n 60 "$work/$target.log"
        echo "!! $target found a fault; input saved under $findings" >&2
        status=1
    else
        grep -E '^(Done|stat::number_of_executed_units|stat::peak_rss_mb)' "$work/$target.log" || true
    fi
done
exit "$status"
