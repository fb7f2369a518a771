#!/usr/bin/env bash

# SPDX-FileCopyrightText: 2026 tyrecalc developers
# SPDX-License-Identifier: GPL-3.0-or-later

# session.sh PROGRAM CLIENT [ARGS...]
#
# Starts PROGRAM as a user's desktop would, but private to this run: on its own
# X server (Xvfb), with its own session bus and accessibility bus, accessibility
# switched on. Then runs CLIENT [ARGS...] against it with the same DISPLAY and
# DBUS_SESSION_BUS_ADDRESS, and with TYRECALC_PID set to the program's process
# id and TYRECALC_SCREEN to the X server's framebuffer (an XWD file, kept
# current by the server). Exits with the client's status, or fails if the
# program died under it.
#
# Every process started here is ended by its own id on the way out; the helpers
# that the buses start for themselves end with the bus that started them.
set -euo pipefail

if [ $# -lt 2 ]; then
    echo "usage: $0 PROGRAM CLIENT [ARGS...]" >&2
    exit 2
fi
program=$1
shift

# Slow machines and sanitized builds take a while to come up.
startup_seconds=${SESSION_STARTUP_SECONDS:-30}

work=$(mktemp -d "${TMPDIR:-/tmp}/tyrecalc-session.XXXXXX")
pids=()
cleanup() {
    local status=$?
    local i
    for ((i = ${#pids[@]} - 1; i >= 0; i--)); do
        kill "${pids[i]}" 2>/dev/null || true
    done
    for ((i = ${#pids[@]} - 1; i >= 0; i--)); do
        wait "${pids[i]}" 2>/dev/null || true
    done
    rm -rf "$work"
    exit "$status"
}
trap cleanup EXIT
trap 'exit 130' INT
trap 'exit 143' TERM

# Waits until FILE has a first line, while PID is alive, for the start-up time.
first_line() {
    local file=$1 pid=$2 what=$3 line=""
    local deadline=$((SECONDS + startup_seconds))
    while [ $SECONDS -lt $deadline ]; do
        if [ -s "$file" ]; then
            IFS= read -r line <"$file" || true
            if [ -n "$line" ]; then
                printf '%s\n' "$line"
                return 0
            fi
        fi
        if ! kill -0 "$pid" 2>/dev/null; then
            echo "session: $what exited before it was ready" >&2
            return 1
        fi
        sleep 0.05
    done
    echo "session: $what not ready after ${startup_seconds}s" >&2
    return 1
}

# The X server picks a free display itself and writes its number when it takes
# connections.
Xvfb -displayfd 3 -screen 0 1024x768x24 -fbdir "$work" -nolisten tcp -noreset \
    3>"$work/display" >"$work/xvfb.log" 2>&1 &
pids+=($!)
display=$(first_line "$work/display" "${pids[-1]}" Xvfb) || { cat "$work/xvfb.log" >&2; exit 1; }
export DISPLAY=":$display"

# A session bus of our own: Qt reaches the accessibility bus through it.
dbus-daemon --session --nofork --nopidfile --address="unix:dir=$work" --print-address=3 \
    3>"$work/bus" >"$work/dbus.log" 2>&1 &
pids+=($!)
DBUS_SESSION_BUS_ADDRESS=$(first_line "$work/bus" "${pids[-1]}" dbus-daemon) || { cat "$work/dbus.log" >&2; exit 1; }
export DBUS_SESSION_BUS_ADDRESS

# Qt never starts the accessibility bus itself; a desktop session does.
/usr/libexec/at-spi-bus-launcher --launch-immediately --a11y=1 >"$work/at-spi.log" 2>&1 &
pids+=($!)
deadline=$((SECONDS + startup_seconds))
until dbus-send --session --print-reply --dest=org.a11y.Bus /org/a11y/bus org.a11y.Bus.GetAddress \
    >/dev/null 2>&1; do
    if [ $SECONDS -ge $deadline ] || ! kill -0 "${pids[-1]}" 2>/dev/null; then
        echo "session: the accessibility bus did not come up" >&2
        cat "$work/at-spi.log" >&2
        exit 1
    fi
    sleep 0.05
done

export XDG_RUNTIME_DIR="$work"
export QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1
export QT_QPA_PLATFORM=xcb
"$program" &
program_pid=$!
pids+=("$program_pid")

export TYRECALC_PID=$program_pid
export TYRECALC_SCREEN="$work/Xvfb_screen0"
status=0
"$@" || status=$?

if ! kill -0 "$program_pid" 2>/dev/null; then
    program_status=0
    wait "$program_pid" || program_status=$?
    echo "session: $program ended during the run (status $program_status)" >&2
    [ "$status" -ne 0 ] || status=1
fi
exit "$status"
