#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 tyrecalc developers
# SPDX-License-Identifier: GPL-3.0-or-later
#
# program_file.sh TYRECALC-VERSION-windows-x86_64.zip
#
# What a Windows user downloads: a zip of the program, its licence and a
# README; a 64-bit GUI program that needs no DLL but Windows' own, with no link
# time stamp, carrying the window's icon, the project's version and a manifest
# that makes it aware of each monitor's scaling.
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
expected = ["tyrecalc/tyrecalc.exe", "tyrecalc/LICENSE.txt", "tyrecalc/README.txt"]
if names != expected:
    sys.exit(f"program_file: the zip holds {names}, expected {expected}")
if {info.date_time for info in archive.infolist()} != {(1980, 1, 1, 0, 0, 0)}:
    sys.exit("program_file: the zip's entries carry file times")
archive.extractall(sys.argv[2])
PYTHON
exe=$work/tyrecalc/tyrecalc.exe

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
imports=$(sed -n 's/^[[:space:]]*DLL Name: //p' "$work/headers" | tr 'A-Z' 'a-z' | sort -u)
[ -n "$imports" ] || fail "no imports read"
for dll in $imports; do
    case $dll in api-ms-win-*) continue ;; esac
    case " ${system_dlls[*]} " in
    *" $dll "*) ;;
    *) fail "imports $dll, which Windows does not have" ;;
    esac
done
echo "program_file: imports" $imports

# The resources, read back as a resource script.
x86_64-w64-mingw32-windres -i "$exe" -O rc -o "$work/resources.rc" 2>"$work/windres.log" ||
    fail "no resources read: $(cat "$work/windres.log")"
grep -q 'RT_GROUP_ICON' "$work/resources.rc" && grep -q 'RT_ICON' "$work/resources.rc" || fail "no icon resource"
grep -q "VALUE \"FileVersion\", \"$version\"" "$work/resources.rc" || fail "no file version $version"
grep -q "VALUE \"ProductVersion\", \"$version\"" "$work/resources.rc" || fail "no product version $version"
grep -q 'PerMonitorV2' "$work/resources.rc" || fail "the manifest does not declare per-monitor DPI awareness"

[ "$failed" -eq 0 ]
echo "program_file: $zip: a GUI program of $(stat -c %s "$exe") bytes with its icon, version $version and manifest"
