// SPDX-FileCopyrightText: 2026 tyrecalc developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Where the pictures' pixels come from. The desktop program carries them
// decoded and reads them in place; a build for which the transfer costs more
// than decoding (the browser's) carries them compressed and brings a file of
// its own for this header (platform/).
#pragma once

#include "window/picture.h"

#include <QImage>

namespace picture {

// The background in one shade for device pixel ratio 1 or 2, at its full size
// in pixels and with no ratio set; a null image if the build lost it.
QImage backgroundPixels(Shade shade, int ratio);

// The file for this header also defines windowIcon() (picture.h), the icon
// made from the pixels as that build carries them.

} // namespace picture
