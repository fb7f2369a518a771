// SPDX-FileCopyrightText: 2026 tyrecalc developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "window/picture.h"

#include "window/colour.h"
#include "window/picture_ground.h"
#include "window/picture_pixels.h"

namespace picture {

namespace {

struct LuminanceRange {
    double darkest;
    double lightest;
};

// The range of luminance of a picture under the labels whose glyphs stand on
// it, from its darkest and its lightest pixel there, which the build found in
// the committed picture (picture_ground.h): choosing a shade decodes nothing,
// and a new drawing needs no change here.
LuminanceRange rangeOf(const ground::Extremes& extremes)
{
    return {colour::relativeLuminance(extremes.darkest), colour::relativeLuminance(extremes.lightest)};
}

double worstContrast(double text, const LuminanceRange& ground)
{
    if (text >= ground.lightest)
        return (text + 0.05) / (ground.lightest + 0.05);
    if (text <= ground.darkest)
        return (ground.darkest + 0.05) / (text + 0.05);
    return 1.0;
}

} // namespace

Shade shadeFor(const QPalette& palette)
{
    static const LuminanceRange pale = rangeOf(ground::Pale);
    static const LuminanceRange dark = rangeOf(ground::Dark);
    const double text = colour::relativeLuminance(palette.color(QPalette::ButtonText).rgb());
    return worstContrast(text, dark) > worstContrast(text, pale) ? Shade::Dark : Shade::Pale;
}

QImage imageOf(Shade shade, qreal deviceRatio)
{
    const int ratio = deviceRatio > 1.0 ? 2 : 1;
    QImage image = backgroundPixels(shade, ratio);
    image.setDevicePixelRatio(ratio);
    return image;
}

} // namespace picture
