#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 tyrecalc developers
# SPDX-License-Identifier: GPL-3.0-or-later
#
# site.sh SITE FILE[=NAME]...
#
# Writes the static site: the FILEs copied into SITE under their own names
# (or the NAMEs given),
# and beside each text or program file a gzip copy (NAME.gz, best
# compression, no name or time inside, so one build gives the same bytes)
# for a server that sends precompressed files. Files of an earlier build that
# are not among the FILEs go.
set -euo pipefail

site=$1
shift
stage=$site.new
rm -rf "$stage"
mkdir -p "$stage"
for file in "$@"; do
    name=${file##*/}
    case $file in
    *=*)
        name=${file#*=}
        file=${file%%=*}
        ;;
    esac
    cp "$file" "$stage/$name"
    case $name in
    *.html | *.js | *.wasm) gzip -9 -n -k "$stage/$name" ;;
    esac
done
rm -rf "$site"
mv "$stage" "$site"
