// SPDX-FileCopyrightText: 2026 tyrecalc developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Decodes one committed image with Qt's own readers and writes its pixels raw,
// row after row with no padding, in the byte order of the machine that builds,
// so that the window can draw them from read-only data as they are; or, as
// "icons", writes a Windows icon file of several sizes for the Windows
// program's resources; or, as "ground", writes a C++ header that names, for
// each background picture, its darkest and its lightest pixel under the
// labels whose glyphs stand on it, so that the window can choose its shade
// without decoding a picture.
//
//   tyrecalc-raw-pixels INPUT rgb32|argb32pm WIDTH HEIGHT OUTPUT
//   tyrecalc-raw-pixels icons OUTPUT.ico SIZE=INPUT...
//   tyrecalc-raw-pixels ground OUTPUT.h NAME=INPUT...
//
// The size is checked here, at build time: the window trusts it. An icon's
// INPUT is drawn at SIZE as it is, or scaled down to SIZE when it is larger.
#include "design/layout.h"
#include "window/colour.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QImageReader>
#include <QImageWriter>
#include <QSaveFile>
#include <QtEndian>

#include <cstdio>
#include <cstring>
#include <limits>
#include <vector>

namespace {

// From 64 pixels up, an entry is a PNG file, as Windows Vista and later read
// them; below, a 32-bit bitmap with its transparency mask, which every reader
// of icons takes.
constexpr int smallestPngEntry = 64;

void appendLe16(QByteArray& bytes, quint16 value)
{
    const quint16 le = qToLittleEndian(value);
    bytes.append(reinterpret_cast<const char*>(&le), sizeof le);
}

void appendLe32(QByteArray& bytes, quint32 value)
{
    const quint32 le = qToLittleEndian(value);
    bytes.append(reinterpret_cast<const char*>(&le), sizeof le);
}

// A bitmap entry: the header of a bottom-up 32-bit BGRA bitmap twice the
// icon's height (the colours, then the mask), the colours, then the mask, one
// bit a pixel, set where the icon is fully transparent.
QByteArray bitmapEntry(const QImage& image)
{
    const int width = image.width();
    const int height = image.height();
    const int maskRowBytes = (width + 31) / 32 * 4;
    QByteArray bytes;
    appendLe32(bytes, 40); // BITMAPINFOHEADER
    appendLe32(bytes, quint32(width));
    appendLe32(bytes, quint32(height * 2));
    appendLe16(bytes, 1); // planes
    appendLe16(bytes, 32); // bits a pixel
    appendLe32(bytes, 0); // no compression
    appendLe32(bytes, quint32((width * 4 + maskRowBytes) * height));
    for (int i = 0; i < 4; ++i)
        appendLe32(bytes, 0); // resolution, palette
    for (int y = height - 1; y >= 0; --y) {
        const auto* row = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        for (int x = 0; x < width; ++x) {
            const char bgra[] = {char(qBlue(row[x])), char(qGreen(row[x])), char(qRed(row[x])), char(qAlpha(row[x]))};
            bytes.append(bgra, sizeof bgra);
        }
    }
    for (int y = height - 1; y >= 0; --y) {
        const auto* row = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        QByteArray mask(maskRowBytes, '\0');
        for (int x = 0; x < width; ++x) {
            if (qAlpha(row[x]) == 0)
                mask[x / 8] = char(mask[x / 8] | (0x80 >> (x % 8)));
        }
        bytes.append(mask);
    }
    return bytes;
}

QByteArray pngEntry(const QImage& image)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "png");
    return writer.write(image) ? bytes : QByteArray();
}

