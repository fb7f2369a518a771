#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 tyrecalc developers
# SPDX-License-Identifier: GPL-3.0-or-later
#
# float_chars.sh EMULATOR DUMP.js COUNT
#
# Builds float_chars_dump natively, against the standard library's
# conversions, runs it and the browser build's (DUMP.js, under EMULATOR) on
# the same COUNT values, and fails unless the two outputs are the same bytes.
set -euo pipefail
emulator=$1 dump=$2 count=$3
root=$(cd "$(dirname "$0")/../../.." && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

g++ -std=c++20 -O2 -ffp-contract=off -I"$root/src" -o "$work/native" \
    "$root/platform/web/tests/float_chars_dump.cpp" "$root/src/form/float_chars.cpp"
"$work/native" "$count" >"$work/native.txt"
"$emulator" "$dump" "$count" >"$work/web.txt"
lines=$(wc -l <"$work/native.txt")
if [ "$lines" -lt "$count" ]; then
    echo "float_chars.sh: the native dump wrote $lines lines, fewer than $count" >&2
    exit 1
fi
if ! cmp -s "$work/native.txt" "$work/web.txt"; then
    echo "float_chars.sh: the browser build's conversions differ from the native ones:" >&2
    diff "$work/native.txt" "$work/web.txt" | head -n 20 >&2
    exit 1
fi
echo "float_chars.sh: $count lines the same, byte for byte"
