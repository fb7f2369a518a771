// SPDX-FileCopyrightText: 2026 tyrecalc developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The installed tree as a desktop reads it: the menu entry points at the
// installed program and icons, the AppStream file names that entry, every icon
// size shows the same drawing, and the window's picture is what the window
// expects. The tree comes from the packaging_install test.
#include <QColor>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QPainter>
#include <QRegularExpression>
#include <QSvgRenderer>
#include <QTest>
#include <QXmlStreamReader>
#include <QtEndian>

namespace {

const QString root = QStringLiteral(TYRECALC_INSTALL_ROOT);
const QString appId = QStringLiteral(TYRECALC_APP_ID);

QString iconPath(const QString& size, const QString& suffix)
{
    return root + "/share/icons/hicolor/" + size + "/apps/" + appId + suffix;
}

QByteArray readAll(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return file.readAll();
}

QMap<QString, QString> desktopEntry()
{
    QMap<QString, QString> keys;
    const QList<QByteArray> lines = readAll(root + "/share/applications/" + appId + ".desktop").split('\n');
    for (const QByteArray& line : lines) {
        const qsizetype eq = line.indexOf('=');
        if (eq > 0 && !line.startsWith('#'))
            keys.insert(QString::fromUtf8(line.left(eq)), QString::fromUtf8(line.mid(eq + 1)));
    }
    return keys;
}

// The text of each element of the metainfo file that matters here, by a
// path of element names; attributes as "path@name".
QMap<QString, QString> metainfo()
{
    QMap<QString, QString> found;
    QXmlStreamReader xml(readAll(root + "/share/metainfo/" + appId + ".metainfo.xml"));
    QStringList path;
    while (!xml.atEnd()) {
        xml.readNext();
        if (xml.isStartElement()) {
            path.append(xml.name().toString());
            const QString here = path.join('/');
            for (const QXmlStreamAttribute& a : xml.attributes())
                found.insert(here + '@' + a.name().toString(), a.value().toString());
            if (!found.contains(here))
                found.insert(here, QString());
        } else if (xml.isCharacters() && !xml.isWhitespace()) {
            found[path.join('/')] += xml.text().toString();
        } else if (xml.isEndElement()) {
            path.removeLast();
        }
    }
    if (xml.hasError())
        found.insert(QStringLiteral("error"), xml.errorString());
    return found;
}

// Each element of the metainfo file named NAME, wherever it stands: its
// attributes, and its text under the key "".
QList<QMap<QString, QString>> metainfoElements(const QString& name)
{
    QList<QMap<QString, QString>> found;
    QXmlStreamReader xml(readAll(root + "/share/metainfo/" + appId + ".metainfo.xml"));
    while (!xml.atEnd()) {
        xml.readNext();
        if (!xml.isStartElement() || xml.name() != name)
            continue;
        QMap<QString, QString> element;
        for (const QXmlStreamAttribute& a : xml.attributes())
            element.insert(a.name().toString(), a.value().toString());
        element.insert(QString(), xml.readElementText(QXmlStreamReader::IncludeChildElements));
        found.append(element);
    }
    return found;
}

// The share of pixels whose coverage (opaque or not) differs between two
// images of the same size.
double maskDifference(const QImage& a, const QImage& b)
{
    int differing = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x)
            differing += (qAlpha(a.pixel(x, y)) >= 128) != (qAlpha(b.pixel(x, y)) >= 128);
    return double(differing) / (a.width() * a.height());
}

// Colour type and palette length of a PNG, from its IHDR and PLTE chunks.
struct PngHeader {
    int colourType = -1;
    int paletteEntries = 0;
};

PngHeader pngHeader(const QByteArray& png)
{
    PngHeader header;
    qsizetype at = 8;
    while (at + 8 <= png.size()) {
        const quint32 length = qFromBigEndian<quint32>(png.constData() + at);
        const QByteArray type = png.mid(at + 4, 4);
        if (type == "IHDR" && at + 8 + 10 <= png.size())
            header.colourType = static_cast<unsigned char>(png[at + 8 + 9]);
        if (type == "PLTE")
            header.paletteEntries = int(length / 3);
        if (type == "IEND")
            break;
        at += 12 + qsizetype(length);
    }
    return header;
}

// The start-of-frame markers of a JPEG: 0xc0 is baseline, 0xc2 progressive.
QList<int> jpegFrameMarkers(const QByteArray& jpeg)
{
    QList<int> frames;
    qsizetype at = 2;
    while (at + 4 <= jpeg.size() && static_cast<unsigned char>(jpeg[at]) == 0xff) {
        const int marker = static_cast<unsigned char>(jpeg[at + 1]);
        if (marker == 0xda) // start of scan: the headers end here
            break;
        if (marker >= 0xc0 && marker <= 0xcf && marker != 0xc4 && marker != 0xc8 && marker != 0xcc)
            frames.append(marker);
        at += 2 + qFromBigEndian<quint16>(jpeg.constData() + at + 2);
    }
    return frames;
}

} // namespace

class TestInstalledFiles : public QObject {
    Q_OBJECT

private slots:
    void menuEntryPointsAtInstalledFiles()
    {
        const QMap<QString, QString> entry = desktopEntry();
        QVERIFY2(!entry.isEmpty(), "no desktop file");
        QCOMPARE(entry.value("Icon"), appId);
        QVERIFY(QFileInfo::exists(iconPath("32x32", ".png")));
        QVERIFY(QFileInfo::exists(iconPath("scalable", ".svg")));
        if (TYRECALC_HAS_BINARY) {
            const QFileInfo program(root + "/bin/" + entry.value("Exec").section(' ', 0, 0));
            QVERIFY2(program.isFile() && program.isExecutable(), qPrintable(program.filePath()));
        }
    }