int writeIcons(const char* program, const char* output, const std::vector<const char*>& entries)
{
    std::vector<QByteArray> images;
    std::vector<int> sizes;
    for (const char* entry : entries) {
        const char* equals = std::strchr(entry, '=');
        const int size = equals ? QByteArray(entry, equals - entry).toInt() : 0;
        if (size < 1 || size > 256) {
            std::fprintf(stderr, "%s: %s: expected SIZE=INPUT with a size of 1 to 256\n", program, entry);
            return 2;
        }
        QImageReader reader(QString::fromLocal8Bit(equals + 1));
        QImage image = reader.read();
        if (image.isNull()) {
            std::fprintf(stderr, "%s: %s\n", equals + 1, qPrintable(reader.errorString()));
            return 1;
        }
        if (image.width() != image.height() || image.width() < size) {
            std::fprintf(stderr, "%s: %d x %d, expected a square of at least %d\n", equals + 1, image.width(),
                image.height(), size);
            return 1;
        }
        image = image.convertToFormat(QImage::Format_ARGB32);
        if (image.width() != size)
            image = image.scaled(size, size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        images.push_back(size >= smallestPngEntry ? pngEntry(image) : bitmapEntry(image));
        sizes.push_back(size);
        if (images.back().isEmpty()) {
            std::fprintf(stderr, "%s: no PNG written for %d px\n", program, size);
            return 1;
        }
    }

    // ICONDIR, then one ICONDIRENTRY an image, then the images.
    QByteArray file;
    appendLe16(file, 0);
    appendLe16(file, 1); // an icon, not a cursor
    appendLe16(file, quint16(images.size()));
    quint32 offset = quint32(6 + 16 * images.size());
    for (std::size_t i = 0; i < images.size(); ++i) {
        const char side = char(sizes[i] == 256 ? 0 : sizes[i]); // 0 stands for 256
        file.append(side).append(side).append('\0').append('\0'); // no palette, reserved
        appendLe16(file, 1); // planes
        appendLe16(file, 32); // bits a pixel
        appendLe32(file, quint32(images[i].size()));
        appendLe32(file, offset);
        offset += quint32(images[i].size());
    }
    for (const QByteArray& image : images)
        file.append(image);

    QSaveFile out(QString::fromLocal8Bit(output));
    if (!out.open(QIODevice::WriteOnly) || out.write(file) != file.size() || !out.commit()) {
        std::fprintf(stderr, "%s: %s\n", output, qPrintable(out.errorString()));
        return 1;
    }
    return 0;
}

// The darkest and the lightest pixel, by relative luminance, of a picture
// under every transparent label of the layout; false if no label stands on
// it. Of pixels of equal luminance, the first met counts.
bool groundExtremes(const QImage& image, QRgb& darkest, QRgb& lightest)
{
    double low = std::numeric_limits<double>::infinity();
    double high = -low;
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
                if (l < low) {
                    low = l;
                    darkest = row[x];
                }
                if (l > high) {
                    high = l;
                    lightest = row[x];
                }
            }
        }
    }
    return low <= high;
}

