#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 tyrecalc developers
# SPDX-License-Identifier: GPL-3.0-or-later
#
# session.sh [--screen WxHxD] [--framebuffer] [--bus | --accessibility] [--] COMMAND [ARGS...]
# session.sh --wayland [--bus] [--] COMMAND [ARGS...]
#
# Runs COMMAND in a display session of its own, as a desktop gives one but
# private to this run, and ends the session with it. Exits with COMMAND's
# status. Every test and benchmark that needs a display, a bus or a compositor
# starts it here.
#
#   (X, the default)  Debian's xvfb-run: an Xvfb on a free display, 1024x768x24
#                     or --screen, taking no TCP and never resetting (between
#                     two clients none is connected, and a server that resets
#                     then refuses connections). No window manager: nothing
#                     but the program hands out the keyboard focus.
#   --framebuffer     the X server keeps its screen as an XWD file, named in
#                     SESSION_SCREEN.
#   --bus             a session bus of its own, from dbus-run-session.
#   --accessibility   that bus, and the accessibility bus on it, started and
#                     switched on as a desktop session does (Qt never starts
#                     it itself); Qt's accessibility is on.
#   --wayland         weston's headless backend instead of X (no input devices,
#                     no screen). Debian 12's weston cannot run a client and
#                     end with it, so it is started and ended here.
#
# COMMAND gets a runtime folder of its own (XDG_RUNTIME_DIR), DISPLAY or
# WAYLAND_DISPLAY (never both), the Qt platform to match in QT_QPA_PLATFORM,
# and DBUS_SESSION_BUS_ADDRESS with --bus. What the servers, the buses and the
# services they start print goes to a log (GLib's messages go to standard
# output), shown only when the session fails to start.
#
# A tool the session needs that is not installed ends it with status 77
# before COMMAND runs: CTest counts that as a skipped test (SKIP_RETURN_CODE).
# A TERM or INT to this script ends COMMAND, and the session then ends as after
# any other end of COMMAND.
set -euo pipefail

usage() {
    echo "usage: $0 [--screen WxHxD] [--framebuffer] [--bus | --accessibility] [--wayland] [--] COMMAND [ARGS...]" >&2
    exit 2
}

screen=1024x768x24
framebuffer=0
bus=0
accessibility=0
wayland=0
while [ $# -gt 0 ]; do
    case $1 in
    --screen)
        [ $# -ge 2 ] || usage
        screen=$2
        shift 2
        ;;
    --framebuffer) framebuffer=1 && shift ;;
    --bus) bus=1 && shift ;;
    --accessibility) bus=1 accessibility=1 && shift ;;
    --wayland) wayland=1 && shift ;;
    --) shift && break ;;
    -*) usage ;;
    *) break ;;
    esac
