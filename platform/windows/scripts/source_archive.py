#!/usr/bin/env python3
# SPDX-FileCopyrightText: 2026 tyrecalc developers
# SPDX-License-Identifier: GPL-3.0-or-later
"""source_archive.py OUTPUT.tar PROJECT_FOLDER QT_RECORD TOP

Writes the complete source of the Windows program as one tar: under TOP/,
tyrecalc/ with the project's files as they are in PROJECT_FOLDER (those git
tracks and any new ones it does not ignore, or, outside a git checkout, every file but the build folders), and
beside it the Debian source package of qt6-base the static Qt was built from
(QT_RECORD/source: the .dsc and its tarballs) and qt-configure-options.txt.
Entries are sorted, owned by root and dated SOURCE_DATE_EPOCH (or 0), so that
the same files always make the same bytes. Written to a temporary file and
renamed, so a failed run leaves no half archive."""

import os
import subprocess
import sys
import tarfile

from replaced import replaced


def project_files(folder):
    if os.path.isdir(os.path.join(folder, ".git")) or os.path.isfile(os.path.join(folder, ".git")):
        command = ["git", "-C", folder, "ls-files", "-z", "--cached", "--others", "--exclude-standard"]
        listed = subprocess.run(command, check=True, capture_output=True).stdout
        names = [name.decode() for name in listed.split(b"\0") if name]
        # A file deleted in the work tree but not yet in the index is gone.
        return sorted(name for name in names if os.path.lexists(os.path.join(folder, name)))
    found = []
    for root, folders, files in os.walk(folder):
        folders[:] = sorted(name for name in folders if name != ".git" and not name.startswith("build"))
        found += [os.path.relpath(os.path.join(root, name), folder) for name in files]
    return sorted(found)


def add(archive, name, path, date):
    info = archive.gettarinfo(path, arcname=name)
    info.mtime = date
    info.uid = info.gid = 0
    info.uname = info.gname = "root"
    if info.isreg():
        info.mode = 0o755 if info.mode & 0o100 else 0o644
        with open(path, "rb") as source:
            archive.addfile(info, source)
    else:
        info.mode = 0o777 if info.issym() else 0o755
        archive.addfile(info)


def main(argv):
    if len(argv) != 5:
        print(__doc__, file=sys.stderr)
        return 2
    output, project, record, top = argv[1:]
    date = int(os.environ.get("SOURCE_DATE_EPOCH") or 0)
    package = os.path.join(record, "source")
    qt_files = sorted(os.listdir(package)) if os.path.isdir(package) else []
    if not any(name.endswith(".dsc") for name in qt_files):
        print(f"source_archive.py: no qt6-base .dsc in {package}; rebuild the Qt (remove its folder)", file=sys.stderr)
        return 1
    with replaced(output, ".tar.part") as temporary:
        with tarfile.open(temporary, "w", format=tarfile.PAX_FORMAT) as archive:
            for name in project_files(project):
                add(archive, f"{top}/tyrecalc/{name}", os.path.join(project, name), date)
            for name in qt_files:
                add(archive, f"{top}/{name}", os.path.join(package, name), date)
            add(archive, f"{top}/qt-configure-options.txt", os.path.join(record, "configure-options.txt"), date)
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
