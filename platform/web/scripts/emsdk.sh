# SPDX-FileCopyrightText: 2026 tyrecalc developers
# SPDX-License-Identifier: GPL-3.0-or-later
#
# emsdk.sh: sourced by the web build's scripts. Debian's emscripten as the
# tools of an emscripten SDK, which is what Qt's wasm build looks for:
#   EMSDK                  a folder whose .emscripten names the emscripten
#                          root inside it, where emcc and em++ are found
#   NODE_PATH              Debian's node modules (acorn), which emcc needs
#   EMSCRIPTEN_TOOLCHAIN   emscripten's CMake toolchain file
# The stand-in folder is made once in the tyrecalc cache.
if ! command -v emcc >/dev/null; then
    echo "emsdk.sh: no emcc (Debian: emscripten)" >&2
    return 1
fi
export NODE_PATH=/usr/share/nodejs${NODE_PATH:+:$NODE_PATH}
export EMSCRIPTEN_TOOLCHAIN=/usr/share/emscripten/cmake/Modules/Platform/Emscripten.cmake
EMSDK=${TYRECALC_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/tyrecalc}/emsdk
export EMSDK
if [ ! -x "$EMSDK/emscripten/em++" ]; then
    mkdir -p "$EMSDK/emscripten"
    ln -sfn "$(command -v emcc)" "$EMSDK/emscripten/emcc"
    ln -sfn "$(command -v em++)" "$EMSDK/emscripten/em++"
    echo "EMSCRIPTEN_ROOT = 'emscripten'" >"$EMSDK/.emscripten"
fi
