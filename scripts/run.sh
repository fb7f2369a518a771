#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 tyrecalc developers
# SPDX-License-Identifier: GPL-3.0-or-later
#
# run.sh PROGRAM [ARGS...]
#
# Starts the calculator. Where an X display opens (or a Wayland one is there)
# it simply runs on it. Otherwise it starts a private VNC X server (TigerVNC's
# Xvnc) on 127.0.0.1 only, port 5900 or TYRECALC_VNC_PORT, that asks for a
# fresh one-time password, with a small window manager (IceWM) that gives the
# window its title bar, runs the calculator on that display and prints how to
# connect. Closing the window ends the run, with the calculator's own status.
# Ctrl+C, a hangup or a TERM ends the calculator first, then the window
# manager and the server, by process id, and the script then dies of that
# signal; should it be killed outright, they die with it.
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

# A display counts only if a client can open it: a DISPLAY left over from an
# ended session would make the calculator abort at start.
x_display_opens() {
    [ -n "${DISPLAY:-}" ] || return 1
    if ! command -v xdpyinfo >/dev/null; then
        echo "run: cannot tell whether DISPLAY=$DISPLAY opens without xdpyinfo; install x11-utils" >&2
        exit 1
    fi
    timeout 10 xdpyinfo >/dev/null 2>&1
}
wayland_display_there() {
    local socket=${WAYLAND_DISPLAY:-}
    [ -n "$socket" ] || return 1
    [ "${socket#/}" != "$socket" ] || socket=${XDG_RUNTIME_DIR:-/nonexistent}/$socket
    [ -S "$socket" ]
}
if x_display_opens || wayland_display_there; then
    exec "$program" "$@"
fi

# Only a plain decimal in ASCII digits (a range such as 0-9 may take in other
# digits in some locales): no sign, no leading zero, no blanks, at most five
# digits, so that the numeric comparison below cannot overflow.
port=${TYRECALC_VNC_PORT-5900}
if ! [[ $port =~ ^[123456789][0123456789]{0,4}$ ]] || ((port > 65535)); then
    printf 'run: TYRECALC_VNC_PORT must be a port number from 1 to 65535, not %q\n' "$port" >&2
    exit 2
fi

