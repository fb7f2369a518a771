// SPDX-FileCopyrightText: 2026 tyrecalc developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "window/outline.h"

#include <QPainter>

Outline::Outline(QWidget* parent)
    : QWidget(parent)
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setFocusPolicy(Qt::NoFocus);
}

void Outline::paintEvent(QPaintEvent*)
{
    // Four filled edges rather than a drawn rectangle: a filled logical pixel
    // stays one logical pixel at any device pixel ratio, a cosmetic pen would not.
    QPainter painter(this);
    const QColor colour = palette().color(QPalette::WindowText);
    const int w = width();
    const int h = height();
    painter.fillRect(0, 0, w, 1, colour);
    painter.fillRect(0, h - 1, w, 1, colour);
    painter.fillRect(0, 0, 1, h, colour);
    painter.fillRect(w - 1, 0, 1, h, colour);
}
