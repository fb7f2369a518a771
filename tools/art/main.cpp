// SPDX-FileCopyrightText: 2026 tyrecalc developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Writes the window's picture and the program's icons into the folder given
// on the command line (normally resources/). See README.md in this folder.
#include "background.h"
#include "icon.h"

#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QImageWriter>
#include <QTextStream>

#include <cstdio>
#include <utility>

namespace {

bool writeJpeg(const QImage& image, const QString& path)
{
    // Baseline, not progressive: the window's picture must be a plain
    // baseline JPEG. The quality keeps the soft gradients free of banding.
    QImageWriter writer(path, "jpeg");
    writer.setQuality(82);
    writer.setProgressiveScanWrite(false);
    writer.setOptimizedWrite(false);
    if (writer.write(image))
        return true;
    std::fprintf(stderr, "%s: %s\n", qPrintable(path), qPrintable(writer.errorString()));
    return false;
}

bool writePng(const QImage& image, const QString& path)
{
    QImageWriter writer(path, "png");
    if (writer.write(image))
        return true;
    std::fprintf(stderr, "%s: %s\n", qPrintable(path), qPrintable(writer.errorString()));
    return false;
}

bool writeText(const QString& text, const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        std::fprintf(stderr, "%s: %s\n", qPrintable(path), qPrintable(file.errorString()));
        return false;
    }
    const QByteArray bytes = text.toUtf8();
    return file.write(bytes) == bytes.size();
}

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s OUTPUT-FOLDER\n", argv[0]);
        return 2;
    }
    const QDir out(QString::fromLocal8Bit(argv[1]));
    if (!out.exists()) {
        std::fprintf(stderr, "%s: no such folder\n", argv[1]);
        return 2;
    }

    bool ok = true;
    for (const auto& [scheme, name] :
        {std::pair {Scheme::Pale, "background"}, std::pair {Scheme::Dark, "background-dark"}}) {
        ok = writeJpeg(drawBackground(1, scheme), out.filePath(QStringLiteral("%1.jpg").arg(name))) && ok;
        ok = writeJpeg(drawBackground(2, scheme), out.filePath(QStringLiteral("%1@2x.jpg").arg(name))) && ok;
    }
    ok = writePng(sixteenColourIcon(), out.filePath("icon.png")) && ok;
    for (const int size : {64, 128, 256})
        ok = writePng(renderIcon(size), out.filePath(QStringLiteral("icon-%1.png").arg(size))) && ok;
    ok = writeText(iconSvg(), out.filePath("tyrecalc.svg")) && ok;
    return ok ? 0 : 1;
}
