// SPDX-FileCopyrightText: 2026 tyrecalc developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "window/picture_pixels.h"

#include "design/layout.h"

#include <QPixmap>
#include <QResource>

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

} // namespace

QImage backgroundPixels(Shade shade, int ratio)
{
    return wrap(pixelsOf(shade, ratio));
}

QIcon windowIcon()
{
    static const Entry icon("icon.argb32pm");
    return QIcon(QPixmap::fromImage(wrap(icon.at(32, 32, QImage::Format_ARGB32_Premultiplied))));
}

} // namespace picture
