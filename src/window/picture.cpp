// SPDX-FileCopyrightText: 2026 tyrecalc developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "window/picture.h"

#include "window/colour.h"
#include "window/layout.h"
#include "window/picture_pixels.h"

#include <QPixmap>

#include <algorithm>

namespace picture {

namespace {

struct LuminanceRange {
    double darkest = 1.0;
    double lightest = 0.0;
};

// The range of luminance of the picture under the labels whose glyphs stand
// on it. Worked out once per shade from the pixels themselves, so a change of
// the drawing needs no change here.
LuminanceRange groundUnderSeparators(Shade shade)
{
    const QImage image = backgroundPixels(shade, 1);
    LuminanceRange range;
    if (image.isNull())
        return range;
    const QRect whole = image.rect();
    for (const layout::Control& control : layout::controls()) {
        if (control.kind != layout::Kind::TransparentLabel)
            continue;
        constexpr int t = layout::TwipsPerPixel;
        const QRect box
            = QRect(control.place.left / t, control.place.top / t, control.place.width / t, control.place.height / t)
                  .intersected(whole);
        for (int y = box.top(); y <= box.bottom(); ++y) {
            const auto* row = reinterpret_cast<const QRgb*>(image.constScanLine(y));
            for (int x = box.left(); x <= box.right(); ++x) {
                const double l = colour::relativeLuminance(row[x]);
                range.darkest = std::min(range.darkest, l);
                range.lightest = std::max(range.lightest, l);
            }
        }
    }
    return range;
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
    static const LuminanceRange pale = groundUnderSeparators(Shade::Pale);
    static const LuminanceRange dark = groundUnderSeparators(Shade::Dark);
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

QIcon windowIcon()
{
    return QIcon(QPixmap::fromImage(iconPixels()));
}

} // namespace picture
