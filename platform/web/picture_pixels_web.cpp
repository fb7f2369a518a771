// SPDX-FileCopyrightText: 2026 tyrecalc developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The page carries the pictures as the committed JPEG and PNG files, a
// twentieth of their pixels in bytes: over the network the transfer costs
// more than decoding does. Each is decoded when first drawn, once: the
// picture of the shade and the ratio the window shows, and the icon (by Qt's
// reader) only if something draws it. The picture drawn first the browser
// has usually decoded already, while the program downloaded
// (decode_pictures.html); any other, or that one if the browser's pixels are
// not there, libjpeg decodes here (jpeg_pixels.h).

#include "window/picture_pixels.h"

#include "jpeg_pixels.h"
#include "window/layout.h"

#include <emscripten.h>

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

// clang-format off
// Copies the pixels the browser decoded of the picture NAME into OUT (4-byte
// aligned), a word 0xffRRGGBB each, row after row, if it decoded that
// picture at WIDTH x HEIGHT; then lets go of whatever it decoded, taken or
// not. 1 if it copied.
EM_JS(int, takeBrowserPixels, (const char* name, unsigned char* out, int width, int height), {
    const decoded = window.tyrecalcDecoded;
    window.tyrecalcDecoded = undefined;
    const pixels = decoded && decoded[UTF8ToString(name)];
    if (!pixels || pixels.width != width || pixels.height != height)
        return 0;
    HEAPU32.set(pixels.words, out >> 2);
    return 1;
});
// clang-format on

QImage background(const char* name, int ratio)
{
    const QSize size = QSize(layout::PictureWidth, layout::PictureHeight) * ratio;
    QImage fromBrowser(size, QImage::Format_RGB32);
    if (!fromBrowser.isNull() && fromBrowser.bytesPerLine() == 4 * size.width()
        && takeBrowserPixels(name, fromBrowser.bits(), size.width(), size.height()))
        return fromBrowser;
    const QByteArray file = QResource(resourcePath(name)).uncompressedData();
    return jpegPixels(file, size);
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