int writeGround(const char* program, const char* output, const std::vector<const char*>& entries)
{
    QByteArray header = "// Written by the build (tools/raw_pixels, ground): the darkest and the\n"
                        "// lightest pixel of each background picture under the labels that stand on it.\n"
                        "#pragma once\n\n"
                        "#include <QRgb>\n\n"
                        "namespace picture::ground {\n\n"
                        "struct Extremes {\n"
                        "    QRgb darkest;\n"
                        "    QRgb lightest;\n"
                        "};\n\n";
    for (const char* entry : entries) {
        const char* equals = std::strchr(entry, '=');
        const QByteArray name = equals ? QByteArray(entry, equals - entry) : QByteArray();
        if (name.isEmpty()) {
            std::fprintf(stderr, "%s: %s: expected NAME=INPUT\n", program, entry);
            return 2;
        }
        QImageReader reader(QString::fromLocal8Bit(equals + 1));
        const QImage decoded = reader.read();
        if (decoded.isNull()) {
            std::fprintf(stderr, "%s: %s\n", equals + 1, qPrintable(reader.errorString()));
            return 1;
        }
        // The window draws the picture at this size; measured at another,
        // the labels would lie over other parts of it.
        if (decoded.size() != QSize(layout::PictureWidth, layout::PictureHeight)) {
            std::fprintf(stderr, "%s: %d x %d, expected %d x %d\n", equals + 1, decoded.width(), decoded.height(),
                layout::PictureWidth, layout::PictureHeight);
            return 1;
        }
        QRgb darkest = 0;
        QRgb lightest = 0;
        if (!groundExtremes(decoded.convertToFormat(QImage::Format_RGB32), darkest, lightest)) {
            std::fprintf(stderr, "%s: no label stands on the picture\n", equals + 1);
            return 1;
        }
        header += "// " + QByteArray(equals + 1).mid(QByteArray(equals + 1).lastIndexOf('/') + 1) + "\n";
        header += "inline constexpr Extremes " + name + " = {0x"
            + QByteArray::number(darkest, 16).rightJustified(8, '0') + "u, 0x"
            + QByteArray::number(lightest, 16).rightJustified(8, '0') + "u};\n";
    }
    header += "\n} // namespace picture::ground\n";

    QSaveFile out(QString::fromLocal8Bit(output));
    if (!out.open(QIODevice::WriteOnly) || out.write(header) != header.size() || !out.commit()) {
        std::fprintf(stderr, "%s: %s\n", output, qPrintable(out.errorString()));
        return 1;
    }
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    if (argc >= 4 && std::strcmp(argv[1], "icons") == 0)
        return writeIcons(argv[0], argv[2], std::vector<const char*>(argv + 3, argv + argc));
    if (argc >= 4 && std::strcmp(argv[1], "ground") == 0)
        return writeGround(argv[0], argv[2], std::vector<const char*>(argv + 3, argv + argc));
    if (argc != 6) {
        std::fprintf(stderr,
            "usage: %s INPUT rgb32|argb32pm WIDTH HEIGHT OUTPUT\n"
            "       %s icons OUTPUT.ico SIZE=INPUT...\n"
            "       %s ground OUTPUT.h NAME=INPUT...\n",
            argv[0], argv[0], argv[0]);
        return 2;
    }
    const QString input = QString::fromLocal8Bit(argv[1]);
    QImage::Format format = QImage::Format_Invalid;
    if (std::strcmp(argv[2], "rgb32") == 0)
        format = QImage::Format_RGB32;
    else if (std::strcmp(argv[2], "argb32pm") == 0)
        format = QImage::Format_ARGB32_Premultiplied;
    const QSize size(QByteArray(argv[3]).toInt(), QByteArray(argv[4]).toInt());
    if (format == QImage::Format_Invalid || size.isEmpty()) {
        std::fprintf(stderr, "%s: bad format or size\n", argv[0]);
        return 2;
    }

    QImageReader reader(input);
    const QImage decoded = reader.read();
    if (decoded.isNull()) {
        std::fprintf(stderr, "%s: %s\n", argv[1], qPrintable(reader.errorString()));
        return 1;
    }
    if (decoded.size() != size) {
        std::fprintf(stderr, "%s: %d x %d, expected %d x %d\n", argv[1], decoded.width(), decoded.height(),
            size.width(), size.height());
        return 1;
    }
    const QImage image = decoded.convertToFormat(format);

    QSaveFile out(QString::fromLocal8Bit(argv[5]));
    if (!out.open(QIODevice::WriteOnly)) {
        std::fprintf(stderr, "%s: %s\n", argv[5], qPrintable(out.errorString()));
        return 1;
    }
    const qsizetype rowBytes = qsizetype(image.width()) * 4;
    for (int y = 0; y < image.height(); ++y) {
        if (out.write(reinterpret_cast<const char*>(image.constScanLine(y)), rowBytes) != rowBytes) {
            std::fprintf(stderr, "%s: %s\n", argv[5], qPrintable(out.errorString()));
            return 1;
        }
    }
    if (!out.commit()) {
        std::fprintf(stderr, "%s: %s\n", argv[5], qPrintable(out.errorString()));
        return 1;
    }
    return 0;
}
