#!/usr/bin/env bash
# run.sh PROGRAM [ARGS...]
#
# Starts the calculator. On a desktop (DISPLAY or WAYLAND_DISPLAY set) it simply
# runs. On a machine with no display it serves the window with Qt's VNC
# platform plugin instead, on 127.0.0.1 only, port 5900 or TYRECALC_VNC_PORT,
# and says how to connect. Ends with the calculator's own exit status.
set -euo pipefail

if [ $# -lt 1 ]; then
    echo "usage: $0 PROGRAM [ARGS...]" >&2
    exit 2
fi
program=$1
shift
if [ ! -x "$program" ]; then
    echo "run: $program is not there or not executable; build it first (make build)" >&2
    exit 1
fi

if [ -n "${DISPLAY:-}" ] || [ -n "${WAYLAND_DISPLAY:-}" ]; then
    exec "$program" "$@"
fi

port=${TYRECALC_VNC_PORT:-5900}
if ! [[ $port =~ ^[0-9]+$ ]] || [ "$port" -lt 1 ] || [ "$port" -gt 65535 ]; then
    echo "run: TYRECALC_VNC_PORT must be a port number from 1 to 65535, not '$port'" >&2
    exit 2
fi

listeners() {
    ss -Hltn "sport = :$port" | awk '{ print $4 }'
}
if [ -n "$(listeners)" ]; then
    echo "run: something already listens on port $port; choose another, e.g. TYRECALC_VNC_PORT=5901 make run" >&2
    exit 1
fi

work=$(mktemp -d "${TMPDIR:-/tmp}/tyrecalc-run.XXXXXX")
pid=""
cleanup() {
    [ -z "$pid" ] || kill "$pid" 2>/dev/null || true
    rm -rf "$work"
}
trap cleanup EXIT
trap 'exit 130' INT
trap 'exit 143' TERM

# Qt's VNC server binds to every interface and takes no password; the preloaded
# shim keeps it on the loopback address. Built here so it matches this machine.
g++ -std=c++20 -O2 -shared -fPIC -o "$work/libvnc_loopback.so" "$(dirname "$0")/vnc_loopback.cpp" -ldl

# The screen is the window's size: with no window manager the window sits at its
# top-left corner and fills it.
TYRECALC_VNC_LOOPBACK_PORT=$port \
    LD_PRELOAD="$work/libvnc_loopback.so${LD_PRELOAD:+:$LD_PRELOAD}" \
    QT_QPA_PLATFORM="vnc:size=543x556:port=$port" \
    "$program" "$@" &
pid=$!

deadline=$((SECONDS + 30))
addresses=""
while [ -z "$addresses" ]; do
    if ! kill -0 "$pid" 2>/dev/null; then
        status=0
        wait "$pid" || status=$?
        pid=""
        echo "run: the calculator ended before its VNC server was listening (status $status)" >&2
        exit $((status == 0 ? 1 : status))
    fi
    if [ $SECONDS -ge $deadline ]; then
        echo "run: the calculator's VNC server is not listening on port $port after 30 s" >&2
        exit 1
    fi
    sleep 0.1
    addresses=$(listeners)
done

# Never leave a password-less server open to the network.
for address in $addresses; do
    case $address in
    127.0.0.1:* | "[::ffff:127.0.0.1]:"* | "[::1]:"*) ;;
    *)
        echo "run: the VNC server listens on $address, not on the loopback address only; stopping it" >&2
        exit 1
        ;;
    esac
done

cat <<MESSAGE
No display here, so the calculator is served over VNC on 127.0.0.1:$port.
  On this machine:  point a VNC viewer at 127.0.0.1:$port (e.g. vncviewer 127.0.0.1::$port).
  From elsewhere:   ssh -L $port:127.0.0.1:$port $(id -un)@$(hostname -f 2>/dev/null || hostname)
                    then point the viewer there at localhost:$port.
Close the window or press Ctrl+C here to stop.
MESSAGE

status=0
wait "$pid" || status=$?
pid=""
exit "$status"
