// SPDX-FileCopyrightText: 2026 tyrecalc developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Decodes one committed image with Qt's own readers and writes its pixels raw,
// row after row with no padding, in the byte order of the machine that builds,
// so that the window can draw them from read-only data as they are; or, as
// "ico", writes it as a Windows icon file for the Windows program's resources.
//
//   tyrecalc-raw-pixels INPUT rgb32|argb32pm|ico WIDTH HEIGHT OUTPUT
//
// The size is checked here, at build time: the window trusts it.
#include <QCoreApplication>
#include <QImageReader>
#include <QImageWriter>
#include <QSaveFile>

#include <cstdio>
#include <cstring>

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    if (argc != 6) {
        std::fprintf(stderr, "usage: %s INPUT rgb32|argb32pm|ico WIDTH HEIGHT OUTPUT\n", argv[0]);
        return 2;
    }
    const QString input = QString::fromLocal8Bit(argv[1]);
    QImage::Format format = QImage::Format_Invalid;
    if (std::strcmp(argv[2], "rgb32") == 0)
        format = QImage::Format_RGB32;
    else if (std::strcmp(argv[2], "argb32pm") == 0)
        format = QImage::Format_ARGB32_Premultiplied;
    const bool icon = std::strcmp(argv[2], "ico") == 0;
    if (icon)
        format = QImage::Format_ARGB32;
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
    if (icon) {
        QImageWriter writer(&out, "ico");
        if (!writer.write(image) || !out.commit()) {
            std::fprintf(stderr, "%s: %s\n", argv[5], qPrintable(writer.errorString()));
            return 1;
        }
        return 0;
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
