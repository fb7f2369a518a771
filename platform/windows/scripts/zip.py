#!/usr/bin/env python3
# SPDX-FileCopyrightText: 2026 tyrecalc developers
# SPDX-License-Identifier: GPL-3.0-or-later
"""zip.py OUTPUT.zip NAME=FILE... [FOLDER/=DIRECTORY]...

Writes a zip of the given files under the given names, in that order (a name
ending in "/" takes every file of the DIRECTORY given, sorted by name), each
with one fixed date and fixed permissions, so that the same files always make
the same bytes. Written to a temporary file and renamed, so a failed run
leaves no half zip."""

import os
import sys
import zipfile

from replaced import replaced

# The earliest date a zip can hold; no file time leaks in.
FIXED_DATE = (1980, 1, 1, 0, 0, 0)


def main(argv):
    if len(argv) < 3 or any("=" not in entry for entry in argv[2:]):
        print(__doc__, file=sys.stderr)
        return 2
    output = argv[1]
    entries = []
    for name, path in (entry.split("=", 1) for entry in argv[2:]):
        if name.endswith("/"):
            entries += [(name + file, os.path.join(path, file)) for file in sorted(os.listdir(path))]
        else:
            entries.append((name, path))
    with replaced(output, ".zip.part") as temporary:
        with zipfile.ZipFile(temporary, "w", compression=zipfile.ZIP_DEFLATED, compresslevel=9) as archive:
            for name, path in entries:
                info = zipfile.ZipInfo(name, date_time=FIXED_DATE)
                info.compress_type = zipfile.ZIP_DEFLATED
                info.create_system = 0  # MS-DOS, as a Windows zip tool writes
                info.external_attr = 0
                with open(path, "rb") as source:
                    archive.writestr(info, source.read())
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
