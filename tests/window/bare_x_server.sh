#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 tyrecalc developers
# SPDX-License-Identifier: GPL-3.0-or-later
#
# bare_x_server.sh COMMAND [ARGS...]
#
# Runs COMMAND on an X server of its own with no window manager, as `make run`
# serves the window when there is no desktop: nothing but the program itself
# hands out the keyboard focus. Exits with COMMAND's status; the server is ended
# by its process id on the way out.
set -euo pipefail

if [ $# -lt 1 ]; then
    echo "usage: $0 COMMAND [ARGS...]" >&2
    exit 2
fi

work=$(mktemp -d "${TMPDIR:-/tmp}/tyrecalc-bare-x.XXXXXX")
server=""
cleanup() {
    local status=$?
    if [ -n "$server" ]; then
        kill "$server" 2>/dev/null || true
        wait "$server" 2>/dev/null || true
    fi
    rm -rf "$work"
    exit "$status"
}
trap cleanup EXIT
trap 'exit 130' INT
trap 'exit 143' TERM

# The server picks a free display itself and writes its number once it takes
# connections.
Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp -noreset 3>"$work/display" >"$work/xvfb.log" 2>&1 &
server=$!
display=""
for _ in $(seq 600); do
    if [ -s "$work/display" ]; then
        IFS= read -r display <"$work/display" || true
        [ -z "$display" ] || break
    fi
    if ! kill -0 "$server" 2>/dev/null; then
        cat "$work/xvfb.log" >&2
        echo "bare_x_server: Xvfb exited before it took connections" >&2
        exit 1
    fi
    sleep 0.05
done
if [ -z "$display" ]; then
    echo "bare_x_server: Xvfb took no connections within 30 s" >&2
    exit 1
fi

DISPLAY=":$display" QT_QPA_PLATFORM=xcb "$@"
