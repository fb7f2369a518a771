#!/usr/bin/env python3
# SPDX-FileCopyrightText: 2026 tyrecalc developers
# SPDX-License-Identifier: GPL-3.0-or-later
#
# Why a script: no Debian tool tells which parts of a static library a program
# took in, nor whose notices those parts carry; this reads it from Qt's build
# record and the linker's map.
"""notices.py collect SOURCE BUILD OUT
notices.py select QT_RECORD LINK_MAP OBJDUMP OUT LIST TARGET...

The notices of the third-party code that a static link put into the program.

collect, run by qt.sh once the static Qt is built: copies into OUT Qt's
licence texts (SOURCE/LICENSES), every qt_attribution.json of SOURCE with the
licence files it names, and writes OUT/compiled-files.txt, every file of
SOURCE that went into a compiled object of the build in BUILD (Ninja's record
of each object's sources and headers).

select, run when the zip is made: writes into OUT the notices of
- the third-party components of which at least one file went into the Qt
  libraries and plugins named (CMake targets of Qt's build, those the program
  links), each component's licence text as THIRD-PARTY/<id>.txt; Qt's own
  licence goes in as QT-LICENSE-LGPL-3.0.txt;
- the compiler's runtime, the parts of Debian's packages that the linker's
  map LINK_MAP shows were taken in: for a package with a machine-readable
  copyright file (MinGW-w64's C runtime and winpthreads), the paragraphs that
  cover the source files of the members linked, as their debug information
  (read with OBJDUMP) names them; for GCC's runtime libraries, its runtime
  library exception;
and OUT/THIRD-PARTY.txt, the list of them all with their copyright lines,
licences and where in the source they are. LIST gets the path of each file
written, relative to OUT's parent, in the order the zip takes them."""

import fnmatch
import json
import os
import re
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


