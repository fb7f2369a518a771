// SPDX-FileCopyrightText: 2026 tyrecalc developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The least a Qt Widgets program does to show a window of the calculator's
// size: the yardstick for its start-up time and memory.
#include <QApplication>
#include <QWidget>

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    QWidget window;
    window.setFixedSize(543, 556);
    window.show();
    return app.exec();
}
