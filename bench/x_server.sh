# SPDX-FileCopyrightText: 2026 tyrecalc developers
# SPDX-License-Identifier: GPL-3.0-or-later

# Sourced by the benchmark scripts first, from the project's root and with the
# script's own arguments: runs the script again inside a private X server and
# session bus (scripts/session.sh), which end when it does. There it leaves a
# scratch directory in $work, removed when the script exits.
if [ "${TYRECALC_IN_SESSION:-}" != bench ]; then
    exec scripts/session.sh --bus --screen "${BENCH_SCREEN:-1920x1080x24}" -- \
        env TYRECALC_IN_SESSION=bench bash "bench/$(basename "$0")" "$@"
fi
unset TYRECALC_IN_SESSION
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

# Fails with a hint when a benchmark program is missing from the build.
bench_need() {
    for program in "$@"; do
        [ -x "$program" ] || { echo "$program is missing; build the bench preset first" >&2; exit 2; }
    done
}
