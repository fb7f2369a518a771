#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 tyrecalc developers
# SPDX-License-Identifier: GPL-3.0-or-later
#
# typical_use.sh TYRECALC.EXE
#
# The Windows program under Wine, worked as a user works it: on the X display
# in DISPLAY, through the window system's own keyboard and mouse (XTEST), the
# typical use is typed in, computed, both rows marked and compared, then
# switched to inches; each result is read back as the user would take it,
# through its Copy menu item and the clipboard, which Wine hands to X.
set -euo pipefail

exe=${1:?usage: typical_use.sh TYRECALC.EXE}
here=$(cd "$(dirname "$0")" && pwd)
wine=$here/../scripts/wine.sh
[ -n "${DISPLAY:-}" ] || { echo "typical_use: no DISPLAY" >&2; exit 2; }

work=$(mktemp -d "${TMPDIR:-/tmp}/tyrecalc-wine-use.XXXXXX")
program=""
cleanup() {
    local status=$?
    if [ -n "$program" ]; then
        kill "$program" 2>/dev/null || true
        wait "$program" 2>/dev/null || true
    fi
    rm -rf "$work"
    exit "$status"
}
trap cleanup EXIT

fail() {
    echo "typical_use: $*" >&2
    [ ! -s "$work/program.log" ] || sed 's/^/  program: /' "$work/program.log" >&2
    exit 1
}

# Started as from Windows' desktop: no Qt settings meant for the host's Qt,
# such as the X server's QT_QPA_PLATFORM=xcb.
while IFS='=' read -r name _; do
    unset "$name"
done < <(env | grep -E '^QT_[A-Z0-9_]*=' || true)
"$wine" "$exe" >"$work/program.log" 2>&1 &
program=$!

# The window's title holds the form's caption.
window=$(timeout 90 xdotool search --sync --onlyvisible --name QUELLMARSH | head -n 1) ||
    fail "no window within 90 s"
# There is no window manager to hand out the focus.
xdotool windowfocus --sync "$window"
sleep 1

# Where the window's inside starts on the screen: Wine puts the client area
# at the X window's origin when no window manager frames it.
eval "$(xdotool getwindowgeometry --shell "$window")"
origin_x=$X
origin_y=$Y

keys() { xdotool key --delay 60 "$@"; }
tabs() { for ((i = 0; i < $1; i++)); do keys Tab; done; }
backtabs() { for ((i = 0; i < $1; i++)); do keys shift+Tab; done; }
type_text() { xdotool type --delay 60 "$1"; }

# The focus starts on "compute diam"; the fields follow the buttons and the
# toggles of rows 1 to 4 in the tab order.
tabs 7
type_text 205
tabs 1
type_text 65
tabs 1
type_text 15
tabs 4 # past rows 3 and 5, to row 2's width
type_text 195
tabs 1
type_text 65
tabs 1
type_text 15
tabs 7 # round to "compute diam"
keys space
tabs 3 # row 1's toggle
keys space
tabs 2 # row 2's toggle
keys space
backtabs 4 # "compare"
keys space
sleep 1

# A label's shown number, through a right-click, the menu's first item and the
# clipboard. A marker goes on the clipboard first, so a copy that never comes
# is seen as such.
copied() {
    local x=$1 y=$2 marker="not copied"
    printf '%s' "$marker" | xclip -selection clipboard -in
    xdotool mousemove --sync $((origin_x + x)) $((origin_y + y)) click 3
    sleep 0.5
    keys Down Return
    local text=$marker
    for _ in $(seq 50); do
        text=$(xclip -selection clipboard -out 2>/dev/null || true)
        [ "$text" = "$marker" ] || break
        sleep 0.1
    done
    printf '%s' "$text"
}

# Each result label's middle, in the window's pixels at 100 % scaling.
check() {
    local unit=$1 row1=$2 row2=$3 left=$4 right=$5 lift=$6 failed=0
    local name x y expected got
    while read -r name x y expected; do
        got=$(copied "$x" "$y")
        if [ "$got" = "$expected" ]; then
            echo "typical_use: $unit $name $got"
        else
            echo "typical_use: $unit $name shows '$got', expected '$expected'" >&2
            failed=1
        fi
    done <<ROWS
row-1-diameter 360 108 $row1
row-2-diameter 360 156 $row2
row-2-percent-of-row-1 352 436 $left
row-1-percent-of-row-2 472 436 $right
axle-lift 408 484 $lift
ROWS
    [ "$failed" -eq 0 ] || fail "$unit results differ"
}

check cm 64.75 63.45 98 102 0.65

# "compare" has the focus; "set imperial" is four back in the tab order.
xdotool windowfocus --sync "$window"
backtabs 4
keys space
sleep 1
check in 25.49 24.98 98 102 0.25
