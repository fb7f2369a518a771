// SPDX-FileCopyrightText: 2026 tyrecalc developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The page's own JPEG decoder must give, pixel for pixel, what Qt's JPEG
// reader makes of the same file, and refuse what is not a readable file of
// the asked size.

#include "jpeg_pixels.h"

#include <QFile>
#include <QImage>
#include <QTest>

namespace {

QByteArray bytesOf(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return file.readAll();
}

} // namespace

class TestJpegPixels : public QObject {
    Q_OBJECT

private slots:
    void sameAsQtsReader_data();
    void sameAsQtsReader();
    void refused_data();
    void refused();
};

void TestJpegPixels::sameAsQtsReader_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QSize>("size");
    QTest::newRow("pale") << "background.jpg" << QSize(637, 552);
    QTest::newRow("pale@2x") << "background@2x.jpg" << QSize(1274, 1104);
    QTest::newRow("dark") << "background-dark.jpg" << QSize(637, 552);
    QTest::newRow("dark@2x") << "background-dark@2x.jpg" << QSize(1274, 1104);
}

void TestJpegPixels::sameAsQtsReader()
{
    QFETCH(QString, name);
    QFETCH(QSize, size);
    const QString path = QStringLiteral(":/pictures/") + name;
    const QImage reference = QImage(path).convertToFormat(QImage::Format_RGB32);
    QCOMPARE(reference.size(), size);

    const QImage decoded = picture::jpegPixels(bytesOf(path), size);
    QCOMPARE(decoded.format(), QImage::Format_RGB32);
    QCOMPARE(decoded.size(), size);
    // QImage's == compares pixels; on a difference, say where.
    if (decoded != reference) {
        for (int y = 0; y < size.height(); ++y)
            for (int x = 0; x < size.width(); ++x)
                if (decoded.pixel(x, y) != reference.pixel(x, y))
                    QFAIL(qPrintable(QStringLiteral("pixel %1,%2 is %3, Qt's reader gives %4")
                                         .arg(x)
                                         .arg(y)
                                         .arg(decoded.pixel(x, y), 8, 16, QLatin1Char('0'))
                                         .arg(reference.pixel(x, y), 8, 16, QLatin1Char('0'))));
    }
}

void TestJpegPixels::refused_data()
{
    const QByteArray pale = bytesOf(QStringLiteral(":/pictures/background.jpg"));
    QVERIFY(pale.startsWith("\xff\xd8"));
    const QSize size(637, 552);

    // The frame header's sample precision: 8 is the only one a reader of
    // 8-bit samples takes, so 9 is refused while the header is read.
    QByteArray precision = pale;
    const qsizetype frame = precision.indexOf("\xff\xc0");
    QVERIFY(frame > 0);
    precision[frame + 4] = 9;

    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QSize>("size");
    QTest::newRow("nothing") << QByteArray() << size;
    QTest::newRow("a PNG file") << bytesOf(QStringLiteral(":/pictures/icon.png")) << QSize(32, 32);
    QTest::newRow("a start marker, then text") << QByteArray("\xff\xd8 not a picture") << size;
    QTest::newRow("an unreadable precision") << precision << size;
    QTest::newRow("one column more") << pale << QSize(638, 552);
    QTest::newRow("one row fewer") << pale << QSize(637, 551);
    QTest::newRow("the 2x size") << pale << QSize(1274, 1104);
}

void TestJpegPixels::refused()
{
    QFETCH(QByteArray, file);
    QFETCH(QSize, size);
    QVERIFY(picture::jpegPixels(file, size).isNull());
}

QTEST_GUILESS_MAIN(TestJpegPixels)
#include "test_jpeg_pixels.moc"
