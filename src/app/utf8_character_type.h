// SPDX-FileCopyrightText: 2026 tyrecalc developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The character set the program runs in. Each platform has a file of its own;
// the build picks one.
#pragma once

// Keeps the locale the environment asks for, but with a UTF-8 character type
// where it names another (C, POSIX, de_DE): Qt would switch to one itself and
// warn on every start. Number reading and writing never depend on the locale.
// Call it first, before anything of Qt's reads the locale.
void useUtf8CharacterType();
