// SPDX-FileCopyrightText: 2026 tyrecalc developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The window's background picture, in a pale and a dark shade, and the window
// icon. Their pixels were decoded when the program was built and lie in the
// program's read-only data, so showing them decodes, loads and copies nothing.
#pragma once

#include <QIcon>
#include <QImage>
#include <QPalette>

namespace picture {

// Pale for dark text, dark for light text: the same scene in two sets of greys.
enum class Shade { Pale, Dark };

// The shade on which glyphs in the palette's button-text colour read best: the
// one whose ground under the separator labels has the larger worst-case
// contrast ratio with that colour. That ground was measured in the committed
// pictures when the program was built: choosing decodes no picture.
Shade shadeFor(const QPalette& palette);

// The picture drawn for device pixel ratio 1 or 2 (any ratio above 1 takes the
// 2x one), with that ratio set. It wraps the read-only pixels without a copy.
QImage imageOf(Shade shade, qreal deviceRatio);

// The 32 x 32 window icon.
QIcon windowIcon();

} // namespace picture
