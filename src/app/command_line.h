// SPDX-FileCopyrightText: 2026 tyrecalc developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The program's command line. It has only two options of its own, --help and
// --version, which answer before any application object exists, so also on a
// machine without a display. Everything else goes to Qt unchanged: Qt takes
// the options it knows (its own, its platform plugin's, its style's) out of
// argv as the application object is built, and what it leaves is an error.
#pragma once

#include <QStringList>

#include <optional>

// Prints the help or the version and gives the exit code; gives nothing when
// neither was asked for.
std::optional<int> answerOwnOptions(int argc, char* argv[]);

// Given what is left of the command line once Qt has taken its options
// (QCoreApplication::arguments()), prints the error for the first leftover and
// gives the exit code; gives nothing when only the program's name is left.
std::optional<int> refuseLeftovers(const QStringList& arguments);
