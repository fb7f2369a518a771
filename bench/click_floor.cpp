// SPDX-FileCopyrightText: 2026 tyrecalc developers
// SPDX-License-Identifier: GPL-3.0-or-later

// A plain push button that changes a label's text on every click, in a window
// of the calculator's size, placed where the calculator has "compute diam" and
// its first diameter label: the yardstick for click to pixels.
#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QWidget>

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    QWidget window;
    window.setFixedSize(543, 556);
    auto* label = new QLabel(&window);
    label->setGeometry(312, 88, 97, 41);
    auto* button = new QPushButton(QStringLiteral("change"), &window);
    button->setGeometry(32, 416, 185, 40);
    bool other = false;
    QObject::connect(button, &QPushButton::clicked, label, [label, &other] {
        other = !other;
        label->setText(other ? QStringLiteral(" 64.75") : QStringLiteral(" 25.49"));
    });
    button->setFocus();
    window.show();
    return app.exec();
}
