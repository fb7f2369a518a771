#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 tyrecalc developers
# SPDX-License-Identifier: GPL-3.0-or-later
#
# program_file.sh TYRECALC-VERSION-windows-x86_64.zip
#
# What a Windows user downloads: a zip of the program, its licence, Qt's
# licence and the third-party notices (Qt's and the compiler runtime's), and a
# README, with the source archive
# and SHA256SUMS beside it; a 64-bit GUI program that needs no DLL but
# Windows' own, with no link time stamp, carrying the window's icon in every
# size Windows shows, the project's version and a manifest that makes it
# aware of each monitor's scaling.
set -euo pipefail

zip=${1:?usage: program_file.sh ZIP}
version=$(basename "$zip")
version=${version#tyrecalc-}
version=${version%-windows-x86_64.zip}
work=$(mktemp -d "${TMPDIR:-/tmp}/tyrecalc-program-file.XXXXXX")
trap 'rm -rf "$work"' EXIT
failed=0
fail() {
    echo "program_file: $*" >&2
    failed=1
}

python3 - "$zip" "$work" <<'PYTHON'
import sys, zipfile
archive = zipfile.ZipFile(sys.argv[1])
names = archive.namelist()
expected = ["tyrecalc/tyrecalc.exe", "tyrecalc/LICENSE.txt", "tyrecalc/README.txt",
            "tyrecalc/QT-LICENSE-LGPL-3.0.txt", "tyrecalc/THIRD-PARTY.txt"]
if names[:len(expected)] != expected:
    sys.exit(f"program_file: the zip holds {names}, expected {expected} first")
notices = names[len(expected):]
if not notices or any(not name.startswith("tyrecalc/THIRD-PARTY/") for name in notices):
    sys.exit(f"program_file: after the README the zip holds {notices}, expected the THIRD-PARTY folder")
if {info.date_time for info in archive.infolist()} != {(1980, 1, 1, 0, 0, 0)}:
    sys.exit("program_file: the zip's entries carry file times")
archive.extractall(sys.argv[2])
PYTHON
exe=$work/tyrecalc/tyrecalc.exe
folder=$work/tyrecalc

# The README names the version, the project's address, every kind of row,
# the keys and Copy, and where the source is.
readme=$folder/README.txt
for phrase in "tyrecalc $version for Windows" "https://" "width in millimetres" \
    "section in hundredths of an inch" "overall diameter in inches" "Tab" "Enter" "Copy" \
    "tyrecalc-$version-windows-x86_64-source.tar" "SHA256SUMS"; do
    grep -qF "$phrase" "$readme" || fail "the README does not say \"$phrase\""
done
if grep -E '@[A-Za-z_]+@' "$readme" >&2; then
    fail "the README holds an unset @VARIABLE@"
fi

# Qt's licence and a notice of each bundled library Qt's configure step turns
# on for Windows, each with its licence text; the LGPL's own text.
grep -q 'GNU LESSER GENERAL PUBLIC LICENSE' "$folder/QT-LICENSE-LGPL-3.0.txt" || fail "no LGPL text for Qt"
for component in zlib libpng pcre2 harfbuzz-ng doubleconversion freetype; do
    [ -s "$folder/THIRD-PARTY/$component.txt" ] || fail "no licence text of $component in THIRD-PARTY/"
done
for name in "$folder"/THIRD-PARTY/*.txt; do
    grep -qF "THIRD-PARTY/$(basename "$name")" "$folder/THIRD-PARTY.txt" ||
        fail "THIRD-PARTY.txt does not name $(basename "$name")"
done
# The program leaves Qt's JPEG reader out, so its notice is not there.
[ ! -e "$folder/THIRD-PARTY/libjpeg.txt" ] || fail "libjpeg's notice, for a reader the program does not link"
# The compiler's runtime, linked statically: MinGW-w64's C runtime (its start
# code in every program, under the project's ZPL), its POSIX threads library
# (winpthreads, MIT's expat licence), which the POSIX thread model brings in,
# and GCC's runtime libraries under their exception to the GPL.
for source in mingw-w64-crt/crt/crtexe.c mingw-w64-libraries/winpthreads/src/thread.c; do
    grep -qF "$source" "$folder/THIRD-PARTY.txt" || fail "THIRD-PARTY.txt does not list $source"
done
grep -qF 'Names of the copyright holders must not be used' "$folder/THIRD-PARTY/mingw-w64-ZPL-2.1.txt" ||
    fail "no ZPL text of MinGW-w64's runtime"
grep -qF 'Permission is hereby granted, free of charge' "$folder/THIRD-PARTY/mingw-w64-expat.txt" ||
    fail "no expat licence text of winpthreads"
grep -qF 'GCC RUNTIME LIBRARY EXCEPTION' "$folder/THIRD-PARTY/gcc-runtime-library-exception.txt" ||
    fail "no text of GCC's runtime library exception"

# Beside the zip: the source archive, with tyrecalc's source and the Debian
# source package of Qt, and the checksums of both.
downloads=$(dirname "$zip")
source_tar=$downloads/tyrecalc-$version-windows-x86_64-source.tar
(cd "$downloads" && sha256sum --quiet -c SHA256SUMS) || fail "SHA256SUMS does not match"
for file in "$zip" "$source_tar"; do
    grep -qF "  $(basename "$file")" "$downloads/SHA256SUMS" || fail "SHA256SUMS has no line for $(basename "$file")"
done
tar -tf "$source_tar" >"$work/source-list" || fail "no source archive $source_tar"
# Owned by root, with modes 0755 and 0644 alone, whoever built it under
# whatever umask.
tar --numeric-owner -tvf "$source_tar" | awk '$2 != "0/0" || ($1 !~ /^-rw-r--r--$|^-rwxr-xr-x$|^drwxr-xr-x$/)' \
    >"$work/odd-entries"
[ ! -s "$work/odd-entries" ] || fail "source archive entries not root's or not 0755/0644: $(head -n 3 "$work/odd-entries")"
top=tyrecalc-$version-windows-x86_64-source
for entry in "$top/tyrecalc/Makefile" "$top/tyrecalc/platform/windows/scripts/qt.sh" \
    "$top/tyrecalc/src/app/main.cpp" "$top/qt-configure-options.txt"; do
    grep -qxF "$entry" "$work/source-list" || fail "the source archive has no $entry"
done
for pattern in '\.dsc' '\.orig\.tar\.[a-z]+' '\.debian\.tar\.[a-z]+'; do
    grep -Eqx "$top/qt6-base_[^/]*$pattern" "$work/source-list" || fail "the source archive has no qt6-base_*$pattern"
done
# The Qt source package is whole: every file its .dsc names, with the
# checksum the .dsc gives.
mkdir "$work/qt-package"
tar -xf "$source_tar" -C "$work/qt-package" --strip-components=1 --wildcards "$top/qt6-base_*" ||
    fail "no qt6-base files unpacked from $source_tar"
(
    cd "$work/qt-package"
    sed -n '/^Checksums-Sha256:/,/^[^ ]/s/^ \([0-9a-f]\{64\}\) [0-9]* \(.*\)$/\1  \2/p' qt6-base_*.dsc >sums
    [ -s sums ] && sha256sum --quiet -c sums
) || fail "the qt6-base source package in the source archive is not the one its .dsc names"

# No path of the machine that built it (its home, the Qt cache, the work
# tree) is in the program; "C:/tmp" is Qt's own, a Windows path.
if x86_64-w64-mingw32-strings -a "$exe" | grep -E '(^|[^A-Za-z:])/(root|home|tmp|work|build|usr)/' >"$work/paths"; then
    fail "the program holds paths of the machine that built it: $(head -n 3 "$work/paths" | tr '\n' ' ')"
fi

x86_64-w64-mingw32-objdump -p "$exe" >"$work/headers"
grep -q 'file format pei-x86-64' "$work/headers" || fail "not a 64-bit x86 program"
grep -Eq '^Subsystem[[:space:]]+00000002' "$work/headers" || fail "not a GUI subsystem program"
grep -Eq '^Time/Date[[:space:]]+Thu Jan  1 00:00:00 1970' "$work/headers" || fail "the link time stamp is set"

# Windows' own DLLs, which every Windows 10 and 11 has, and its API sets
# (api-ms-win-*), which Windows resolves to them.
system_dlls=(advapi32.dll authz.dll comdlg32.dll d2d1.dll d3d11.dll d3d9.dll dcomp.dll dwmapi.dll dwrite.dll
    dxgi.dll gdi32.dll imm32.dll kernel32.dll mpr.dll msvcrt.dll netapi32.dll ole32.dll oleaut32.dll rpcrt4.dll
    setupapi.dll shcore.dll shell32.dll shlwapi.dll user32.dll userenv.dll uxtheme.dll version.dll winmm.dll
    ws2_32.dll wtsapi32.dll)
imports=$(sed -n 's/^[[:space:]]*DLL Name: //p' "$work/headers" | tr '[:upper:]' '[:lower:]' | sort -u)
[ -n "$imports" ] || fail "no imports read"
for dll in $imports; do
    case $dll in api-ms-win-*) continue ;; esac
    case " ${system_dlls[*]} " in
    *" $dll "*) ;;
    *) fail "imports $dll, which Windows does not have" ;;
    esac
done
echo "program_file: imports $(echo "$imports" | tr '\n' ' ')"

# The resources, read back as a resource script.
x86_64-w64-mingw32-windres -i "$exe" -O rc -o "$work/resources.rc" 2>"$work/windres.log" ||
    fail "no resources read: $(cat "$work/windres.log")"
if ! grep -q 'RT_GROUP_ICON' "$work/resources.rc" || ! grep -q 'RT_ICON' "$work/resources.rc"; then
    fail "no icon resource"
fi

# The icon group, read from the compiled resources: every size Windows shows
# at 100 % to 200 % scaling and in Explorer's views, each entry decoded far
# enough to see its own size: a PNG from 64 px up, a 32-bit bitmap below.
x86_64-w64-mingw32-windres -i "$exe" -O res -o "$work/resources.res" 2>>"$work/windres.log" ||
    fail "no resources read: $(cat "$work/windres.log")"
icons=$(python3 - "$work/resources.res" <<'PYTHON'
import struct, sys
data = open(sys.argv[1], "rb").read()

def name(offset):
    if data[offset:offset + 2] == b"\xff\xff":
        return struct.unpack_from("<H", data, offset + 2)[0], offset + 4
    end = offset
    while data[end:end + 2] != b"\0\0":
        end += 2
    return data[offset:end].decode("utf-16-le"), end + 2

resources, offset = {}, 0
while offset < len(data):
    size, header = struct.unpack_from("<II", data, offset)
    kind, after = name(offset + 8)
    ident, _ = name(after)
    resources[(kind, ident)] = data[offset + header:offset + header + size]
    offset += (header + size + 3) & ~3
groups = [value for (kind, _), value in resources.items() if kind == 14]
if len(groups) != 1:
    sys.exit(f"{len(groups)} icon groups, expected 1")
_, kind, count = struct.unpack_from("<HHH", groups[0])
sizes = []
for i in range(count):
    width, height, _, _, _, bits, length, ident = struct.unpack_from("<BBBBHHIH", groups[0], 6 + 14 * i)
    width, height = width or 256, height or 256
    image = resources.get((3, ident))
    if image is None or len(image) != length:
        sys.exit(f"the {width} px entry's image {ident} is missing or of another length")
    if image.startswith(b"\x89PNG\r\n\x1a\n"):
        shown = struct.unpack_from(">II", image, 16)
        form = "png"
    else:
        header, bitmap_width, bitmap_height, _, bitmap_bits = struct.unpack_from("<IiiHH", image)
        shown = (bitmap_width, bitmap_height // 2)
        form = f"bmp{bitmap_bits}" if header == 40 else "unknown"
    if shown != (width, height) or bits != 32:
        sys.exit(f"the {width} x {height} entry holds a {shown[0]} x {shown[1]} image of {bits} bits")
    sizes.append(f"{width}:{form}")
print(" ".join(sizes))
PYTHON
) || fail "the icon group: $icons"
echo "program_file: icon sizes $icons"
expected_icons="16:bmp32 20:bmp32 24:bmp32 32:bmp32 40:bmp32 48:bmp32 64:png 256:png"
[ "$icons" = "$expected_icons" ] || fail "the icon holds $icons, expected $expected_icons"
grep -q "VALUE \"FileVersion\", \"$version\"" "$work/resources.rc" || fail "no file version $version"
grep -q "VALUE \"ProductVersion\", \"$version\"" "$work/resources.rc" || fail "no product version $version"
grep -q 'PerMonitorV2' "$work/resources.rc" || fail "the manifest does not declare per-monitor DPI awareness"

[ "$failed" -eq 0 ]
echo "program_file: $zip: a GUI program of $(stat -c %s "$exe") bytes with its icon, version $version and manifest"
