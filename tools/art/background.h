// SPDX-FileCopyrightText: 2026 tyrecalc developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QImage>

// The window's background: the sidewall and tread of one large tyre rising
// from the lower right, and a faint tread print along the left edge. The pale
// form is for dark text, the dark form for light text: the same scene in
// another set of greys, so that the separator glyphs standing on it stay
// readable in either colour scheme.
// The scene is described in logical pixels (637 x 552) and drawn at `scale`
// device pixels per logical pixel, so the 2x picture is drawn, not enlarged.
enum class Scheme { Pale, Dark };

QImage drawBackground(int scale, Scheme scheme);
