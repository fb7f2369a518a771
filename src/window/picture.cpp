// SPDX-FileCopyrightText: 2026 tyrecalc developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "window/picture.h"

#include "window/layout.h"

#include <QPixmap>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>

// Each file is the raw output of raw_pixels.cpp, found on the assembler's
// include path, placed on a cache-line boundary so that the pixels are at
// least as well aligned as a buffer QImage allocates itself.
#define TYRECALC_PIXELS(name, file)                                                                                    \
    asm(".pushsection .rodata.tyrecalc_pixels,\"a\"\n"                                                                 \
        ".balign 64\n"                                                                                                 \
        ".hidden " #name "\n"                                                                                          \
        ".globl " #name "\n" #name ":\n"                                                                               \
        ".incbin \"" file "\"\n"                                                                                       \
        ".hidden " #name "_end\n"                                                                                      \
        ".globl " #name "_end\n" #name "_end:\n"                                                                       \
        ".popsection\n");                                                                                              \
    extern "C" __attribute__((visibility("hidden"))) const uchar name[];                                               \
    extern "C" __attribute__((visibility("hidden"))) const uchar name##_end[];

TYRECALC_PIXELS(tyrecalc_pale_1x, "background.rgb32")
TYRECALC_PIXELS(tyrecalc_pale_2x, "background@2x.rgb32")
TYRECALC_PIXELS(tyrecalc_dark_1x, "background-dark.rgb32")
TYRECALC_PIXELS(tyrecalc_dark_2x, "background-dark@2x.rgb32")
TYRECALC_PIXELS(tyrecalc_icon, "icon.argb32pm")

namespace picture {

namespace {

struct Pixels {
    const uchar* begin;
    const uchar* end;
    int width;
    int height;
    QImage::Format format;
};

QImage wrap(const Pixels& pixels)
{
    const qsizetype bytesPerLine = qsizetype(pixels.width) * 4;
    // The build checked the size; this only keeps a broken build from reading
    // past the end.
    if (pixels.end - pixels.begin != bytesPerLine * pixels.height)
        return {};
    return QImage(pixels.begin, pixels.width, pixels.height, bytesPerLine, pixels.format);
}

Pixels pixelsOf(Form form, int ratio)
{
    const int w = layout::PictureWidth * ratio;
    const int h = layout::PictureHeight * ratio;
    if (form == Form::Dark)
        return ratio == 2 ? Pixels {tyrecalc_dark_2x, tyrecalc_dark_2x_end, w, h, QImage::Format_RGB32}
                          : Pixels {tyrecalc_dark_1x, tyrecalc_dark_1x_end, w, h, QImage::Format_RGB32};
    return ratio == 2 ? Pixels {tyrecalc_pale_2x, tyrecalc_pale_2x_end, w, h, QImage::Format_RGB32}
                      : Pixels {tyrecalc_pale_1x, tyrecalc_pale_1x_end, w, h, QImage::Format_RGB32};
}

double linearChannel(int channel)
{
    const double c = channel / 255.0;
    return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}

struct LuminanceRange {
    double darkest = 1.0;
    double lightest = 0.0;
};

// The range of luminance of the picture under the labels whose glyphs stand
// on it. Worked out once per form from the pixels themselves, so a change of
// the drawing needs no change here.
LuminanceRange groundUnderSeparators(Form form)
{
    const QImage image = wrap(pixelsOf(form, 1));
    LuminanceRange range;
    if (image.isNull())
        return range;
    const QRect picture = image.rect();
    for (const layout::Control& control : layout::controls()) {
        if (control.kind != layout::Kind::TransparentLabel)
            continue;
        constexpr int t = layout::TwipsPerPixel;
        const QRect box
            = QRect(control.place.left / t, control.place.top / t, control.place.width / t, control.place.height / t)
                  .intersected(picture);
        for (int y = box.top(); y <= box.bottom(); ++y) {
            const auto* row = reinterpret_cast<const QRgb*>(image.constScanLine(y));
            for (int x = box.left(); x <= box.right(); ++x) {
                const double l = relativeLuminance(row[x]);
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

double relativeLuminance(QRgb colour)
{
    static const std::array<double, 256> linear = [] {
        std::array<double, 256> table {};
        for (std::size_t i = 0; i < table.size(); ++i)
            table[i] = linearChannel(int(i));
        return table;
    }();
    return 0.2126 * linear[qRed(colour)] + 0.7152 * linear[qGreen(colour)] + 0.0722 * linear[qBlue(colour)];
}

double contrastRatio(QRgb a, QRgb b)
{
    const double la = relativeLuminance(a);
    const double lb = relativeLuminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

Form formFor(const QPalette& palette)
{
    static const LuminanceRange pale = groundUnderSeparators(Form::Pale);
    static const LuminanceRange dark = groundUnderSeparators(Form::Dark);
    const double text = relativeLuminance(palette.color(QPalette::ButtonText).rgb());
    return worstContrast(text, dark) > worstContrast(text, pale) ? Form::Dark : Form::Pale;
}

QImage imageOf(Form form, qreal deviceRatio)
{
    const int ratio = deviceRatio > 1.0 ? 2 : 1;
    QImage image = wrap(pixelsOf(form, ratio));
    image.setDevicePixelRatio(ratio);
    return image;
}

QIcon windowIcon()
{
    return QIcon(
        QPixmap::fromImage(wrap({tyrecalc_icon, tyrecalc_icon_end, 32, 32, QImage::Format_ARGB32_Premultiplied})));
}

} // namespace picture
