// SPDX-FileCopyrightText: 2026 tyrecalc developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "window/picture.h"

#include "window/colour.h"
#include "window/layout.h"

#include <QPixmap>
#include <QResource>

#include <algorithm>

// The pixels are uncompressed entries of a Qt resource (src/window/CMakeLists.txt),
// which the program reads in place. The resource's object only joins the
// program when something names its initializer.
static void registerPixels()
{
    Q_INIT_RESOURCE(tyrecalc_pixels);
}

namespace picture {

namespace {

struct Pixels {
    const uchar* data;
    qint64 size;
    int width;
    int height;
    QImage::Format format;
};

// The pixels of one resource entry, looked up once.
class Entry {
public:
    explicit Entry(const char* name)
    {
        // Qt registers a resource's data once however often this runs. The C
        // locale: the pixels have no translations, and the user's locale
        // need not be looked up for them.
        registerPixels();
        const QResource file(QStringLiteral(":/tyrecalc/pixels/") + QLatin1String(name), QLocale::c());
        // Compressed, the data would be something to inflate, not pixels.
        if (file.isValid() && file.compressionAlgorithm() == QResource::NoCompression) {
            m_data = file.data();
            m_size = file.size();
        }
    }
    Pixels at(int width, int height, QImage::Format format) const { return {m_data, m_size, width, height, format}; }

private:
    const uchar* m_data = nullptr;
    qint64 m_size = 0;
};

QImage wrap(const Pixels& pixels)
{
    const qsizetype bytesPerLine = qsizetype(pixels.width) * 4;
    // The build checked the size; this only keeps a broken build from reading
    // past the end, or QImage from reading pixels off their word boundary.
    if (!pixels.data || pixels.size != bytesPerLine * pixels.height
        || reinterpret_cast<quintptr>(pixels.data) % alignof(QRgb) != 0)
        return {};
    return QImage(pixels.data, pixels.width, pixels.height, bytesPerLine, pixels.format);
}

Pixels pixelsOf(Shade shade, int ratio)
{
    const int w = layout::PictureWidth * ratio;
    const int h = layout::PictureHeight * ratio;
    // Each entry is looked up when first drawn: the lookup reads the page of
    // its header, which a picture never drawn should not cost.
    const auto entry = [&]() -> const Entry& {
        if (shade == Shade::Dark) {
            if (ratio == 2) {
                static const Entry dark2x("background-dark@2x.rgb32");
                return dark2x;
            }
            static const Entry dark1x("background-dark.rgb32");
            return dark1x;
        }
        if (ratio == 2) {
            static const Entry pale2x("background@2x.rgb32");
            return pale2x;
        }
        static const Entry pale1x("background.rgb32");
        return pale1x;
    };
    return entry().at(w, h, QImage::Format_RGB32);
}

struct LuminanceRange {
    double darkest = 1.0;
    double lightest = 0.0;
};

// The range of luminance of the picture under the labels whose glyphs stand
// on it. Worked out once per shade from the pixels themselves, so a change of
// the drawing needs no change here.
LuminanceRange groundUnderSeparators(Shade shade)
{
    const QImage image = wrap(pixelsOf(shade, 1));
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
    QImage image = wrap(pixelsOf(shade, ratio));
    image.setDevicePixelRatio(ratio);
    return image;
}

QIcon windowIcon()
{
    static const Entry icon("icon.argb32pm");
    return QIcon(QPixmap::fromImage(wrap(icon.at(32, 32, QImage::Format_ARGB32_Premultiplied))));
}

} // namespace picture
