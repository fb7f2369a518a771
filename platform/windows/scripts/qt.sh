#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 tyrecalc developers
# SPDX-License-Identifier: GPL-3.0-or-later
#
# qt.sh
#
# Why a script: Debian has no Qt for Windows, and a static one must be built
# from source with the cross compiler; no tool of Debian's does that.
#
# Prints the folder of a static Qt for 64-bit Windows, built once from
# Debian's own source of qt6-base at the host Qt's version and kept in a cache
# outside the checkout:
#   ${TYRECALC_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/tyrecalc}/qt-<version>-<hash>
# where the hash covers the configure options and the toolchain file, so a
# change of either builds a new Qt instead of reusing a stale one. The Qt is
# built in a temporary folder next to it and renamed into place only when its
# install is complete, so an interrupted build never leaves a half cache.
# Progress goes to stderr; stdout carries the folder alone.
#
# The source is Debian's, fetched with apt-get source; or, with
# TYRECALC_QT_DSC naming a .dsc (the one in the Windows source archive), that
# package, unpacked with dpkg-source and no network.
set -euo pipefail

here=$(cd "${BASH_SOURCE[0]%/*}" && pwd)
root=$(cd "$here/../../.." && pwd)
toolchain=$root/platform/windows/toolchain.cmake
jobs=${JOBS:-$(nproc)}
[ "$jobs" -le 8 ] || jobs=8

version=$(dpkg-query -W -f='${Version}' qt6-base-dev)
if [ -z "$version" ]; then
    echo "qt.sh: qt6-base-dev is not installed, so there is no host Qt to match" >&2
    exit 1
fi

# Static libraries and a static C++ runtime, so the .exe needs no DLL but
# Windows' own. Bundled third-party code where Windows has no system copy.
# Debian's tarball has no src/3rdparty/wintab, hence no tablet events. QtTest
# for the project's test suites, and the offscreen platform plugin for the
# window suites that run without a desktop, which needs FreeType (bundled);
# JPEG for the pictures those suites compare with.
#
# Only what the program and its tests use is built. The window has labels,
# line edits, push buttons, a context menu, a message box and tooltips in the
# Windows and Fusion styles; no dock widgets, MDI, graphics view, standard
# dialogs, rich text formats beyond the HTML a label may hold, image formats
# but PNG and JPEG, printing, networking, the Direct2D platform (Direct2D
# 1.1; plain Direct2D stays, as the DirectWrite font database needs it), tray
# icons or session management. Qt 6.4 includes some widgets whatever the features say, which
# must stay: the main window, the tool bar and the menu bar (the widgets'
# compatibility functions), and the input dialog (the Windows style).
# Precompiled headers stay on, as Qt builds by default: Core, Gui and Widgets
# parse their headers once instead of in every file, which takes about a
# quarter off the build (the small plugins, each precompiling a header of its
# own, take a little longer).
options=(
    -xplatform win32-g++
    -qt-host-path /usr
    -release -static -static-runtime
    -optimize-size
    -nomake examples -nomake tests -nomake benchmarks
    -qt-zlib -qt-pcre -qt-libpng -qt-libjpeg -qt-harfbuzz -qt-doubleconversion -qt-freetype
    -no-opengl -no-dbus -no-icu -no-fontconfig
    -no-feature-tabletevent
    -no-feature-sql -no-feature-network -no-feature-printsupport
    -no-feature-concurrent -no-feature-xml
    -feature-testlib -feature-widgets
    -no-feature-vulkan
    -no-feature-direct2d1_1
    -no-feature-sessionmanager -no-feature-systemtrayicon
    -no-feature-gif -no-feature-ico -no-feature-movie -no-feature-pdf
    -no-feature-imageformat_ppm -no-feature-imageformat_xbm
    -no-feature-textodfwriter -no-feature-textmarkdownreader -no-feature-textmarkdownwriter
    -no-feature-undocommand -no-feature-undostack -no-feature-undogroup -no-feature-undoview
    -no-feature-mimetype-database -no-feature-itemmodeltester
    -no-feature-hijricalendar -no-feature-islamiccivilcalendar -no-feature-jalalicalendar
    -no-feature-graphicsview -no-feature-graphicseffect
    -no-feature-dockwidget -no-feature-mdiarea
    -no-feature-calendarwidget -no-feature-datetimeedit -no-feature-dial -no-feature-lcdnumber
    -no-feature-splashscreen -no-feature-toolbox -no-feature-textbrowser -no-feature-syntaxhighlighter
    -no-feature-keysequenceedit -no-feature-commandlinkbutton -no-feature-fontcombobox
    -no-feature-colordialog -no-feature-filedialog -no-feature-fontdialog -no-feature-progressdialog
    -no-feature-errormessage -no-feature-wizard
    -no-feature-columnview -no-feature-datawidgetmapper -no-feature-treewidget -no-feature-tablewidget
    -no-feature-fscompleter
)

# Debian keeps the host Qt's CMake packages under the multiarch folder, where
# Qt's cross build does not look by itself.
host_cmake=$(dirname "$(dirname "$(dpkg -L qt6-base-dev | grep -m1 '/cmake/Qt6HostInfo/Qt6HostInfoConfig.cmake$')")")

