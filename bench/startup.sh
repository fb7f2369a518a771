#!/usr/bin/env bash
# Start-up of the calculator against a bare Qt window of the same size, on a
# private X server and session bus. Each run is timed from launch to the first
# map of the program's window and to its first painted pixels, both taken from
# X events (bench/first_paint.cpp); memory is read once the window has painted.
#
#   bench/startup.sh [RUNS]        (default 15 of each, interleaved)
#
# Needs the bench build: cmake --preset bench && cmake --build --preset bench
set -euo pipefail
cd "$(dirname "$0")/.."

runs="${1:-15}"
build="${BUILD_DIR:-build/bench}"
tyrecalc="$build/src/tyrecalc"
bare="$build/bench/bare_window"
probe="$build/bench/first_paint"
for program in "$tyrecalc" "$bare" "$probe"; do
    [ -x "$program" ] || { echo "startup.sh: $program is missing; build the bench preset first" >&2; exit 2; }
done

work="$(mktemp -d)"
xvfb_pid=""
bus_pid=""
cleanup() {
    [ -n "$bus_pid" ] && kill "$bus_pid" 2>/dev/null || true
    [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null || true
    rm -rf "$work"
}
trap cleanup EXIT

# A free display, chosen by the server itself.
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$work/display" 2>"$work/xvfb.log" &
xvfb_pid=$!
deadline=$((SECONDS + 10))
until [ -s "$work/display" ]; do
    [ $SECONDS -lt $deadline ] || { cat "$work/xvfb.log" >&2; echo "startup.sh: Xvfb did not start" >&2; exit 2; }
    sleep 0.05
done
export DISPLAY=":$(head -n 1 "$work/display")"

dbus-daemon --session --fork --nopidfile --print-address=3 --print-pid=4 3>"$work/bus" 4>"$work/bus.pid"
bus_pid="$(head -n 1 "$work/bus.pid")"
DBUS_SESSION_BUS_ADDRESS="$(head -n 1 "$work/bus")"
export DBUS_SESSION_BUS_ADDRESS
export QT_QPA_PLATFORM=xcb

measure() { # name program
    "$probe" "$2" >>"$work/$1.runs"
}

# One unrecorded run of each, so that both start from warm file caches.
"$probe" "$tyrecalc" >/dev/null
"$probe" "$bare" >/dev/null

for ((i = 0; i < runs; i++)); do
    # Alternate which one goes first, so that neither always follows the other.
    if ((i % 2 == 0)); then
        measure tyrecalc "$tyrecalc"
        measure bare "$bare"
    else
        measure bare "$bare"
        measure tyrecalc "$tyrecalc"
    fi
done

python3 - "$work/tyrecalc.runs" "$work/bare.runs" <<'PY'
import statistics
import sys

def load(path):
    runs = []
    with open(path) as f:
        for line in f:
            runs.append({k: float(v) for k, v in (field.split("=") for field in line.split())})
    return runs

tyrecalc, bare = load(sys.argv[1]), load(sys.argv[2])
rows = [("map_ms", "launch to first map (ms)"), ("paint_ms", "launch to first paint (ms)"),
        ("hwm_kb", "peak resident set (kB)"), ("private_kb", "private memory (kB)"),
        ("dirty_kb", "  of it dirty (kB)")]
print(f"{len(tyrecalc)} runs each; medians, and the median of the paired ratios tyrecalc/bare")
print(f"{'':28} {'tyrecalc':>10} {'bare':>10} {'ratio':>7}")
for key, title in rows:
    t = statistics.median(r[key] for r in tyrecalc)
    b = statistics.median(r[key] for r in bare)
    ratio = statistics.median(x[key] / y[key] for x, y in zip(tyrecalc, bare))
    print(f"{title:28} {t:10.1f} {b:10.1f} {ratio:7.3f}")
PY
