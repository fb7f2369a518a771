#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 tyrecalc developers
# SPDX-License-Identifier: GPL-3.0-or-later
#
# serve.sh SITE
# serve.sh --check-port
#
# Serves the browser build's static site in SITE on this machine's loopback
# only (127.0.0.1, and [::1] where there is IPv6), port 8080 or TYRECALC_PORT,
# with Debian's nginx run as the calling user in one event-driven process, and
# prints the page's address. With --check-port it only checks TYRECALC_PORT,
# printing one line and ending with status 2 when it is not a port number.
#
# What the server does, set in a configuration written at each start into a
# 0700 work folder of its own in TMPDIR:
# - files and nothing else: GET and HEAD, no request body, no directory
#   listing, no hidden file, no symlink, no program run (nginx has no CGI);
# - only a Host of 127.0.0.1:PORT or localhost:PORT, so that a page from
#   another site that renames itself to this address cannot read this one;
# - a cap on connections, in all and per peer, and 10 s for a request's
#   headers in all, however slowly they come;
# - NAME.gz in place of NAME where the browser takes gzip, ranges, the type
#   of each file the site holds (application/octet-stream for the rest),
#   nosniff, no referrer, no caching without asking again, and a
#   Content-Security-Policy of the site's own files only, with the hashes of
#   the page's inline scripts, styles and event handlers.
# SITE may be a symlink, swapped for a new build while the server runs
# (scripts/publish-site.sh): each request follows it afresh. The site is
# refused, before anything starts, where it or any folder above it could be
# changed by another user.
#
# Ctrl+C, a hangup or a TERM ends the server, and the script then dies of
# that signal. The server dies with the script, and the script with the
# process that started it (make), however they end; a stop (Ctrl+Z) stops the
# script alone, and the server goes on serving.
set -euo pipefail

fail() {
    echo "serve: $*" >&2
    exit 1
}

# Only a plain decimal in ASCII digits (a range such as 0-9 may take in other
# digits in some locales): no sign, no leading zero, no blanks, at most five
# digits, so that the numeric comparison below cannot overflow.
check_port() {
    port=${TYRECALC_PORT-8080}
    if ! [[ $port =~ ^[123456789][0123456789]{0,4}$ ]] || ((port > 65535)); then
        printf 'serve: TYRECALC_PORT must be a port number from 1 to 65535, not %q\n' "$port" >&2
        exit 2
    fi
}

