// SPDX-FileCopyrightText: 2026 tyrecalc developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The look of the input fields: the classic sunken edge, two lines deep, in
// the shades of the palette, around a face filled with the field's base colour.
// Everything else is left to the style it wraps.
#pragma once

#include <QProxyStyle>

class SunkenFieldStyle : public QProxyStyle {
    Q_OBJECT

public:
    // Wraps a fresh instance of the application's style, so that -style and
    // the desktop's choice of style still apply to the rest of each field.
    SunkenFieldStyle();

    // The one instance that the fields of `window` share, owned by the window.
    static SunkenFieldStyle* of(QWidget* window);

    void drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
        const QWidget* widget = nullptr) const override;
};
