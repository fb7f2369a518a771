#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 tyrecalc developers
# SPDX-License-Identifier: GPL-3.0-or-later
#
# node.sh PROGRAM.js [ARGUMENT...]
#
# Runs a program built for WebAssembly under node, as CTest's emulator for the
# browser build's tests. Node 20's own fetch would make emscripten's loader
# fetch the .wasm as a URL; without it the loader reads the file.
exec node --no-experimental-fetch "$@"
