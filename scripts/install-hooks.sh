#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 tyrecalc developers
# SPDX-License-Identifier: GPL-3.0-or-later
#
# install-hooks.sh: makes git run scripts/pre-commit before every commit in
# this clone and its worktrees. The installed hook only calls the script of
# the checkout being committed to, so it follows that checkout's version. A
# pre-commit hook of someone else's already there is left alone, and said so.
set -euo pipefail
cd "$(dirname "$0")/.."

hook=$(git rev-parse --git-path hooks)/pre-commit
marker="# tyrecalc: runs the checkout's own scripts/pre-commit"
if [ -e "$hook" ]; then
    if grep -qxF "$marker" "$hook"; then
        echo "install-hooks: the pre-commit hook is already in place"
        exit 0
    fi
    echo "install-hooks: $hook is not this project's; move it away first" >&2
    exit 1
fi
mkdir -p "$(dirname "$hook")"
cat >"$hook" <<HOOK
#!/bin/sh
$marker
exec "\$(git rev-parse --show-toplevel)/scripts/pre-commit" "\$@"
HOOK
chmod +x "$hook"
echo "install-hooks: git now checks the format of staged sources before each commit ($hook)"