    void metainfoNamesTheMenuEntry()
    {
        const QMap<QString, QString> info = metainfo();
        QVERIFY2(!info.contains("error"), qPrintable(info.value("error")));
        QCOMPARE(info.value("component/id"), appId);
        QCOMPARE(info.value("component/launchable"), appId + ".desktop");
        QCOMPARE(info.value("component/launchable@type"), QStringLiteral("desktop-id"));
        QCOMPARE(info.value("component/releases/release@version"), QStringLiteral(TYRECALC_VERSION));
        QCOMPARE(info.value("component/provides/binary"), QStringLiteral("tyrecalc"));
        QVERIFY(info.value("component/screenshots/screenshot/image").startsWith("https://"));
    }

    // What a software store shows: a summary of about 35 characters, where
    // the source is, and a banner colour for a light and a dark scheme.
    void metainfoHasWhatStoresShow()
    {
        const QString summary = metainfo().value("component/summary");
        QVERIFY2(!summary.isEmpty() && summary.size() <= 35, qPrintable(summary));

        QMap<QString, QString> urls;
        for (const auto& url : metainfoElements("url"))
            urls.insert(url.value("type"), url.value(QString()));
        QVERIFY2(urls.value("homepage").startsWith("https://"), qPrintable(urls.value("homepage")));
        QCOMPARE(urls.value("vcs-browser"), urls.value("homepage"));

        QMap<QString, QString> colours;
        for (const auto& colour : metainfoElements("color"))
            if (colour.value("type") == "primary")
                colours.insert(colour.value("scheme_preference"), colour.value(QString()));
        QCOMPARE(colours.keys(), (QStringList {"dark", "light"}));
        const QRegularExpression hex("^#[0-9a-f]{6}$");
        for (const QString& colour : colours)
            QVERIFY2(hex.match(colour).hasMatch(), qPrintable(colour));
        // The light banner is light and the dark one dark.
        QVERIFY(QColor(colours.value("light")).lightnessF() > 0.7);
        QVERIFY(QColor(colours.value("dark")).lightnessF() < 0.3);
    }

    // The menu's 32x32 icon is the window's own 16-colour icon, unchanged.
    void smallIconIsTheWindowIcon()
    {
        const QByteArray installed = readAll(iconPath("32x32", ".png"));
        QVERIFY(!installed.isEmpty());
        QCOMPARE(installed, readAll(QStringLiteral(TYRECALC_RESOURCES "/icon.png")));

        const PngHeader header = pngHeader(installed);
        QCOMPARE(header.colourType, 3); // indexed
        QVERIFY2(header.paletteEntries >= 2 && header.paletteEntries <= 16,
            qPrintable(QString::number(header.paletteEntries)));
        QCOMPARE(QImage::fromData(installed).size(), QSize(32, 32));
    }

    void everySizeShowsTheSameDrawing_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<int>("size");
        QTest::newRow("64x64") << iconPath("64x64", ".png") << 64;
        QTest::newRow("128x128") << iconPath("128x128", ".png") << 128;
        QTest::newRow("256x256") << iconPath("256x256", ".png") << 256;
        QTest::newRow("scalable") << iconPath("scalable", ".svg") << 0;
    }

    void everySizeShowsTheSameDrawing()
    {
        QFETCH(QString, path);
        QFETCH(int, size);

        QImage image;
        if (size == 0) {
            QSvgRenderer svg(path);
            QVERIFY2(svg.isValid(), qPrintable(path));
            QCOMPARE(svg.viewBox(), QRect(0, 0, 256, 256));
            image = QImage(256, 256, QImage::Format_ARGB32);
            image.fill(Qt::transparent);
            QPainter p(&image);
            svg.render(&p);
        } else {
            QVERIFY(image.load(path));
            QCOMPARE(image.size(), QSize(size, size));
            QVERIFY(image.hasAlphaChannel());
        }

        // Compared with the 32x32 window icon at its size: the outline of the
        // tyre and the arrow must cover the same pixels, give or take edges.
        const QImage small = QImage(iconPath("32x32", ".png")).convertToFormat(QImage::Format_ARGB32);
        const QImage reduced = image.scaled(32, 32, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
                                   .convertToFormat(QImage::Format_ARGB32);
        const double difference = maskDifference(small, reduced);
        QVERIFY2(difference < 0.03, qPrintable(QString::number(difference)));
    }

    void windowPictureIsBaseline_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QSize>("size");
        QTest::newRow("ratio 1") << "background.jpg" << QSize(637, 552);
        QTest::newRow("ratio 2") << "background@2x.jpg" << QSize(1274, 1104);
    }

    void windowPictureIsBaseline()
    {
        QFETCH(QString, file);
        QFETCH(QSize, size);
        const QByteArray jpeg = readAll(QStringLiteral(TYRECALC_RESOURCES "/") + file);
        QVERIFY(jpeg.startsWith("\xff\xd8"));
        QCOMPARE(jpegFrameMarkers(jpeg), QList<int> {0xc0});
        QCOMPARE(QImage::fromData(jpeg, "JPG").size(), size);
    }
};

QTEST_MAIN(TestInstalledFiles)
#include "test_installed_files.moc"