def qt_notices(record, out, targets):
    """Qt's licence and the notices of its linked components; the lines of
    THIRD-PARTY.txt that list them."""
    with open(os.path.join(record, "compiled-files.txt"), encoding="utf-8") as listing:
        pairs = [line.rstrip("\n").split("\t", 1) for line in listing if line.strip()]
    compiled = {path for target, path in pairs if linked(target, targets)}
    if not compiled:
        raise SystemExit(f"notices.py: no file of {' '.join(targets)} in {record}/compiled-files.txt")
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

    shutil.copy(os.path.join(record, "LICENSES", "LGPL-3.0-only.txt"), os.path.join(out, "QT-LICENSE-LGPL-3.0.txt"))
    lines = [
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
    return lines


def linked_members(link_map):
    """What the linker's map shows it took in: (file, member) pairs, member
    None for an object file loaded whole."""
    found = set()
    with open(link_map, encoding="utf-8", errors="replace") as listing:
        for line in listing:
            member = re.match(r"(/\S+?\.a)\(([^)]+)\)", line)
            if member:
                found.add((os.path.realpath(member[1]), member[2]))
                continue
            loaded = re.match(r"LOAD (/\S+\.o)$", line.rstrip())
            if loaded:
                found.add((os.path.realpath(loaded[1]), None))
    return found


def packages_of(paths):
    """The Debian package of each path that one installed: {path: package}."""
    result = subprocess.run(["dpkg-query", "-S", *sorted(paths)], capture_output=True, text=True)
    owners = {}
    for line in result.stdout.splitlines():
        package, _, path = line.partition(": ")
        if path in paths:
            owners[path] = package.split(":")[0]
    return owners


def source_names(objdump, path):
    """The source file each member of an archive (or an object file) was
    compiled from, as its debug information names it: {member: path}, member
    None for an object file."""
    output = subprocess.run(
        [objdump, "--dwarf=info", "--dwarf-depth=1", path], check=True, capture_output=True, text=True
    ).stdout
    names = {}
    member = None
    in_unit = False
    for line in output.splitlines():
        header = re.match(r"(\S+):\s+file format ", line)
        if header:
            member = header[1] if path.endswith(".a") else None
            in_unit = False
        elif "DW_TAG_compile_unit" in line:
            in_unit = True
        elif in_unit and "DW_AT_name" in line:
            # "DW_AT_name : path" or "DW_AT_name : (indirect string, offset: 0x7): path"
            name = line.split(":", 1)[1].strip()
            if name.startswith("("):
                name = name.split("): ", 1)[1]
            names.setdefault(member, os.path.normpath(name))
            in_unit = False
    return names


def licence_text(copyright_file, synopsis, own):
    """The text of one licence of a paragraph: its own text OWN, or that of
    the licence paragraph of that name."""
    if own.strip():
        return own
    for standalone in copyright_file.all_license_paragraphs():
        if standalone.license.synopsis == synopsis and standalone.license.text.strip():
            return standalone.license.text
    raise SystemExit(f"notices.py: no text of the licence {synopsis} in the copyright file")


GCC_EXCEPTION = re.compile(r"^GCC RUNTIME LIBRARY EXCEPTION$.*?^requirements of the license of GCC\.$", re.M | re.S)


def runtime_notices(link_map, objdump, out):
    """The notices of what the link took in from Debian's packages; the lines
    of THIRD-PARTY.txt that list them."""
    from debian.copyright import Copyright  # python3-debian

    members = linked_members(link_map)
    owners = packages_of({path for path, _ in members})
    by_package = {}
    for path, member in members:
        if path in owners:
            by_package.setdefault(owners[path], []).append((path, member))
    if not by_package:
        raise SystemExit(f"notices.py: {link_map} shows no file of a Debian package")

    lines = [
        "It also links, statically, the runtime of the compiler that built it:",
        "the parts below of Debian's MinGW-w64 and GCC packages. The source files",
        "listed are those of the parts linked in.",
        "",
    ]
    for package in sorted(by_package):
        version = subprocess.run(
            ["dpkg-query", "-W", "-f=${Version}", package], check=True, capture_output=True, text=True
        ).stdout
        copyright_path = f"/usr/share/doc/{package}/copyright"
        with open(copyright_path, encoding="utf-8") as source:
            text = source.read()
        linked = by_package[package]
        if text.startswith("Format:"):
            parsed = Copyright(text.splitlines(True), strict=False)
            lines += dep5_notices(parsed, package, version, linked, objdump, out)
            continue
        exception = GCC_EXCEPTION.search(text)
        if not exception:
            raise SystemExit(f"notices.py: no way to choose the notices of {package} from {copyright_path}")
        name = "gcc-runtime-library-exception.txt"
        with open(os.path.join(out, "THIRD-PARTY", name), "w", encoding="utf-8", newline="\r\n") as target:
            target.write(exception[0] + "\n")
        files = sorted({os.path.basename(path) for path, _ in linked})
        title = f"GCC's runtime libraries (Debian's {package} {version})"
        lines += [title, "-" * len(title)]
        lines += ["Licence: GNU General Public License, version 3 or later, with the GCC Runtime Library Exception"]
        lines += ["Licence text: LICENSE.txt, THIRD-PARTY/" + name]
        lines += ["Linked from: " + ", ".join(files)]
        lines += ["Copyright (C) Free Software Foundation, Inc.", ""]
    return lines


def covering(copyright_file, source):
    """The paragraphs that cover a source file. The assembler records a file's
    name without its folder: such a name is taken as being in each folder
    whose pattern for its file name matches it (not a bare "*"), or else
    falls under the paragraph for every file."""
    candidates = [source]
    if "/" not in source:
        patterns = [pattern for paragraph in copyright_file.all_files_paragraphs() for pattern in paragraph.files]
        candidates = [
            os.path.join(os.path.dirname(pattern), source)
            for pattern in patterns
            if "/" in pattern and os.path.basename(pattern) != "*"
            and fnmatch.fnmatchcase(source, os.path.basename(pattern))
        ] or candidates
    found = {}
    for candidate in candidates:
        paragraph = copyright_file.find_files_paragraph(candidate)
        if paragraph is None:
            raise SystemExit(f"notices.py: no paragraph of the copyright file covers {candidate}")
        found[id(paragraph)] = paragraph
    return list(found.values())


def dep5_notices(copyright_file, package, version, linked, objdump, out):
    """The paragraphs of a machine-readable copyright file that cover the
    source of the members linked; a member whose source is not named falls
    under the paragraph for every file."""
    upstream = copyright_file.header.upstream_name or package
    chosen = {}
    for path in sorted({path for path, _ in linked}):
        names = source_names(objdump, path)
        for _, member in sorted(item for item in linked if item[0] == path):
            source = names.get(member)
            # An import library's members carry no source name: the archive's.
            for paragraph in covering(copyright_file, source or ""):
                chosen.setdefault(id(paragraph), (paragraph, set()))[1].add(source or os.path.basename(path))
    lines = []
    for paragraph, sources in sorted(chosen.values(), key=lambda item: item[0].files):
        synopsis = paragraph.license.synopsis
        texts = []
        for part in re.split(r" and | or |, ", synopsis):
            own = paragraph.license.text if part == synopsis else ""
            name = f"{upstream}-{re.sub(r'[^A-Za-z0-9.+-]', '_', part)}.txt"
            with open(os.path.join(out, "THIRD-PARTY", name), "w", encoding="utf-8", newline="\r\n") as target:
                target.write(licence_text(copyright_file, part, own).strip("\n") + "\n")
            texts.append("THIRD-PARTY/" + name)
        title = f"{upstream}, {synopsis} (Debian's {package} {version})"
        lines += [title, "-" * len(title)]
        lines += [f"Licence: {synopsis}", "Licence text: " + ", ".join(texts)]
        lines += ["Linked from: " + ", ".join(sorted(sources))]
        lines += [line.strip() for line in paragraph.copyright.splitlines() if line.strip()]
        lines.append("")
    return lines


def select(record, link_map, objdump, out, listing, targets):
    os.makedirs(os.path.join(out, "THIRD-PARTY"), exist_ok=True)
    lines = [
        "Third-party code in tyrecalc.exe",
        "================================",
        "",
    ]
    lines += qt_notices(record, out, targets)
    lines += runtime_notices(link_map, objdump, out)
    with open(os.path.join(out, "THIRD-PARTY.txt"), "w", encoding="utf-8", newline="\r\n") as target:
        target.write("\n".join(lines))
    top = os.path.dirname(os.path.abspath(out))
    written = [os.path.join(out, "QT-LICENSE-LGPL-3.0.txt"), os.path.join(out, "THIRD-PARTY.txt")]
    written += [os.path.join(out, "THIRD-PARTY", name) for name in sorted(os.listdir(os.path.join(out, "THIRD-PARTY")))]
    with open(listing, "w", encoding="utf-8") as target:
        target.writelines(os.path.relpath(path, top) + "\n" for path in written)


def main(argv):
    if len(argv) == 5 and argv[1] == "collect":
        collect(*argv[2:])
    elif len(argv) >= 8 and argv[1] == "select":
        select(*argv[2:7], argv[7:])
    else:
        print(__doc__, file=sys.stderr)
        return 2
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
