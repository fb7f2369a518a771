#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 tyrecalc developers
# SPDX-License-Identifier: GPL-3.0-or-later
#
# wine.sh PROGRAM.exe [ARGUMENT...]
#
# Why a script: Wine by itself runs in the user's own prefix, without the
# font the window tests expect and with its dialogs; CTest needs one command.
#
# Runs a Windows program under Wine in tyrecalc's own Wine prefix, made on
# first use: ${TYRECALC_WINEPREFIX:-<cache>/wine} with the cache of qt.sh. CTest
# runs the cross-built tests through it. Wine's own chatter is off, and its
# exit status is the program's.
#
# Windows has Arial and Wine does not: the prefix maps it to Liberation Sans,
# as Windows' font fallback would find a sans-serif face, not a serif one.
set -euo pipefail

cache=${TYRECALC_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/tyrecalc}
export WINEPREFIX=${TYRECALC_WINEPREFIX:-$cache/wine}
export WINEDEBUG=${WINEDEBUG:--all}
# No Mono or Gecko installer dialogs, no menu entries or file associations.
export WINEDLLOVERRIDES=${WINEDLLOVERRIDES:-mscoree,mshtml,winemenubuilder.exe=}
wine=wine
# With no console attached, as under Wine with pipes, Qt writes its messages
# and the test logs to the debugger, where no one reads them.
export QT_FORCE_STDERR_LOGGING=${QT_FORCE_STDERR_LOGGING:-1}
# Wine keeps the host's QT_* variables from Windows programs, as they are
# meant for the host's Qt, and passes each on when given as WINEQT_*: the
# tests' QT_QPA_PLATFORM, QT_SCALE_FACTOR and QT_QPA_FONTDIR are meant for this one.
while IFS='=' read -r name _; do
    export "WINE$name=${!name}"
done < <(env | grep -E '^QT_[A-Z0-9_]*=' || true)

if [ ! -f "$WINEPREFIX/.tyrecalc-ready" ]; then
    mkdir -p "$(dirname "$WINEPREFIX")"
    # One first run at a time; the others wait for it.
    exec 9>"$WINEPREFIX.lock"
    flock 9
    if [ ! -f "$WINEPREFIX/.tyrecalc-ready" ]; then
        "$wine" wineboot --init >/dev/null 2>&1
        "$wine" reg add 'HKCU\Software\Wine\Fonts\Replacements' /v Arial /t REG_SZ /d 'Liberation Sans' /f \
            >/dev/null 2>&1
        wineserver -w
        touch "$WINEPREFIX/.tyrecalc-ready"
    fi
    exec 9>&-
fi

exec "$wine" "$@"
