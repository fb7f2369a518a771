#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 tyrecalc developers
# SPDX-License-Identifier: GPL-3.0-or-later
#
# publish-site.sh STAGE SITE
#
# Makes the finished site in folder STAGE the one at SITE, in one rename, so
# that a server running on SITE (scripts/serve.sh) sends either the old site
# or the new one, and never fails a request in between. STAGE's folders and
# files get modes 0755 and 0644 (0755 for a program), whatever the umask they
# were written under, and the folder holding SITE is made writable by its
# owner alone; STAGE is moved, not copied.
#
# SITE becomes a symlink to a folder beside it, .SITE.XXXXXX, one for each
# build. The one it pointed to before stays, for requests that began on it;
# older ones go. A SITE that is a folder of its own (from before) is moved
# aside first, once, and goes the same way.
set -euo pipefail

if [ $# -ne 2 ]; then
    echo "usage: $0 STAGE SITE" >&2
    exit 2
fi
stage=${1%/}
site=${2%/}
if [ ! -d "$stage" ] || [ -L "$stage" ]; then
    echo "publish-site: $stage is not a folder" >&2
    exit 1
fi
dir=$(dirname -- "$site")
name=$(basename -- "$site")

chmod go-w -- "$dir"
chmod -R u=rwX,go=rX -- "$stage"

build=$(mktemp -d "$dir/.$name.XXXXXX")
mv -T -- "$stage" "$build"
chmod 0755 -- "$build"

if [ -d "$site" ] && [ ! -L "$site" ]; then
    before=$(mktemp -d "$dir/.$name.XXXXXX")
    mv -T -- "$site" "$before"
else
    before=$(readlink -- "$site" 2>/dev/null || true)
fi
link=$(mktemp -u "$dir/.$name.link.XXXXXX")
ln -s -- "${build##*/}" "$link"
mv -T -- "$link" "$site"

for old in "$dir/.$name".??????; do
    if [ ! -d "$old" ] || [ -L "$old" ]; then continue; fi
    case ${old##*/} in
    "${build##*/}" | "${before##*/}") ;;
    *) rm -rf -- "$old" ;;
    esac
done
