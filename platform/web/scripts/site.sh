#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 tyrecalc developers
# SPDX-License-Identifier: GPL-3.0-or-later
#
# site.sh SITE WORKER FILE...
#
# Writes the static site: the FILEs under their own names, the service worker
# from its template WORKER (the build's content in its cache's name, and the
# files every visit needs), and beside each text or program file a gzip copy
# (best compression, no name or time inside) for a server that sends
# precompressed files. The site is published by scripts/publish-site.sh: modes
# 0755 and 0644 whatever the umask, and SITE a symbolic link swapped in one
# rename, so that a server on SITE during a build serves the whole old site or
# the whole new one, never a mix or a gap.
set -euo pipefail

site=$1
worker=$2
shift 2

parent=$(dirname "$site")
base=$(basename "$site")
mkdir -p "$parent"
stage=$(mktemp -d "$parent/.$base.new.XXXXXX")
trap 'rm -rf "$stage"' EXIT
for file in "$@"; do
    cp "$file" "$stage/${file##*/}"
done
# Nothing of the site is a program of this machine's (emcc marks the .wasm).
chmod 0644 "$stage"/*

# Every file with the first 128 bits of its SHA-256, for the worker to tell
# this build's copies from another's.
sums=$(cd "$stage" && LC_ALL=C sha256sum -- *)
files=$(printf '%s\n' "$sums" | awk '{ printf "%s\"%s\": \"%s\"", (NR > 1 ? ", " : ""), $2, substr($1, 1, 32) }')
content=$(printf '%s\n' "$sums" | sha256sum | cut -c1-16)
sed -e "s|@CONTENT@|$content|" -e "s|@FILES@|$files|" "$worker" >"$stage/sw.js"

for file in "$stage"/*; do
    case $file in
    *.html | *.css | *.js | *.wasm | *.webmanifest) gzip -9 -n -k "$file" ;;
    esac
done
"$(dirname "$0")/../../../scripts/publish-site.sh" "$stage" "$site"
trap - EXIT
