// SPDX-FileCopyrightText: 2026 tyrecalc developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The desktop colour schemes the window must read well in, as palettes, and
// the WCAG 2 contrast measure, written out from its definition so that the
// tests do not lean on the window's own.
#pragma once

#include <QColor>
#include <QPalette>
#include <QStyle>
#include <QStyleFactory>

#include <algorithm>
#include <cmath>
#include <memory>

inline QPalette fusionLightPalette()
{
    const std::unique_ptr<QStyle> fusion(QStyleFactory::create("Fusion"));
    return fusion->standardPalette();
}

// A palette as a desktop scheme hands it to Qt: the shades of the 3D edge
// derived from the button colour, the text roles set on top.
inline QPalette schemePalette(const QColor& window, const QColor& button, const QColor& base, const QColor& text)
{
    QPalette palette(button, window);
    for (const QPalette::ColorRole role : {QPalette::WindowText, QPalette::ButtonText, QPalette::Text})
        palette.setColor(role, text);
    palette.setColor(QPalette::Base, base);
    return palette;
}

// Breeze Dark's window, button, view and text colours.
inline QPalette darkSchemePalette()
{
    return schemePalette(QColor("#2a2e32"), QColor("#31363b"), QColor("#1b1e20"), QColor("#fcfcfc"));
}

inline QPalette blackOnWhitePalette()
{
    return schemePalette(Qt::white, Qt::white, Qt::white, Qt::black);
}

// A high-contrast scheme gives its edges shades of their own: derived from
// black they would all be black.
inline QPalette whiteOnBlackPalette()
{
    QPalette palette = schemePalette(Qt::black, Qt::black, Qt::black, Qt::white);
    palette.setColor(QPalette::Light, Qt::white);
    palette.setColor(QPalette::Midlight, QColor("#c0c0c0"));
    palette.setColor(QPalette::Dark, QColor("#808080"));
    palette.setColor(QPalette::Mid, QColor("#808080"));
    palette.setColor(QPalette::Shadow, QColor("#c0c0c0"));
    return palette;
}

// WCAG 2 relative luminance of an sRGB colour.
inline double wcagLuminance(const QColor& colour)
{
    const auto linear = [](double c) { return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4); };
    return 0.2126 * linear(colour.redF()) + 0.7152 * linear(colour.greenF()) + 0.0722 * linear(colour.blueF());
}

// The contrast ratio of two relative luminances, from 1 to 21.
inline double wcagContrast(double a, double b)
{
    return (std::max(a, b) + 0.05) / (std::min(a, b) + 0.05);
}
