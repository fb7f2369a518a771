#pragma once

#include <QImage>

// The window's background: the sidewall and tread of one large tyre rising
// from the lower right, and a faint tread print along the left edge, all in
// pale greys so that the black separator glyphs standing on it stay readable.
// The scene is described in logical pixels (637 x 552) and drawn at `scale`
// device pixels per logical pixel, so the 2x picture is drawn, not enlarged.
QImage drawBackground(int scale);
