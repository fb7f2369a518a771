// SPDX-FileCopyrightText: 2026 tyrecalc developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The page carries the pictures as the committed JPEG and PNG files, a
// twentieth of their pixels in bytes: over the network the transfer costs
// more than decoding does. Each is decoded when first drawn, once.

#include "window/picture_pixels.h"

#include "window/layout.h"

#include <QPixmap>
#include <QString>

namespace picture {

namespace {

QImage decoded(const char* name, int width, int height, QImage::Format format)
{
    const QImage image(QStringLiteral(":/tyrecalc/pictures/") + QLatin1String(name));
    // A file of another size would be drawn out of place: none is better.
    if (image.width() != width || image.height() != height)
        return {};
    return image.convertToFormat(format);
}

QImage background(const char* name, int ratio)
{
    return decoded(name, layout::PictureWidth * ratio, layout::PictureHeight * ratio, QImage::Format_RGB32);
}

} // namespace

QImage backgroundPixels(Shade shade, int ratio)
{
    if (shade == Shade::Dark) {
        if (ratio == 2) {
            static const QImage dark2x = background("background-dark@2x.jpg", 2);
            return dark2x;
        }
        static const QImage dark1x = background("background-dark.jpg", 1);
        return dark1x;
    }
    if (ratio == 2) {
        static const QImage pale2x = background("background@2x.jpg", 2);
        return pale2x;
    }
    static const QImage pale1x = background("background.jpg", 1);
    return pale1x;
}

QIcon windowIcon()
{
    static const QImage icon = decoded("icon.png", 32, 32, QImage::Format_ARGB32_Premultiplied);
    return QIcon(QPixmap::fromImage(icon));
}

} // namespace picture
