// SPDX-FileCopyrightText: 2026 tyrecalc developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The page carries the pictures as the committed JPEG and PNG files, a
// twentieth of their pixels in bytes: over the network the transfer costs
// more than decoding does. Each is decoded when first drawn, once: the
// picture of the shade and the ratio the window shows (by libjpeg directly,
// jpeg_pixels.h), and the icon (by Qt's reader) only if something draws it.

#include "window/picture_pixels.h"

#include "jpeg_pixels.h"
#include "window/layout.h"

#include <QByteArray>
#include <QIconEngine>
#include <QPainter>
#include <QPixmap>
#include <QResource>
#include <QString>

namespace picture {

namespace {

QString resourcePath(const char* name)
{
    return QStringLiteral(":/tyrecalc/pictures/") + QLatin1String(name);
}

// A file of another size would be drawn out of place: none is better.
QImage decoded(const char* name, int width, int height, QImage::Format format)
{
    const QImage image(resourcePath(name));
    if (image.width() != width || image.height() != height)
        return {};
    return image.convertToFormat(format);
}

QImage background(const char* name, int ratio)
{
    const QByteArray file = QResource(resourcePath(name)).uncompressedData();
    return jpegPixels(file, QSize(layout::PictureWidth, layout::PictureHeight) * ratio);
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

namespace {

// The window icon, decoded the first time something draws it or asks for its
// pixels. The page's own icon is the site's icon.png, and the page draws no
// frame around the window; only the title bar Qt draws for a report shows the
// report's window's icon, this one.
class DecodedWhenDrawn : public QIconEngine {
public:
    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State state) override
    {
        icon().paint(painter, rect, Qt::AlignCenter, mode, state);
    }
    QSize actualSize(const QSize& size, QIcon::Mode mode, QIcon::State state) override
    {
        return icon().actualSize(size, mode, state);
    }
    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override
    {
        return icon().pixmap(size, 1.0, mode, state);
    }
    QList<QSize> availableSizes(QIcon::Mode mode, QIcon::State state) override
    {
        return icon().availableSizes(mode, state);
    }
    // Asked when the icon is set: answered without decoding. The file is the
    // program's own resource, so it is there.
    bool isNull() override { return false; }
    QString key() const override { return QStringLiteral("tyrecalc.decodedwhendrawn"); }
    QIconEngine* clone() const override { return new DecodedWhenDrawn; }

private:
    static const QIcon& icon()
    {
        static const QIcon decodedIcon(
            QPixmap::fromImage(decoded("icon.png", 32, 32, QImage::Format_ARGB32_Premultiplied)));
        return decodedIcon;
    }
};

} // namespace

QIcon windowIcon()
{
    return QIcon(new DecodedWhenDrawn);
}

} // namespace picture
