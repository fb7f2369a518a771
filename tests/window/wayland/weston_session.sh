#!/usr/bin/env bash

# SPDX-FileCopyrightText: 2026 tyrecalc developers
# SPDX-License-Identifier: GPL-3.0-or-later

# weston_session.sh PROGRAM [ARGS...]
#
# Starts weston on its headless backend (no input devices, no screen), with a
# runtime folder and socket of its own, runs PROGRAM on it as a Wayland client
# and ends weston again by its process id. Exits with PROGRAM's status.
set -euo pipefail

if [ $# -lt 1 ]; then
    echo "usage: $0 PROGRAM [ARGS...]" >&2
    exit 2
fi
if ! command -v weston >/dev/null; then
    echo "weston_session: weston is not installed (scripts/install-deps.sh check)" >&2
    exit 1
fi

runtime=$(mktemp -d "${TMPDIR:-/tmp}/tyrecalc-wayland.XXXXXX")
weston_pid=""
finish() {
    local status=$?
    if [ -n "$weston_pid" ]; then
        kill -TERM "$weston_pid" 2>/dev/null || true
        wait "$weston_pid" 2>/dev/null || true
    fi
    rm -rf "$runtime"
    exit "$status"
}
trap finish EXIT

export XDG_RUNTIME_DIR=$runtime
socket=tyrecalc-wayland
XDG_RUNTIME_DIR=$runtime weston --backend=headless-backend.so --socket=$socket --width=1024 --height=768 \
    --no-config --idle-time=0 >"$runtime/weston.log" 2>&1 &
weston_pid=$!
deadline=$((SECONDS + 30))
until [ -S "$runtime/$socket" ]; do
    if [ $SECONDS -ge $deadline ] || ! kill -0 "$weston_pid" 2>/dev/null; then
        echo "weston_session: weston did not come up" >&2
        cat "$runtime/weston.log" >&2
        exit 1
    fi
    sleep 0.05
done

unset DISPLAY
export WAYLAND_DISPLAY=$socket QT_QPA_PLATFORM=wayland
"$@"
