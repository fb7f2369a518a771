#!/usr/bin/env python3
# SPDX-FileCopyrightText: 2026 tyrecalc developers
# SPDX-License-Identifier: GPL-3.0-or-later
"""qt_licences.py collect SOURCE BUILD OUT
qt_licences.py select QT_RECORD OUT TARGET...

collect, run by qt.sh once the static Qt is built: copies into OUT Qt's
licence texts (SOURCE/LICENSES), every qt_attribution.json of SOURCE with the
licence files it names, and writes OUT/compiled-files.txt, every file of
SOURCE that went into a compiled object of the build in BUILD (Ninja's record
of each object's sources and headers).

select, run when the zip is made: writes into OUT the notices of the
third-party components of which at least one file went into the Qt libraries
and plugins named (CMake targets of Qt's build, those the program links), each
component's licence text as THIRD-PARTY/<id>.txt, and OUT/THIRD-PARTY.txt,
the list of them with their copyright lines, licences and where in Qt's
source they are. Qt's own licence goes in as QT-LICENSE-LGPL-3.0.txt."""

import json
import os
import shutil
import subprocess
import sys

ATTRIBUTION = "qt_attribution.json"


def entries(path):
    """The components of one attribution file; Qt's files hold line breaks
    inside strings, which strict JSON refuses."""
    with open(path, encoding="utf-8") as source:
        data = json.loads(source.read(), strict=False)
    return data if isinstance(data, list) else [data]


def licence_files(entry):
    named = entry.get("LicenseFiles", entry.get("LicenseFile", []))
    return [named] if isinstance(named, str) else list(named)


def compiled_files(source, build):
    """Each file under SOURCE that Ninja recorded as read for an object, with
    the CMake target of that object: (target, path) pairs."""
    deps = subprocess.run(["ninja", "-C", build, "-t", "deps"], check=True, capture_output=True, text=True).stdout
    prefix = os.path.realpath(source) + os.sep
    found = set()
    target = None
    for line in deps.splitlines():
        if not line.startswith(" "):
            # src/gui/CMakeFiles/Gui.dir/painting/qregion.cpp.obj: #deps ...
            folder = next((part for part in line.split("/") if part.endswith(".dir")), None)
            target = folder[: -len(".dir")] if folder else None
            continue
        path = os.path.realpath(line.strip())
        if target and path.startswith(prefix):
            found.add((target, path[len(prefix) :]))
    return sorted(found)


def collect(source, build, out):
    os.makedirs(out, exist_ok=True)
    shutil.copytree(os.path.join(source, "LICENSES"), os.path.join(out, "LICENSES"), dirs_exist_ok=True)
    for folder, _, names in os.walk(source):
        if ATTRIBUTION not in names:
            continue
        relative = os.path.relpath(folder, source)
        os.makedirs(os.path.join(out, "attribution", relative), exist_ok=True)
        shutil.copy(os.path.join(folder, ATTRIBUTION), os.path.join(out, "attribution", relative, ATTRIBUTION))
        for entry in entries(os.path.join(folder, ATTRIBUTION)):
            for name in licence_files(entry):
                target = os.path.normpath(os.path.join(relative, name))
                if os.path.isfile(os.path.join(source, target)):
                    os.makedirs(os.path.dirname(os.path.join(out, "attribution", target)), exist_ok=True)
                    shutil.copy(os.path.join(source, target), os.path.join(out, "attribution", target))
    with open(os.path.join(out, "compiled-files.txt"), "w", encoding="utf-8") as listing:
        listing.writelines(f"{target}\t{path}\n" for target, path in compiled_files(source, build))


def inside(path, files):
    """Whether FILES, paths in Qt's source, hold PATH or anything under it."""
    return any(name == path or name.startswith(path + "/") for name in files)


def linked(target, targets):
    """Whether the CMake target is one of TARGETS or one of their parts
    (Gui_resources_1 of Gui, QWindowsIntegrationPlugin_init of the plugin)."""
    return any(target == name or target.startswith(name + "_") for name in targets)


def select(record, out, targets):
    with open(os.path.join(record, "compiled-files.txt"), encoding="utf-8") as listing:
        pairs = [line.rstrip("\n").split("\t", 1) for line in listing if line.strip()]
    compiled = {path for target, path in pairs if linked(target, targets)}
    if not compiled:
        raise SystemExit(f"qt_licences.py: no file of {' '.join(targets)} in {record}/compiled-files.txt")
    root = os.path.join(record, "attribution")
    chosen = []
    for folder, _, names in os.walk(root):
        if ATTRIBUTION not in names:
            continue
        relative = os.path.relpath(folder, root)
        for entry in entries(os.path.join(folder, ATTRIBUTION)):
            base = os.path.normpath(os.path.join(relative, entry.get("Path", ".")))
            files = entry.get("Files")
            parts = [os.path.normpath(os.path.join(base, name)) for name in files.split()] if files else [base]
            if any(inside(part, compiled) for part in parts):
                chosen.append((entry, relative, parts))
    chosen.sort(key=lambda item: item[0]["Id"])

    os.makedirs(os.path.join(out, "THIRD-PARTY"), exist_ok=True)
    shutil.copy(os.path.join(record, "LICENSES", "LGPL-3.0-only.txt"), os.path.join(out, "QT-LICENSE-LGPL-3.0.txt"))
    lines = [
        "Third-party code in tyrecalc.exe",
        "================================",
        "",
        "tyrecalc.exe links a static build of Qt, and with it the third-party",
        "components below, which Qt carries in its source. Each one's licence text",
        "is in the folder THIRD-PARTY, under the component's name.",
        "",
    ]
    for entry, relative, parts in chosen:
        texts = []
        for number, name in enumerate(licence_files(entry)):
            text = os.path.join(root, os.path.normpath(os.path.join(relative, name)))
            target = entry["Id"] + (f"-{number + 1}" if number else "") + ".txt"
            shutil.copy(text, os.path.join(out, "THIRD-PARTY", target))
            texts.append("THIRD-PARTY/" + target)
        title = entry["Name"] + (" " + entry["Version"] if entry.get("Version") else "")
        lines += [title, "-" * len(title)]
        licence = entry.get("License", "")
        lines += [f"Licence: {licence} ({entry['LicenseId']})" if entry.get("LicenseId") else f"Licence: {licence}"]
        lines += ["Licence text: " + ", ".join(texts)] if texts else []
        lines += ["In Qt's source: " + ", ".join(parts)]
        lines += [line.strip() for line in entry.get("Copyright", "").splitlines() if line.strip()]
        lines.append("")
    with open(os.path.join(out, "THIRD-PARTY.txt"), "w", encoding="utf-8", newline="\r\n") as listing:
        listing.write("\n".join(lines))


def main(argv):
    if len(argv) == 5 and argv[1] == "collect":
        collect(*argv[2:])
    elif len(argv) >= 5 and argv[1] == "select":
        select(argv[2], argv[3], argv[4:])
    else:
        print(__doc__, file=sys.stderr)
        return 2
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
