#!/usr/bin/env python3
# SPDX-FileCopyrightText: 2026 tyrecalc developers
# SPDX-License-Identifier: GPL-3.0-or-later
"""sha256sums.py OUTPUT FILE...

Writes OUTPUT in the format of sha256sum, one line a FILE by its name alone,
so that "sha256sum -c SHA256SUMS" checks them in the folder they lie in."""

import hashlib
import os
import sys

from replaced import replaced


def main(argv):
    if len(argv) < 3:
        print(__doc__, file=sys.stderr)
        return 2
    lines = []
    for path in argv[2:]:
        digest = hashlib.sha256()
        with open(path, "rb") as source:
            for block in iter(lambda: source.read(1 << 20), b""):
                digest.update(block)
        lines.append(f"{digest.hexdigest()}  {os.path.basename(path)}\n")
    with replaced(argv[1]) as temporary:
        with open(temporary, "w", encoding="ascii") as out:
            out.writelines(lines)
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
