// SPDX-FileCopyrightText: 2026 tyrecalc developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The floor for the page: the calculator's 58 controls as plain Qt widgets in
// a window of its size, with Qt's own fonts and no picture, built with the
// same Qt for WebAssembly. What any Qt Widgets page of the calculator's
// controls must download and do before its first paint (web.sh).
#include <QApplication>
#include <QCheckBox>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QWidget>

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    QWidget window;
    window.setFixedSize(543, 556);
    // Four buttons, then six rows of three fields, two separators, a result,
    // its unit, a toggle and a frame.
    const char* const commands[] = {"reset all values", "set imperial", "compute diam", "compare"};
    for (int i = 0; i < 4; ++i)
        (new QPushButton(QString::fromLatin1(commands[i]), &window))
            ->setGeometry(32 + (i % 2) * 280, 24 + (i / 2) * 400, 200, 40);
    for (int row = 0; row < 6; ++row) {
        const int y = 88 + row * 48;
        (new QLineEdit(&window))->setGeometry(32, y, 65, 41);
        (new QLabel(QStringLiteral("/"), &window))->setGeometry(97, y, 17, 41);
        (new QLineEdit(&window))->setGeometry(112, y, 57, 41);
        (new QLabel(QStringLiteral("R"), &window))->setGeometry(168, y, 33, 41);
        (new QLineEdit(&window))->setGeometry(200, y, 57, 41);
        (new QLabel(&window))->setGeometry(312, y, 97, 41);
        (new QLabel(QStringLiteral("cm"), &window))->setGeometry(408, y, 65, 41);
        (new QCheckBox(&window))->setGeometry(472, y, 41, 41);
        auto* frame = new QFrame(&window);
        frame->setFrameShape(QFrame::Box);
        frame->setGeometry(312, y, 193, 41);
    }
    window.show();
    return app.exec();
}