if [ $# -ne 1 ]; then
    echo "usage: $0 SITE | $0 --check-port" >&2
    exit 2
fi
if [ "$1" = --check-port ]; then
    check_port
    exit 0
fi

# This script ends when the process that started it does (make, killed or
# hung up), by a TERM as its parent-death signal, kept across exec. A parent
# that ended before the signal was set leaves this script another parent;
# it then starts nothing.
if [ "${TYRECALC_SERVE_PARENT-}" != "$PPID" ]; then
    [ -z "${TYRECALC_SERVE_PARENT-}" ] || exit 1
    command -v setpriv >/dev/null || fail "serving the page needs: util-linux (scripts/install-deps.sh run)"
    TYRECALC_SERVE_PARENT=$PPID exec setpriv --pdeathsig TERM -- "$BASH" "${BASH_SOURCE[0]}" "$@"
fi
unset TYRECALC_SERVE_PARENT

[ -f "$1/index.html" ] || fail "$1 holds no index.html; build the site first (make web)"
check_port

needed=()
nginx=$(PATH=$PATH:/usr/sbin command -v nginx) || needed+=(nginx)
command -v ss >/dev/null || needed+=(iproute2)
command -v setsid >/dev/null || needed+=(util-linux)
if [ ${#needed[@]} -gt 0 ]; then
    echo "serve: serving the page needs: ${needed[*]} (scripts/install-deps.sh run)" >&2
    exit 1
fi
busy() {
    fail "port $port is already in use; choose another, e.g. TYRECALC_PORT=8081 make run"
}

# The site's own path, not the build it points to, so that a swapped symlink
# is followed; the folders above it resolved.
name=${1%/}
name=${name##*/}
parent=$(realpath -e -- "$(dirname -- "$1")")
site=$parent/${name:-.}
[ "$name" != . ] && [ "$name" != .. ] && [ -n "$name" ] || site=$(realpath -e -- "$1")

# Nothing another user could change: every folder from / down to the site is
# root's or the user's, and writable by no one else but in a sticky folder
# such as /tmp, where no one else may move the user's own folder; the site,
# and every file in it, the user's and writable by them alone (a symlink in
# it is never followed).
me=$(id -u)
folder=$parent
writable=()
while :; do
    read -r owner mode <<<"$(stat -c '%u %a' -- "$folder")"
    if [ "$owner" != 0 ] && [ "$owner" != "$me" ]; then
        fail "$folder belongs to another user, who could replace the site; not serving it"
    fi
    if ((8#$mode & 8#022)) && ! ((8#$mode & 8#1000)); then
        writable=("$folder" "${writable[@]}")
    fi
    [ "$folder" != / ] || break
    folder=$(dirname -- "$folder")
done
[ ${#writable[@]} -eq 0 ] ||
    fail "others can write to ${writable[*]}, and so replace the site; not serving it (chmod go-w ${writable[*]})"
found=$(find -H "$site" \( ! -user "$me" -o \( ! -type l -perm /022 \) \) -print -quit 2>&1) ||
    fail "cannot read the whole site: ${found%%$'\n'*}"
[ -z "$found" ] ||
    fail "$found is another user's or writable by others; not serving the site (rebuild it: make web)"

[ -z "$(ss -Hltn "sport = :$port")" ] || busy

# The page's inline scripts and styles, by their hashes, are all that the
# policy lets in besides the site's own files.
script_hashes=""
style_hashes=""
hash_of() {
    local hex bytes="" i
    hex=$(printf '%s' "$1" | sha256sum)
    for ((i = 0; i < 64; i += 2)); do
        bytes+="\\x${hex:i:2}"
    done
    printf " 'sha256-%s'" "$(printf '%b' "$bytes" | base64 -w0)"
}
page=$(<"$site/index.html")
for element in script style; do
    rest=$page
    while [[ $rest == *"<$element"* ]]; do
        rest=${rest#*<"$element"}
        tag=${rest%%>*}
        rest=${rest#*>}
        [[ $tag == *src=* ]] && continue
        body=${rest%%</"$element"*}
        [ -n "$body" ] || continue
        if [ "$element" = script ]; then
            script_hashes+=$(hash_of "$body")
        else
            style_hashes+=$(hash_of "$body")
        fi
    done
done
# Inline event handlers (onclick="...") by their hashes too, which the
# policy takes only with 'unsafe-hashes'.
handlers=""
rest=$page
while [[ $rest =~ [[:space:]]on[[:alpha:]]+=(\"[^\"]*\"|\'[^\']*\') ]]; do
    rest=${rest#*"${BASH_REMATCH[0]}"}
    value=${BASH_REMATCH[1]}
    handlers+=$(hash_of "${value:1:${#value}-2}")
done
[ -z "$handlers" ] || script_hashes+=" 'unsafe-hashes'$handlers"
policy="default-src 'self'; script-src 'self' 'wasm-unsafe-eval'$script_hashes; style-src 'self'$style_hashes"
policy+="; object-src 'none'; base-uri 'none'; form-action 'none'; frame-ancestors 'none'"

# [::1] as well, where the loopback has it, so that no one else can take it
# for localhost.
listen="listen 127.0.0.1:$port default_server;"
expected="127.0.0.1:$port"
if grep -qs '^0\{31\}1 ' /proc/net/if_inet6; then
    listen+=$'\n'"        listen [::1]:$port default_server ipv6only=on;"
    expected+=$'\n'"[::1]:$port"
fi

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
stop_server() {
    local i
    [ -n "$server" ] || return 0
    if running "$server"; then
        kill -TERM "$server" 2>/dev/null || true
        for ((i = 0; i < 50; i++)); do
            running "$server" || break
            sleep 0.1
        done
    fi
    kill -KILL "$server" 2>/dev/null || true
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
log=$work/error.log

# Run as root, nginx would hand its work to another account; it stays this
# user's.
user=""
[ "$me" != 0 ] || user="user root $(id -gn);"
# Every connection is a file descriptor of this one process.
files=$(ulimit -Hn)
[ "$files" = unlimited ] || ((files < 2048)) || files=2048
soft=$(ulimit -Sn)
[ "$soft" = unlimited ] || ((soft >= files)) || ulimit -Sn "$files"

cat >"$work/nginx.conf" <<CONF
$user
daemon off;
master_process off;
pid $work/nginx.pid;
error_log $log warn;
events {
    worker_connections 1024;
}
http {
    access_log off;
    server_tokens off;
    client_body_temp_path $work/body;
    proxy_temp_path $work/proxy;
    fastcgi_temp_path $work/fastcgi;
    uwsgi_temp_path $work/uwsgi;
    scgi_temp_path $work/scgi;

    types {
        text/html                  html;
        text/css                   css;
        text/javascript            js mjs;
        application/wasm           wasm;
        application/json           json map;
        application/manifest+json  webmanifest;
        font/woff2                 woff2;
        font/woff                  woff;
        image/jpeg                 jpg jpeg;
        image/png                  png;
        image/webp                 webp;
        image/svg+xml              svg;
        image/x-icon               ico;
        text/plain                 txt;
        application/gzip           gz;
    }
    default_type application/octet-stream;
    charset utf-8;
    charset_types text/css text/plain text/javascript application/json application/manifest+json image/svg+xml;

    # Headers in 10 s in all, whatever comes when; no body is taken, and one
    # sent anyway is read away for at most 10 s.
    client_header_timeout 10s;
    client_body_timeout 10s;
    lingering_time 10s;
    lingering_timeout 5s;
    send_timeout 10s;
    keepalive_timeout 10s;
    reset_timedout_connection on;
    limit_conn_zone \$binary_remote_addr zone=peer:1m;
    limit_conn peer 128;

    sendfile on;
    autoindex off;
    disable_symlinks on from=\$document_root;
    open_file_cache off;
    gzip off;
    gzip_static on;
    gzip_vary on;

    # The Host header, and the host of a request line that names one.
    map "\$http_host \$host" \$known_host {
        default 0;
        "127.0.0.1:$port 127.0.0.1" 1;
        "localhost:$port localhost" 1;
    }

    server {
        $listen
        root $site;
        index index.html;

        if (\$known_host = 0) {
            return 421;
        }
        if (\$request_method !~ ^(GET|HEAD)\$) {
            return 405;
        }
        if (\$http_transfer_encoding) {
            return 413;
        }
        if (\$http_content_length ~ "[^0]") {
            return 413;
        }

        add_header X-Content-Type-Options nosniff always;
        add_header Referrer-Policy no-referrer always;
        add_header Cache-Control no-cache always;
        add_header Content-Security-Policy "$policy" always;

        location ~ /\\. {
            return 404;
        }
    }
}
CONF

# In a session of its own, so that a Ctrl+C or a Ctrl+Z in the terminal
# reaches this script alone, which then ends the server; with SIGKILL as its
# parent-death signal. A child whose parent died before the signal was set
# finds another parent and does not start.
setsid setpriv --pdeathsig KILL -- \
    /bin/sh -c '[ "$PPID" = "$1" ] || exit 1; shift; exec "$@"' sh $$ \
    "$nginx" -e stderr -p "$work" -c "$work/nginx.conf" \
    </dev/null >>"$log" 2>&1 &
server=$!

log_line() {
    grep -v '^$' "$log" | tail -n 1 | tr -s '[:space:]' ' ' | head -c 300
}
# Ready once the server's own sockets listen on the port.
deadline=$((SECONDS + 30))
until [ "$(ss -Hltnp "sport = :$port" | grep -c "pid=$server,")" -ge "$(wc -l <<<"$expected")" ]; do
    if ! running "$server"; then
        ! grep -q 'Address already in use' "$log" || busy
        fail "the web server did not start on port $port: $(log_line)"
    fi
    [ $SECONDS -lt $deadline ] || fail "the web server did not start within 30 s"
    sleep 0.05
done

# Before anything is announced: whatever listens on the port must be this
# server, and this server must listen on the loopback's port and nowhere
# else. A socket whose owner ss cannot show (another user's) counts as
# foreign.
while IFS= read -r socket; do
    owners=$(grep -oE 'pid=[0-9]+' <<<"$socket" | sort -u | tr '\n' ' ' || true)
    owners=${owners% }
    [ "$owners" = "pid=$server" ] ||
        fail "port $port is held by another program (${owners:-owner unknown}) as well as this run's server; stopping"
done < <(ss -Hltnp "sport = :$port")
bound=$(ss -Hlntup | awk -v me="pid=$server," 'index($0, me) { print $5 }' | LC_ALL=C sort -u)
expected=$(LC_ALL=C sort <<<"$expected")
[ "$bound" = "$expected" ] ||
    fail "the web server listens on ${bound//$'\n'/ }, not on ${expected//$'\n'/ } only; stopping"

# Nothing of the run stays on disk, however it ends: the server has read its
# settings and holds its log open, as does this script. nginx reads its
# settings again on a HUP, which it does not do well as one process; with the
# file gone, a HUP leaves it serving as it was.
exec 3<"$log"
log=/dev/fd/3
rm -rf "$work"
work=""

bold="" plain=""
if [ -t 1 ]; then
    bold=$'\e[1m' plain=$'\e[0m'
fi
cat <<MESSAGE

No display here, so the calculator is served as a web page, on this machine only:

${bold}http://127.0.0.1:$port/$plain

From elsewhere: ssh -L $port:127.0.0.1:$port $(id -un)@$(timeout 2 hostname -f 2>/dev/null || hostname)
  then open the same address there. Press Ctrl+C here to stop.
MESSAGE

status=0
# (bash would add a line of its own for a server killed by a signal)
wait "$server" 2>/dev/null || status=$?
server=""
fail "the web server ended by itself (status $status): $(log_line)"