cache=${TYRECALC_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/tyrecalc}
# Two builds of one Qt give the same libraries: the random build folder's paths
# (in assertions' file names) are mapped away, and the MIME database is packed
# by Qt's Perl script, whose gzip header carries no time, not by CMake's.
prefix_map='-ffile-prefix-map=<build folder>/='
reproducible=(-DQT_AVOID_CMAKE_ARCHIVING_API=ON)
# Qt writes its install prefix into QtCore, and so into the program: the same
# fixed one for every build, wherever the cache is, and moved into the cache
# once installed (Qt's CMake packages find their files from where they are).
install_prefix=/tyrecalc-qt
hash=$(printf '%s\n' "$install_prefix" "${options[@]}" "$prefix_map" "${reproducible[@]}" | cat - "$toolchain" |
    sha256sum | cut -c1-12)
# A Debian version may hold ':' or '~', which CMake prefixes do not like.
prefix=$cache/qt-${version//[^A-Za-z0-9.+-]/_}-$hash

if [ -f "$prefix/lib/cmake/Qt6/Qt6Config.cmake" ]; then
    echo "qt.sh: reusing $prefix" >&2
    echo "$prefix"
    exit 0
fi

mkdir -p "$cache"
work=$(mktemp -d "$cache/.build-XXXXXX")
trap 'rm -rf "$work"' EXIT

# A failed step shows its first errors and its end, and keeps its whole log
# in the cache, as the build folder goes.
failed() {
    local log=$1 kept=$cache/qt-failed-${1##*/}
    cp "$log" "$kept"
    grep -E '^FAILED|error:' "$log" | head -n 20 >&2 || true
    tail -n 40 "$log" >&2
    echo "qt.sh: failed; the whole log is $kept" >&2
    exit 1
}

# Debian's source package, as every cross build of Qt takes it.
if [ -n "${TYRECALC_QT_DSC:-}" ]; then
    dsc_version=$(sed -n 's/^Version: //p' "$TYRECALC_QT_DSC")
    if [ "$dsc_version" != "$version" ]; then
        echo "qt.sh: $TYRECALC_QT_DSC is qt6-base $dsc_version; the host Qt is $version" >&2
        exit 1
    fi
    dsc_folder=$(dirname "$TYRECALC_QT_DSC")
    cp "$TYRECALC_QT_DSC" "$work/"
    sed -n '/^Files:/,/^[^ ]/s/^ [0-9a-f]\{32\} [0-9]* //p' "$TYRECALC_QT_DSC" | while read -r name; do
        cp "$dsc_folder/$name" "$work/"
    done
    echo "qt.sh: unpacking $TYRECALC_QT_DSC" >&2
    # Unpacked into the folder apt-get source would use, so that the build
    # sees the same paths either way.
    (cd "$work" && dpkg-source -x "$(basename "$TYRECALC_QT_DSC")" >&2)
    source=$(find "$work" -mindepth 1 -maxdepth 1 -type d -name 'qt6-base-*' | head -n 1)
else
    source=$("$root/scripts/qt-source.sh" "$work" "$version")
fi

# Configured for the fixed prefix, installed under a staging root and moved
# into the cache at the end.
stage=$work/stage
mkdir -p "$work/build"
echo "qt.sh: configuring ($work/build/configure.log)" >&2
start=$SECONDS
(cd "$work/build" && "$source/configure" -prefix "$install_prefix" "${options[@]}" \
    -- -G Ninja -DCMAKE_TOOLCHAIN_FILE="$toolchain" -DQT_HOST_PATH_CMAKE_DIR="$host_cmake" \
    -DCMAKE_C_FLAGS="-ffile-prefix-map=$work/=" -DCMAKE_CXX_FLAGS="-ffile-prefix-map=$work/=" "${reproducible[@]}" \
    >configure.log 2>&1) || failed "$work/build/configure.log"
echo "qt.sh: configured in $((SECONDS - start)) s; building with $jobs jobs" >&2
start=$SECONDS
cmake --build "$work/build" --parallel "$jobs" >"$work/build/build.log" 2>&1 || failed "$work/build/build.log"
echo "qt.sh: built in $((SECONDS - start)) s" >&2
DESTDIR=$stage cmake --install "$work/build" >"$work/build/install.log" 2>&1 || failed "$work/build/install.log"

# What the program's download needs from this Qt, kept in its folder: the
# Debian source package it was built from (the .dsc and its tarballs, as
# apt-get source fetched them), the configure command, and Qt's licence texts
# with the third-party notices and the list of the source files each library
# compiled, from which the zip's notices are chosen.
record=$stage$install_prefix/tyrecalc
mkdir -p "$record/source"
find "$work" -mindepth 1 -maxdepth 1 -type f -name 'qt6-base_*' -exec cp -t "$record/source" {} +
{
    echo "# qt6-base $version for 64-bit Windows, configured in an empty folder with"
    printf '%q ' configure -prefix "$install_prefix" "${options[@]}" -- -G Ninja \
        -DCMAKE_TOOLCHAIN_FILE=platform/windows/toolchain.cmake \
        "-DQT_HOST_PATH_CMAKE_DIR=$host_cmake" \
        "-DCMAKE_C_FLAGS=$prefix_map" "-DCMAKE_CXX_FLAGS=$prefix_map" "${reproducible[@]}"
    echo
    echo "# then: cmake --build . && cmake --install ."
} >"$record/configure-options.txt"
python3 "$here/notices.py" collect "$source" "$work/build" "$record"

# A concurrent run may have finished first; its Qt is as good as this one.
if mv -T "$stage$install_prefix" "$prefix" 2>/dev/null; then
    echo "qt.sh: installed $prefix" >&2
else
    echo "qt.sh: another build installed $prefix first; using it" >&2
fi
echo "$prefix"
