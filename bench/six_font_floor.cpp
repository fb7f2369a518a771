// SPDX-FileCopyrightText: 2026 tyrecalc developers
// SPDX-License-Identifier: GPL-3.0-or-later

// A window of the calculator's size that pays for the same fonts: one line
// edit and six labels, each in one of the six fonts the calculator's controls
// ask for, each showing a short text. The yardstick for start-up time and
// memory that any Qt window drawing those texts must pay.
#include <QApplication>
#include <QFont>
#include <QLabel>
#include <QLineEdit>
#include <QWidget>

namespace {

QFont pixelFont(const char* family, int pixelSize, bool bold)
{
    QFont font(QString::fromLatin1(family));
    font.setPixelSize(pixelSize);
    font.setWeight(bold ? QFont::Bold : QFont::Normal);
    return font;
}

} // namespace

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    QWidget window;
    window.setFixedSize(543, 556);

    struct Text {
        const char* family;
        int pixelSize;
        bool bold;
        const char* text;
    };
    const Text texts[] = {
        {"Arial", 11, false, "regular"},
        {"Arial", 24, true, "push"},
        {"Arial", 27, true, "-"},
        {"Arial", 29, true, "cm"},
        {"Arial", 37, true, "R"},
        {"MS Sans Serif", 11, false, "credit"},
    };
    int top = 8;
    for (const Text& text : texts) {
        auto* label = new QLabel(QString::fromLatin1(text.text), &window);
        label->setFont(pixelFont(text.family, text.pixelSize, text.bold));
        label->setGeometry(8, top, 200, 44);
        top += 52;
    }
    auto* edit = new QLineEdit(&window);
    edit->setFont(pixelFont("Arial", 29, true));
    edit->setGeometry(8, top, 200, 41);

    window.show();
    return app.exec();
}
