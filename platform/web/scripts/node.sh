#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 tyrecalc developers
# SPDX-License-Identifier: GPL-3.0-or-later
#
# node.sh PROGRAM.js [ARGUMENT...]
#
# Runs a program built for WebAssembly under node, as CTest's emulator for the
# browser build's tests, with the program's exit status as its own. A Qt
# program's .js only defines the function that makes an instance of it (Qt
# links it so, for pages that start it when they choose): that is called
# with the arguments. Node 20's own fetch would make emscripten's loader
# fetch the .wasm as a URL; without it the loader reads the file. From Qt
# 6.8, Qt's Core asks the browser's navigator for the visitor's languages,
# which node 20 does not have: it is given an English one.
exec node --no-experimental-fetch -e '
globalThis.navigator ??= { language: "en-US", languages: ["en-US"] };
const program = require(require("path").resolve(process.argv[1]));
if (typeof program === "function")
    program({arguments: process.argv.slice(2)});
' "$@"
