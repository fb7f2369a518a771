// SPDX-FileCopyrightText: 2026 tyrecalc developers
// SPDX-License-Identifier: GPL-3.0-or-later

// How light a colour looks and how well two colours set each other off, as
// WCAG 2 measures them: what the fields' sunken edge and the picture's shade
// are chosen by.
#pragma once

#include <QRgb>

namespace colour {

// The relative luminance of an sRGB colour, from 0 (black) to 1 (white).
double relativeLuminance(QRgb colour);

// The contrast ratio of two colours, from 1 to 21, in either order.
double contrastRatio(QRgb a, QRgb b);

} // namespace colour
