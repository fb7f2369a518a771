#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 tyrecalc developers
# SPDX-License-Identifier: GPL-3.0-or-later
#
# run.sh PROGRAM [ARGS...]
# run.sh --display-opens
#
# Starts the calculator on this session's display: an X display that opens,
# or a Wayland socket that is there. With --display-opens it only tells, by
# its status, whether there is one (0), there is none (1) or it cannot tell
# (3); where there is none, `make run` serves the browser build instead
# (scripts/serve.sh).
set -euo pipefail

if [ $# -lt 1 ]; then
    echo "usage: $0 PROGRAM [ARGS...] | --display-opens" >&2
    exit 2
fi

# A display counts only if a client can open it: a DISPLAY left over from an
# ended session would make the calculator abort at start.
x_display_opens() {
    [ -n "${DISPLAY:-}" ] || return 1
    if ! command -v xdpyinfo >/dev/null; then
        echo "run: cannot tell whether DISPLAY=$DISPLAY opens without xdpyinfo; install x11-utils" >&2
        exit 3
    fi
    timeout 10 xdpyinfo >/dev/null 2>&1
}
wayland_display_there() {
    local socket=${WAYLAND_DISPLAY:-}
    [ -n "$socket" ] || return 1
    [ "${socket#/}" != "$socket" ] || socket=${XDG_RUNTIME_DIR:-/nonexistent}/$socket
    [ -S "$socket" ]
}
if [ "$1" = --display-opens ]; then
    x_display_opens || wayland_display_there
    exit
fi
program=$1
shift
if [ ! -x "$program" ]; then
    echo "run: $program is not there or not executable; build it first (make build)" >&2
    exit 1
fi
if ! x_display_opens && ! wayland_display_there; then
    echo "run: no display opens here; \`make run\` serves the calculator as a web page instead" >&2
    exit 1
fi
exec "$program" "$@"