needed=()
command -v Xvnc >/dev/null || needed+=(tigervnc-standalone-server)
command -v vncpasswd >/dev/null || needed+=(tigervnc-tools)
command -v xauth >/dev/null || needed+=(xauth)
command -v ss >/dev/null || needed+=(iproute2)
command -v icewm >/dev/null || needed+=(icewm)
command -v xprop >/dev/null || needed+=(x11-utils)
command -v setpriv >/dev/null && command -v setsid >/dev/null || needed+=(util-linux)
if [ ${#needed[@]} -gt 0 ]; then
    echo "run: no display here, and serving one over VNC needs: ${needed[*]} (scripts/install-deps.sh run)" >&2
    exit 1
fi

if [ -n "$(ss -Hltn "sport = :$port")" ]; then
    echo "run: port $port is already in use; choose another, e.g. TYRECALC_VNC_PORT=5901 make run" >&2
    exit 1
fi

work=""
xvnc=""
wm=""
calculator=""

# True while PID is a child of this script that has not ended. Bash reaps
# ended children by itself, so their ids may already name other processes;
# those have another parent and are never signalled here.
running() {
    local stat fields
    { read -r stat <"/proc/$1/stat"; } 2>/dev/null || return 1
    read -r -a fields <<<"${stat##*) }"
    [ "${fields[0]}" != Z ] && [ "${fields[1]}" = $$ ]
}
stop() {
    local pid=$1 i
    running "$pid" || return 0
    kill -TERM "$pid" 2>/dev/null || true
    for ((i = 0; i < 50; i++)); do
        running "$pid" || break
        sleep 0.1
    done
    ! running "$pid" || kill -KILL "$pid" 2>/dev/null || true
    wait "$pid" 2>/dev/null || true
}
cleanup() {
    [ -z "$calculator" ] || stop "$calculator"
    [ -z "$wm" ] || stop "$wm"
    [ -z "$xvnc" ] || stop "$xvnc"
    [ -z "$work" ] || rm -rf "$work"
}
# On a signal, everything is ended first, then the script dies of that same
# signal, so that its caller (make, a shell loop) sees an interrupted run.
die_of() {
    cleanup
    trap - EXIT "$1"
    kill -"$1" $$
}
trap cleanup EXIT
trap 'die_of HUP' HUP
trap 'die_of INT' INT
trap 'die_of TERM' TERM
umask 077
fail() {
    echo "run: $*" >&2
    exit 1
}
work=$(mktemp -d "${TMPDIR:-/tmp}/tyrecalc-run.XXXXXX" 2>/dev/null) ||
    fail "cannot make a work folder in ${TMPDIR:-/tmp}; point TMPDIR to a writable folder"

# A kill -9 runs no trap. Then the guard, which reads a pipe that only this
# script holds open, sees the pipe end and removes the work folder with its
# password file; each process started below has the parent-death signal.
# The guard ignores the terminal's signals so that it outlasts the script.
exec {guard}> >(
    trap '' HUP INT TERM
    while read -r _; do :; done
    rm -rf -- "$work"
)

# start COMMAND...: runs COMMAND in a session of its own, so that a Ctrl+C in
# the terminal reaches this script alone and the calculator ends before its
# server, and with SIGKILL as its parent-death signal. A child whose parent
# died before the signal was set finds another parent and does not start.
start() {
    setsid setpriv --pdeathsig KILL -- \
        /bin/sh -c '[ "$PPID" = "$1" ] || exit 1; shift; exec "$@"' sh $$ "$@" {guard}>&- &
}
# reason LOG: an X program's reason for giving up, on one line: the line
# after "Fatal server error", or else the last line it wrote. Its log may run
# to many thousands of lines.
reason() {
    local why
    why=$(sed -n '/Fatal server error/{n;s/(EE)//g;p;q;}' "$1" 2>/dev/null)
    [ -n "${why//[[:space:]]/}" ] || why=$(grep -v '^[[:space:]]*$' "$1" 2>/dev/null | tail -n 1)
    why=$(tr -s '[:space:][:cntrl:]' ' ' <<<"$why")
    why=${why# }
    why=${why% }
    printf '%s' "${why:0:200}"
}

# The VNC password (DES keys make it at most 8 characters) and the X cookie
# go to their tools on standard input, never on a command line that any local
# user could read.
password=$(head -c 48 /dev/urandom | base64 -w 0 | tr -dc 'A-Za-z0-9')
password=${password:0:8}
[ ${#password} -eq 8 ] || fail "could not make a password from /dev/urandom"
printf '%s\n' "$password" | vncpasswd -f >"$work/passwd" || fail "vncpasswd could not write the password file"
cookie=$(od -An -N16 -tx1 /dev/urandom | tr -d ' \n')
[ ${#cookie} -eq 32 ] || fail "could not make an X cookie from /dev/urandom"
# The server takes every cookie in its file whatever display it names; the
# calculator looks for the one of its display, added once that is known.
: >"$work/Xauthority"
echo "add :0 MIT-MAGIC-COOKIE-1 $cookie" | xauth -q -f "$work/Xauthority" source - ||
    fail "xauth could not write the X authority file"

# The window manager's frame, set in its configuration below: a border on
# each side and a title bar above the window.
frame_border=5
title_height=19
mkdir "$work/icewm"
# Title bar buttons are the theme's (close, maximise, minimise, roll-up,
# hide); IceWM itself leaves out those a window's hints rule out. On the
# left, the system menu, drawn as the window's icon. No task bar, and one
# workspace, so that no key in the viewer takes the window out of sight.
cat >"$work/icewm/preferences" <<'PREFERENCES'
ShowTaskBar=0
WorkspaceNames=" 1 "
TitleButtonsLeft="s"
PREFERENCES
# These win over the theme's own values: the frame must be the size that the
# screen is made for, and the caption must fit the title bar whole.
cat >"$work/icewm/prefoverride" <<PREFOVERRIDE
BorderSizeX=$frame_border
BorderSizeY=$frame_border
DlgBorderSizeX=$frame_border
DlgBorderSizeY=$frame_border
TitleBarHeight=$title_height
TitleFontNameXft="DejaVu Sans:bold:size=9"
TitleButtonsLeft="s"
PREFOVERRIDE

# The server picks a free display itself and writes its number once it takes
# connections. The screen is the framed window's size, so that the window,
# centred, fills it. It listens on the Linux abstract socket only, leaving
# /tmp alone (it may be read-only). Its blacklist is off: every local
# connection comes from 127.0.0.1, so another user's wrong guesses would lock
# the owner out, and the one-time password (62^8 choices) is beyond guessing
# over the wire.
start Xvnc -displayfd 3 -geometry "$((543 + 2 * frame_border))x$((556 + 2 * frame_border + title_height))" -depth 24 \
    -interface 127.0.0.1 -rfbport "$port" -SecurityTypes VncAuth -PasswordFile "$work/passwd" \
    -UseBlacklist=0 -auth "$work/Xauthority" -nolisten tcp -nolisten unix \
    3>"$work/display" </dev/null >"$work/xvnc.log" 2>&1
xvnc=$!

display=""
deadline=$((SECONDS + 30))
until [[ $display =~ ^[0-9]+$ ]]; do
    if ! running "$xvnc"; then
        # Another program may have taken the port since the check above.
        ! grep -q 'Address already in use' "$work/xvnc.log" ||
            fail "port $port is already in use; choose another, e.g. TYRECALC_VNC_PORT=5901 make run"
        fail "the VNC server did not start on port $port: $(reason "$work/xvnc.log")"
    fi
    [ $SECONDS -lt $deadline ] || fail "the VNC server did not start within 30 s"
    sleep 0.05
    [ ! -s "$work/display" ] || IFS= read -r display <"$work/display" || true
done

# Before anything is announced: whatever listens on the port must be this
# server, and this server must listen on 127.0.0.1:port and nowhere else.
# Anything else (another program that took the port after the check above,
# a server that bound more than asked) stops the run.
# A socket whose owner ss cannot show (another user's) counts as foreign.
sockets=$(ss -Hltnp "sport = :$port")
[ -n "$sockets" ] || fail "the VNC server does not listen on port $port; stopping"
while IFS= read -r socket; do
    owners=$(grep -oE 'pid=[0-9]+' <<<"$socket" | sort -u | tr '\n' ' ' || true)
    owners=${owners% }
    [ "$owners" = "pid=$xvnc" ] ||
        fail "port $port is held by another program (${owners:-owner unknown}), not by this run's VNC server; stopping"
done <<<"$sockets"
bound=$(ss -Hlntup | awk -v me="pid=$xvnc," 'index($0, me) { print $5 }' | sort -u)
[ "$bound" = "127.0.0.1:$port" ] ||
    fail "the VNC server listens on ${bound//$'\n'/ }, not on 127.0.0.1:$port only; stopping"

echo "add :$display MIT-MAGIC-COOKIE-1 $cookie" | xauth -q -f "$work/Xauthority" source - ||
    fail "xauth could not write the X authority file"
export DISPLAY=":$display" XAUTHORITY="$work/Xauthority"
unset WAYLAND_DISPLAY

# The window manager first, so that the window is framed from its start.
ICEWM_PRIVCFG="$work/icewm" start icewm </dev/null >"$work/icewm.log" 2>&1
wm=$!
deadline=$((SECONDS + 30))
wm_ready() {
    [[ $(xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null) =~ 'window id # 0x' ]]
}
until wm_ready; do
    running "$wm" || fail "the window manager (icewm) did not start: $(reason "$work/icewm.log")"
    [ $SECONDS -lt $deadline ] || fail "the window manager (icewm) did not start within 30 s"
    sleep 0.05
done

runtime=${XDG_RUNTIME_DIR:-}
[ -n "$runtime" ] || runtime=$work
XDG_RUNTIME_DIR="$runtime" QT_QPA_PLATFORM=xcb start "$program" "$@" </dev/null
calculator=$!

cat <<MESSAGE
No display here, so the calculator is served over VNC, on this machine only.
  Address:   127.0.0.1:$port
  Password:  $password   (for this run only)
  On this machine:  vncviewer 127.0.0.1::$port
  From elsewhere:   ssh -L $port:127.0.0.1:$port $(id -un)@$(timeout 2 hostname -f 2>/dev/null || hostname)
                    then, there: vncviewer localhost::$port
Close the window or press Ctrl+C here to stop.
MESSAGE

status=0
wait "$calculator" || status=$?
calculator=""
exit "$status"
