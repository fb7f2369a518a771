# SPDX-FileCopyrightText: 2026 tyrecalc developers
# SPDX-License-Identifier: GPL-3.0-or-later

# Sourced by the benchmark scripts: a private Xvfb and session bus for this
# run, both ended when the script exits. Sets DISPLAY, DBUS_SESSION_BUS_ADDRESS
# QT_QPA_PLATFORM and XDG_RUNTIME_DIR, and leaves a scratch directory in $work.
work="$(mktemp -d)"
# A desktop session's runtime folder, private to its user, as Qt expects one.
mkdir -m 700 "$work/runtime"
export XDG_RUNTIME_DIR="$work/runtime"
xvfb_pid=""
bus_pid=""
bench_cleanup() {
    [ -n "$bus_pid" ] && kill "$bus_pid" 2>/dev/null || true
    [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null || true
    rm -rf "$work"
}
trap bench_cleanup EXIT

# A free display, chosen by the server itself. -noreset: between two launches
# no client is connected, and a server that resets then refuses connections.
Xvfb -displayfd 3 -screen 0 "${BENCH_SCREEN:-1920x1080x24}" -nolisten tcp -noreset 3>"$work/display" 2>"$work/xvfb.log" &
xvfb_pid=$!
deadline=$((SECONDS + 10))
until [ -s "$work/display" ]; do
    [ $SECONDS -lt $deadline ] || { cat "$work/xvfb.log" >&2; echo "Xvfb did not start" >&2; exit 2; }
    sleep 0.05
done
export DISPLAY=":$(head -n 1 "$work/display")"

dbus-daemon --session --fork --nopidfile --print-address=3 --print-pid=4 3>"$work/bus" 4>"$work/bus.pid"
bus_pid="$(head -n 1 "$work/bus.pid")"
DBUS_SESSION_BUS_ADDRESS="$(head -n 1 "$work/bus")"
export DBUS_SESSION_BUS_ADDRESS
export QT_QPA_PLATFORM=xcb

# Fails with a hint when a benchmark program is missing from the build.
bench_need() {
    for program in "$@"; do
        [ -x "$program" ] || { echo "$program is missing; build the bench preset first" >&2; exit 2; }
    done
}
