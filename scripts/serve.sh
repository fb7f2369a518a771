#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 tyrecalc developers
# SPDX-License-Identifier: GPL-3.0-or-later
#
# serve.sh FOLDER
#
# Serves the browser build's static site in FOLDER on 127.0.0.1 only, port
# 8080 or TYRECALC_PORT, with BusyBox's httpd, and prints the page's address.
# The server sends files and nothing else: GET and HEAD, no directory
# listings, no scripts (it refuses a site holding a cgi-bin folder, the one
# place where it would run them), no path that leaves FOLDER. A .wasm goes
# out as application/wasm, and where FOLDER holds NAME.gz beside NAME and the
# browser takes gzip, the compressed copy goes out with Content-Encoding.
# Ctrl+C, a hangup or a TERM ends the server and every process it forked, by
# process group, and the script then dies of that signal; should it be
# killed outright, the server dies with it.
set -euo pipefail

if [ $# -ne 1 ]; then
    echo "usage: $0 FOLDER" >&2
    exit 2
fi
fail() {
    echo "serve: $*" >&2
    exit 1
}
[ -f "$1/index.html" ] || fail "$1 holds no index.html; build the site first (make web)"
site=$(realpath -e -- "$1")
[ ! -e "$site/cgi-bin" ] || fail "$site holds a cgi-bin folder, whose programs the server would run; not serving it"

# Only a plain decimal in ASCII digits (a range such as 0-9 may take in other
# digits in some locales): no sign, no leading zero, no blanks, at most five
# digits, so that the numeric comparison below cannot overflow.
port=${TYRECALC_PORT-8080}
if ! [[ $port =~ ^[123456789][0123456789]{0,4}$ ]] || ((port > 65535)); then
    printf 'serve: TYRECALC_PORT must be a port number from 1 to 65535, not %q\n' "$port" >&2
    exit 2
fi

needed=()
command -v busybox >/dev/null || needed+=(busybox)
command -v ss >/dev/null || needed+=(iproute2)
command -v setpriv >/dev/null && command -v setsid >/dev/null || needed+=(util-linux)
if [ ${#needed[@]} -gt 0 ]; then
    echo "serve: serving the page needs: ${needed[*]} (scripts/install-deps.sh run)" >&2
    exit 1
fi
busy() {
    fail "port $port is already in use; choose another, e.g. TYRECALC_PORT=8081 make run"
}
[ -z "$(ss -Hltn "sport = :$port")" ] || busy

work=""
server=""
# True while PID is a child of this script that has not ended. Bash reaps
# ended children by itself, so their ids may already name other processes;
# those have another parent and are never signalled here.
running() {
    local stat fields
    { read -r stat <"/proc/$1/stat"; } 2>/dev/null || return 1
    read -r -a fields <<<"${stat##*) }"
    [ "${fields[0]}" != Z ] && [ "${fields[1]}" = $$ ]
}
# The server leads a process group of its own, which holds the processes it
# forks for each connection; all of them end.
stop_server() {
    local i
    [ -n "$server" ] || return 0
    if running "$server"; then
        kill -TERM -- "-$server" 2>/dev/null || true
        for ((i = 0; i < 50; i++)); do
            running "$server" || break
            sleep 0.1
        done
    fi
    kill -KILL -- "-$server" 2>/dev/null || true
    wait "$server" 2>/dev/null || true
    server=""
}
cleanup() {
    stop_server
    [ -z "$work" ] || rm -rf "$work"
}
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
work=$(mktemp -d "${TMPDIR:-/tmp}/tyrecalc-serve.XXXXXX" 2>/dev/null) ||
    fail "cannot make a work folder in ${TMPDIR:-/tmp}; point TMPDIR to a writable folder"

# The configuration lives outside the site, so the site cannot change it.
# Peers other than this machine's loopback are turned away as well, should
# the socket ever be reached another way; an ssh -L tunnel arrives from
# 127.0.0.1 too.
cat >"$work/httpd.conf" <<'CONF'
A:127.0.0.1
D:*
.html:text/html; charset=utf-8
.js:text/javascript
.mjs:text/javascript
.wasm:application/wasm
.json:application/json
.svg:image/svg+xml
.png:image/png
.ico:image/x-icon
.txt:text/plain; charset=utf-8
CONF

# In a session of its own, so that a Ctrl+C in the terminal reaches this
# script alone, which then ends the server's whole group; with SIGKILL as its
# parent-death signal. A child whose parent died before the signal was set
# finds another parent and does not start.
setsid setpriv --pdeathsig KILL -- \
    /bin/sh -c '[ "$PPID" = "$1" ] || exit 1; shift; exec "$@"' sh $$ \
    busybox httpd -f -p "127.0.0.1:$port" -h "$site" -c "$work/httpd.conf" \
    </dev/null >"$work/httpd.log" 2>&1 &
server=$!

# Ready once a socket of the server's own listens on the port.
deadline=$((SECONDS + 30))
until ss -Hltnp "sport = :$port" | grep -q "pid=$server,"; do
    if ! running "$server"; then
        ! grep -q 'Address already in use' "$work/httpd.log" || busy
        fail "the web server did not start on port $port: $(tr -s '[:space:]' ' ' <"$work/httpd.log" | head -c 200)"
    fi
    [ $SECONDS -lt $deadline ] || fail "the web server did not start within 30 s"
    sleep 0.05
done

# Before anything is announced: whatever listens on the port must be this
# server, and this server must listen on 127.0.0.1:port and nowhere else.
# A socket whose owner ss cannot show (another user's) counts as foreign.
while IFS= read -r socket; do
    owners=$(grep -oE 'pid=[0-9]+' <<<"$socket" | sort -u | tr '\n' ' ' || true)
    owners=${owners% }
    [ "$owners" = "pid=$server" ] ||
        fail "port $port is held by another program (${owners:-owner unknown}) as well as this run's server; stopping"
done < <(ss -Hltnp "sport = :$port")
bound=$(ss -Hlntup | awk -v me="pid=$server," 'index($0, me) { print $5 }' | sort -u)
[ "$bound" = "127.0.0.1:$port" ] ||
    fail "the web server listens on ${bound//$'\n'/ }, not on 127.0.0.1:$port only; stopping"

cat <<MESSAGE
No display here, so the calculator is served as a web page, on this machine only:
http://127.0.0.1:$port/
From elsewhere: ssh -L $port:127.0.0.1:$port $(id -un)@$(timeout 2 hostname -f 2>/dev/null || hostname)
  then open the same address there. Press Ctrl+C here to stop.
MESSAGE

status=0
wait "$server" || status=$?
server=""
fail "the web server ended by itself (status $status): $(tr -s '[:space:]' ' ' <"$work/httpd.log" | head -c 200)"
