// SPDX-FileCopyrightText: 2026 tyrecalc developers
// SPDX-License-Identifier: GPL-3.0-or-later

// A window of the calculator's size with one label and one line edit in the
// default font: the least a Qt window that shows any text pays.
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QWidget>

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    QWidget window;
    window.setFixedSize(543, 556);
    auto* label = new QLabel(QStringLiteral("label"), &window);
    label->setGeometry(8, 8, 200, 30);
    auto* edit = new QLineEdit(&window);
    edit->setGeometry(8, 46, 200, 30);
    window.show();
    return app.exec();
}
