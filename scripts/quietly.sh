#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 tyrecalc developers
# SPDX-License-Identifier: GPL-3.0-or-later
#
# quietly.sh LOG STAGE COMMAND [ARGS...]
#
# One stage of `make run`: shows STAGE on a line of its own and runs COMMAND
# with all that it prints added to LOG. Where the command fails, one more
# line names LOG, and the script ends with the command's status.
set -euo pipefail

if [ $# -lt 3 ]; then
    echo "usage: $0 LOG STAGE COMMAND [ARGS...]" >&2
    exit 2
fi
log=$1
stage=$2
shift 2
mkdir -p -- "$(dirname -- "$log")"
printf '%s\n' "$stage"
printf '\n== %s, %s: %s\n' "$(date '+%F %T')" "$stage" "$*" >>"$log"
status=0
"$@" >>"$log" 2>&1 || status=$?
if [ "$status" -ne 0 ]; then
    echo "That failed (status $status); what it printed is in $log" >&2
    exit "$status"
fi
