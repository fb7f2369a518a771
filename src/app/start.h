// SPDX-FileCopyrightText: 2026 tyrecalc developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The two steps before the window: a character set Qt can work with, and an
// application object on a display, or one line saying why there is none.
#pragma once

#include "app/utf8_character_type.h"

#include <QApplication>

#include <memory>

// The application on the display Qt chooses, with the program's name, version
// and desktop file name. Where no display can be opened it prints one line
// saying how to get the window and ends the program with exit status 1,
// instead of Qt's abort.
std::unique_ptr<QApplication> openApplication(int& argc, char* argv[]);