done
[ $# -ge 1 ] || usage
if [ "$wayland" = 1 ] && { [ "$framebuffer" = 1 ] || [ "$accessibility" = 1 ]; }; then
    echo "session: --framebuffer and --accessibility are for X sessions" >&2
    exit 2
fi

skip() {
    echo "session: $1 is not installed (scripts/install-deps.sh check); not run" >&2
    exit 77
}
need() {
    local tool
    for tool in "$@"; do
        command -v "$tool" >/dev/null || skip "$tool"
    done
}
launcher=/usr/libexec/at-spi-bus-launcher
if [ "$wayland" = 1 ]; then
    need weston
else
    # xvfb-run writes the server's cookie with xauth.
    need xvfb-run Xvfb xauth
fi
[ "$bus" = 0 ] || need dbus-run-session
if [ "$accessibility" = 1 ]; then
    need dbus-send
    [ -x "$launcher" ] || skip "$launcher (at-spi2-core)"
fi

# Made private to this user by mktemp, as Qt and weston expect of a runtime
# folder; the servers' sockets and logs go here too.
runtime=$(mktemp -d "${TMPDIR:-/tmp}/tyrecalc-session.XXXXXX")
log=$runtime/session.log
weston_pid=""
session_pid=""
stopped=""
cleanup() {
    local status=$?
    if [ -n "$weston_pid" ]; then
        kill -TERM "$weston_pid" 2>/dev/null || true
        wait "$weston_pid" 2>/dev/null || true
    fi
    rm -rf "$runtime"
    exit "$status"
}
trap cleanup EXIT

export XDG_RUNTIME_DIR=$runtime
# The innermost step: notes COMMAND's process id, so that a signal can end it,
# gives it back the caller's standard output and error, and becomes COMMAND.
# They travel as descriptors 7 and 8: Debian 13's xvfb-run uses 3 for its own
# messages and closes it for the command it runs.
chain=(bash -c 'echo $$ >"$0" && exec 1>&8 2>&7 7>&- 8>&- && exec "$@"' "$runtime/command.pid" "$@")

if [ "$accessibility" = 1 ]; then
    # Asking for the accessibility bus's address starts it (D-Bus activation,
    # from at-spi2-core's service file); IsEnabled is what a desktop's
    # accessibility switch sets.
    wait_ms=$((${SESSION_STARTUP_SECONDS:-30} * 1000))
    chain=(bash -c '
        dbus-send --session --print-reply --reply-timeout="$0" --dest=org.a11y.Bus /org/a11y/bus \
            org.a11y.Bus.GetAddress >/dev/null || { echo "session: the accessibility bus did not come up" >&7; exit 1; }
        dbus-send --session --print-reply --dest=org.a11y.Bus /org/a11y/bus org.freedesktop.DBus.Properties.Set \
            string:org.a11y.Status string:IsEnabled variant:boolean:true >/dev/null
        exec "$@"' "$wait_ms" "${chain[@]}")
    export QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1
fi
if [ "$bus" = 1 ]; then
    chain=(dbus-run-session -- "${chain[@]}")
fi

if [ "$wayland" = 1 ]; then
    socket="wayland-tyrecalc"
    weston --backend=headless-backend.so --socket="$socket" --width=1024 --height=768 \
        --no-config --idle-time=0 >>"$log" 2>&1 &
    weston_pid=$!
    deadline=$((SECONDS + ${SESSION_STARTUP_SECONDS:-30}))
    until [ -S "$runtime/$socket" ]; do
        if [ $SECONDS -ge $deadline ] || ! kill -0 "$weston_pid" 2>/dev/null; then
            echo "session: weston did not come up" >&2
            cat "$log" >&2
            exit 1
        fi
        sleep 0.05
    done
    unset DISPLAY
    export WAYLAND_DISPLAY=$socket QT_QPA_PLATFORM=wayland
else
    server_args="-screen 0 $screen -noreset"
    if [ "$framebuffer" = 1 ]; then
        server_args+=" -fbdir $runtime"
        export SESSION_SCREEN=$runtime/Xvfb_screen0
    fi
    unset WAYLAND_DISPLAY
    export QT_QPA_PLATFORM=xcb
    chain=(xvfb-run --auto-servernum --error-file="$log" --server-args="$server_args" "${chain[@]}")
fi

stop() {
    stopped=$1
    local pid=""
    [ ! -s "$runtime/command.pid" ] || pid=$(cat "$runtime/command.pid")
    kill -s "$1" "${pid:-$session_pid}" 2>/dev/null || true
}
trap 'stop TERM' TERM
trap 'stop INT' INT

"${chain[@]}" 7>&2 8>&1 >>"$log" 2>&1 &
session_pid=$!
status=0
while :; do
    status=0
    wait "$session_pid" || status=$?
    # A trapped signal ends the wait early; the session is still there.
    kill -0 "$session_pid" 2>/dev/null || break
done
if [ "$status" -ne 0 ] && [ ! -s "$runtime/command.pid" ]; then
    echo "session: the session did not start" >&2
    cat "$log" >&2
fi
case $stopped in
TERM) exit 143 ;;
INT) exit 130 ;;
esac
exit "$status"
