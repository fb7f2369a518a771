// SPDX-FileCopyrightText: 2026 tyrecalc developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The steps before the window: a character set Qt can work with, scale
// settings that leave a window to see, and an application object on a
// display, or one line saying why there is none.
#pragma once

#include "app/utf8_character_type.h"

#include <QApplication>
#include <QSize>

#include <memory>
#include <optional>

// The application on the display Qt chooses, with the program's name, version
// and desktop file name. Where no display can be opened it prints one line
// saying how to get the window and ends the program with exit status 1,
// instead of Qt's abort; where the platform asked for (-platform,
// QT_QPA_PLATFORM) is one Qt has no plugin for, it says that, with status 2.
std::unique_ptr<QApplication> openApplication(int& argc, char* argv[]);

// Before the application: a scale factor Qt would take and then have no
// window to show at (0, below 0, NaN, infinite) ends the program with one
// line naming the variable and exit status 2. Gives nothing otherwise, as Qt
// passes over what it cannot read itself.
std::optional<int> refuseScaleSettings();

// Once the application is on a display: a window of the given size (Qt's
// scaled pixels) that at the primary screen's scale would be smaller than a
// pixel, larger than that screen, or beyond Qt's 32767 pixels ends the program
// the same way, naming the scale settings that are set.
std::optional<int> refuseUnshowableSize(const QSize& window);
