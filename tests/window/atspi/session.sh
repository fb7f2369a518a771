#!/usr/bin/env bash

# SPDX-FileCopyrightText: 2026 tyrecalc developers
# SPDX-License-Identifier: GPL-3.0-or-later

# session.sh PROGRAM CLIENT [ARGS...]
#
# Starts PROGRAM as a user's desktop would, but private to this run: on its own
# X server, with its own session bus and accessibility bus, accessibility
# switched on (scripts/session.sh). Then runs CLIENT [ARGS...] against it in
# the same session, with TYRECALC_PID set to the program's process id and
# TYRECALC_SCREEN to the X server's framebuffer (an XWD file, kept current by
# the server). Exits with the client's status, or fails if the program died
# under it; the program is ended by its process id on the way out.
set -euo pipefail

if [ $# -lt 2 ]; then
    echo "usage: $0 PROGRAM CLIENT [ARGS...]" >&2
    exit 2
fi
# This script again, inside the session.
if [ "${TYRECALC_IN_SESSION:-}" != atspi ]; then
    here=$(cd "$(dirname "$0")" && pwd)
    exec "$here/../../../scripts/session.sh" --accessibility --framebuffer -- \
        env TYRECALC_IN_SESSION=atspi bash "$here/session.sh" "$@"
fi
unset TYRECALC_IN_SESSION
program=$1
shift

program_pid=""
cleanup() {
    local status=$?
    if [ -n "$program_pid" ]; then
        kill "$program_pid" 2>/dev/null || true
        wait "$program_pid" 2>/dev/null || true
    fi
    exit "$status"
}
trap cleanup EXIT
trap 'exit 130' INT
trap 'exit 143' TERM

"$program" &
program_pid=$!

export TYRECALC_PID=$program_pid
export TYRECALC_SCREEN=$SESSION_SCREEN
status=0
"$@" || status=$?

if ! kill -0 "$program_pid" 2>/dev/null; then
    program_status=0
    wait "$program_pid" || program_status=$?
    program_pid=""
    echo "session: $program ended during the run (status $program_status)" >&2
    [ "$status" -ne 0 ] || status=1
fi
exit "$status"
