#!/usr/bin/env bash

# SPDX-FileCopyrightText: 2026 tyrecalc developers
# SPDX-License-Identifier: GPL-3.0-or-later

# Builds the .deb with `make package`, installs it into a clean Debian 12 root
# made with debootstrap, starts the calculator there offscreen, checks that it
# comes up and stays up, then removes the package again and deletes the root.
#
# Without root rights, debootstrap or a reachable mirror, it falls back to this
# machine: apt-get install ./tyrecalc_*.deb, the same start, apt-get remove.
# TYRECALC_PACKAGE_ROOT=host forces that fallback; =debootstrap forbids it.
set -euo pipefail
cd "$(dirname "$0")/.."

mirror="${DEBIAN_MIRROR:-http://deb.debian.org/debian}"
up_seconds="${TYRECALC_UP_SECONDS:-3}"
mode="${TYRECALC_PACKAGE_ROOT:-auto}"

make package
# The newest, should an older version's package lie beside it.
deb="$(find build/app -maxdepth 1 -name 'tyrecalc_*.deb' -printf '%T@ %p\n' | sort -n | tail -n 1 | cut -d ' ' -f 2-)"
echo "-- built $deb"
dpkg-deb --field "$deb" Package Version Depends

sudo=()
[ "$(id -u)" -eq 0 ] || sudo=(sudo)

# Runs the installed program offscreen through the command given (a chroot or
# nothing) and fails unless it is still running after up_seconds. The process
# is ended by its own id; an exit of its own before that is a failure.
start_and_check() {
    local log
    log="$(mktemp)"
    "$@" /usr/bin/env QT_QPA_PLATFORM=offscreen XDG_RUNTIME_DIR=/tmp/tyrecalc-runtime /usr/bin/tyrecalc >"$log" 2>&1 &
    local pid=$!
    local deadline=$((SECONDS + up_seconds))
    while [ "$SECONDS" -lt "$deadline" ]; do
        if ! kill -0 "$pid" 2>/dev/null; then
            local status=0
            wait "$pid" || status=$?
            cat "$log" >&2
            rm -f "$log"
            echo "!! tyrecalc exited on its own with status $status" >&2
            return 1
        fi
        sleep 0.2
    done
    kill -TERM "$pid"
    local status=0
    wait "$pid" || status=$?
    # What it printed, if anything (Qt warnings such as a missing image plugin).
    sed 's/^/   tyrecalc: /' "$log"
    rm -f "$log"
    # 143 = ended by our SIGTERM, which is what a running program gets.
    if [ "$status" -ne 143 ]; then
        echo "!! tyrecalc ended with status $status instead of by SIGTERM" >&2
        return 1
    fi
    echo "-- tyrecalc started offscreen and was still running after ${up_seconds}s (pid $pid, ended by us)"
}

# Functions called as `f || ...` run without `set -e`, so every step that
# can fail says so itself.
root=""
trap '[ -z "$root" ] || rm -rf "$root" "$root.log"' EXIT

in_debootstrap_root() {
    root="$(mktemp -d /tmp/tyrecalc-root.XXXXXX)"
    echo "-- debootstrap bookworm (minbase) into $root from $mirror"
    local started=$SECONDS
    if ! debootstrap --variant=minbase bookworm "$root" "$mirror" >"$root.log" 2>&1; then
        tail -n 20 "$root.log" >&2
        return 2
    fi
    echo "-- clean root ready in $((SECONDS - started))s"

    local name
    name="$(basename "$deb")"
    cp "$deb" "$root/tmp/" || return 1
    chroot "$root" /usr/bin/env DEBIAN_FRONTEND=noninteractive sh -c \
        "apt-get update -qq && apt-get install -y -qq --no-install-recommends /tmp/$name" >"$root.log" 2>&1 || {
        tail -n 20 "$root.log" >&2
        echo "!! apt-get install of $name into the clean root failed" >&2
        return 1
    }
    chroot "$root" dpkg-query -W -f='-- installed ${Package} ${Version} into the clean root\n' tyrecalc || return 1

    start_and_check chroot "$root" || return 1

    chroot "$root" /usr/bin/env DEBIAN_FRONTEND=noninteractive apt-get remove -y -qq tyrecalc >"$root.log" 2>&1 || {
        tail -n 20 "$root.log" >&2
        echo "!! apt-get remove in the clean root failed" >&2
        return 1
    }
    if [ -e "$root/usr/bin/tyrecalc" ] || [ -e "$root/usr/share/applications/io.github.tyrecalc.tyrecalc.desktop" ]; then
        echo "!! files of the package are left after apt-get remove" >&2
        return 1
    fi
    echo "-- removed again; the clean root is deleted on exit"
}

on_this_machine() {
    if dpkg-query -W -f='${Status}' tyrecalc 2>/dev/null | grep -q 'install ok installed'; then
        echo "!! tyrecalc is already installed here; not touching it" >&2
        return 1
    fi
    echo "-- installing on this machine"
    # On this machine nothing else may go: --no-remove. sudo drops the
    # environment, so the front end setting goes through env.
    "${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install --no-remove -y -qq --no-install-recommends "./$deb" || return 1
    local status=0
    start_and_check || status=$?
    "${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get remove -y -qq tyrecalc || status=1
    if [ -e /usr/bin/tyrecalc ]; then
        echo "!! /usr/bin/tyrecalc left after apt-get remove" >&2
        status=1
    fi
    [ "$status" -ne 0 ] || echo "-- removed again"
    return "$status"
}

if [ "$mode" != host ] && [ "$(id -u)" -eq 0 ] && command -v debootstrap >/dev/null; then
    status=0
    in_debootstrap_root || status=$?
    # 2: the clean root could not be made (no mirror); anything else is final.
    if [ "$status" -ne 2 ]; then
        exit "$status"
    fi
    if [ "$mode" = debootstrap ]; then
        echo "!! debootstrap failed" >&2
        exit 1
    fi
    echo "-- debootstrap failed; trying on this machine instead"
elif [ "$mode" = debootstrap ]; then
    echo "!! a debootstrap root needs root rights and debootstrap" >&2
    exit 1
fi
on_this_machine
