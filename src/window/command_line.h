// SPDX-FileCopyrightText: 2026 tyrecalc developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The program's command line, read before any application object exists, so
// that --help and --version answer on a machine without a display.
#pragma once

#include <optional>

// Prints the help, the version or the error for a bad option and gives the
// exit code; gives nothing when the window is to start. Qt's own options
// (-platform, -style, -display, ...) are accepted and left in argv for
// QApplication to take.
std::optional<int> readCommandLine(int argc, char* argv[]);
