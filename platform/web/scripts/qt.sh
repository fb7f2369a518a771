#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 tyrecalc developers
# SPDX-License-Identifier: GPL-3.0-or-later
#
# qt.sh
#
# Prints the folder of a static Qt for WebAssembly, built once with Debian's
# emscripten from Debian's own source of qt6-base at the host Qt's version and
# kept in a cache outside the checkout:
#   ${TYRECALC_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/tyrecalc}/qt-wasm-<version>-<hash>
# where the hash covers the configure options and the emscripten version, so a
# change of either builds a new Qt instead of reusing a stale one (an edit of
# this script's words does not). The Qt is built in a temporary folder next to it and renamed into place only when its
# install is complete, so an interrupted build never leaves a half cache.
# Progress goes to stderr (a line per stage, and the build's percentage);
# stdout carries the folder alone.
set -euo pipefail

here=$(cd "${BASH_SOURCE[0]%/*}" && pwd)
root=$(cd "$here/../../.." && pwd)
jobs=${JOBS:-$(nproc)}
[ "$jobs" -le 8 ] || jobs=8

version=$(dpkg-query -W -f='${Version}' qt6-base-dev)
if [ -z "$version" ]; then
    echo "qt.sh: qt6-base-dev is not installed, so there is no host Qt to match" >&2
    exit 1
fi

# emcc, the folder Qt takes for an emscripten SDK, and node for emcc's own
# JavaScript tools.
# shellcheck source=platform/web/scripts/emsdk.sh
source "$here/emsdk.sh"
emscripten_version=$(emcc --version | sed -n '1s/.* \([0-9][0-9.]*\).*/\1/p')

# What the calculator and its tests use, and no more: Core, Gui (with the
# WebGL back end that the wasm platform draws through), Widgets and Test;
# libjpeg, which decodes the pictures the page ships compressed, and Qt's JPEG
# reader on it, which the decoder's test holds it to. One thread, as a
# page without cross-origin isolation gets no shared memory. The bundled
# copies of the libraries, since emscripten has none of its own. Precompiled
# headers stay on: Qt 6.4's wasm platform plugin leaves out includes that
# they happen to bring in (QOpenGLPixelTransferOptions, QMap), and builds
# only with them.
options=(
    -platform wasm-emscripten
    -qt-host-path /usr
    -release -static
    -optimize-size
    -nomake examples -nomake tests -nomake benchmarks
    -qt-zlib -qt-pcre -qt-libpng -qt-libjpeg -qt-harfbuzz -qt-doubleconversion -qt-freetype
    -no-dbus -no-icu -no-fontconfig
    -no-feature-thread
    -no-feature-sql -no-feature-network -no-feature-printsupport
    -no-feature-concurrent -no-feature-xml
    -no-feature-gif -no-feature-ico
    -no-feature-tabletevent
    -feature-testlib -feature-widgets
)

# Debian keeps the host Qt's CMake packages under the multiarch folder, where
# Qt's cross build does not look by itself.
host_cmake=$(dirname "$(dirname "$(dpkg -L qt6-base-dev | grep -m1 '/cmake/Qt6HostInfo/Qt6HostInfoConfig.cmake$')")")

cache=${TYRECALC_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/tyrecalc}
hash=$(printf '%s\n' "${options[@]}" "emscripten $emscripten_version" | sha256sum | cut -c1-12)
# A Debian version may hold ':' or '~', which CMake prefixes do not like.
prefix=$cache/qt-wasm-${version//[^A-Za-z0-9.+-]/_}-$hash

if [ -f "$prefix/lib/cmake/Qt6/Qt6Config.cmake" ]; then
    echo "qt.sh: reusing $prefix" >&2
    echo "$prefix"
    exit 0
fi

mkdir -p "$cache"
work=$(mktemp -d "$cache/.build-XXXXXX")
# A failed build leaves its logs beside the cache for a look.
keep_logs() {
    local status=$?
    [ "$status" -eq 0 ] || cp "$work"/build/*.log "$cache/" 2>/dev/null
    rm -rf "$work"
}
trap keep_logs EXIT

# Debian's source package, as every cross build of Qt takes it.
source=$("$root/scripts/qt-source.sh" "$work" "$version")

# Configured for its final folder, so every path Qt writes into its files is
# right, but installed under a staging root and moved into place at the end.
stage=$work/stage
mkdir -p "$work/build"
echo "qt.sh: configuring Qt for WebAssembly with emscripten $emscripten_version ($work/build/configure.log)" >&2
start=$SECONDS
(cd "$work/build" && "$source/configure" -prefix "$prefix" "${options[@]}" \
    -- -G Ninja -DCMAKE_TOOLCHAIN_FILE="$EMSCRIPTEN_TOOLCHAIN" -DQT_HOST_PATH_CMAKE_DIR="$host_cmake" \
    -DCMAKE_C_FLAGS="-ffile-prefix-map=$work/=" -DCMAKE_CXX_FLAGS="-ffile-prefix-map=$work/=" \
    >configure.log 2>&1) || {
    tail -n 40 "$work/build/configure.log" >&2
    exit 1
}
echo "qt.sh: configured in $((SECONDS - start)) s; building with $jobs jobs" >&2

# Ninja's [done/total] counter, shown as a percentage every five per cent,
# line by line as it comes (Debian's awk, mawk, would read the whole pipe
# before printing any).
start=$SECONDS
cmake --build "$work/build" --parallel "$jobs" 2>&1 | tee "$work/build/build.log" | {
    shown=0
    while IFS= read -r line; do
        [[ $line =~ ^\[([0-9]+)/([0-9]+)\] ]] || continue
        percent=$((100 * BASH_REMATCH[1] / BASH_REMATCH[2]))
        if ((percent >= shown + 5)); then
            shown=$((percent - percent % 5))
            echo "qt.sh: building Qt: $shown %" >&2
        fi
    done
} || {
    tail -n 40 "$work/build/build.log" >&2
    exit 1
}
echo "qt.sh: built in $((SECONDS - start)) s; installing" >&2
DESTDIR=$stage cmake --install "$work/build" >"$work/build/install.log" 2>&1 || {
    tail -n 40 "$work/build/install.log" >&2
    exit 1
}

# A concurrent run may have finished first; its Qt is as good as this one.
if mv -T "$stage$prefix" "$prefix" 2>/dev/null; then
    echo "qt.sh: installed $prefix" >&2
else
    echo "qt.sh: another build installed $prefix first; using it" >&2
fi
echo "$prefix"
