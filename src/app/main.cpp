// SPDX-FileCopyrightText: 2026 tyrecalc developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "app/command_line.h"
#include "app/show_window.h"
#include "app/start.h"
#include "window/form1_window.h"

#include <QApplication>

// Settles the command line before any window exists, then runs the event loop.
int main(int argc, char* argv[])
{
    useUtf8CharacterType();
    if (const auto exitCode = answerOwnOptions(argc, argv))
        return *exitCode;
    const auto app = openApplication(argc, argv);
    // After `-style fusion x` Qt has taken its option, so x is refused with status 2.
    if (const auto exitCode = refuseLeftovers(QCoreApplication::arguments()))
        return *exitCode;
    // Declared after app, so destroyed before it.
    Form1Window window;
    showWindow(window);
    return QApplication::exec();
}
