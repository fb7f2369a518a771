// SPDX-FileCopyrightText: 2026 tyrecalc developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The picture behind the controls follows the colour scheme: the pale form
// under dark button text, the dark form under light button text, chosen again
// when the palette changes while the window is open, and at a device pixel
// ratio above 1 the form drawn for ratio 2. What the screen shows is compared
// with the committed pictures, decoded here from the source tree.
//
// At 1 and 2 every device pixel is a pixel of the picture. At 1.5 the 2x
// picture is sampled down, and which of its pixels a device pixel takes
// depends on the area repainted: Qt 6.8 samples a partial repaint from a
// start that differs from a paint of the whole window by a fraction of a
// pixel, with no seam to see. So there each device pixel must be one of the
// picture's pixels around the spot it covers.
//
// Runs once per QT_SCALE_FACTOR (1, 1.5, 2) like the high-DPI tests.
#include "colour_schemes.h"
#include "design.h"
#include "window_support.h"

#include "window/colour.h"
#include "window/picture.h"

#include <QApplication>
#include <QBackingStore>
#include <QIcon>
#include <QImage>
#include <QPainter>
#include <QPalette>
#include <QPixmap>
#include <QStyle>
#include <QStyleFactory>
#include <QTest>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <vector>

namespace {

double scaleFactor()
{
    return qEnvironmentVariable("QT_SCALE_FACTOR", "1").toDouble();
}

// "background" or "background-dark", at 1x or 2x, as committed.
QImage committedPicture(const QString& stem, bool twice)
{
    const QString file = QStringLiteral(TYRECALC_RESOURCES "/") + stem + (twice ? "@2x.jpg" : ".jpg");
    return QImage(file).convertToFormat(QImage::Format_RGB32);
}

double contrastOf(QRgb a, QRgb b)
{
    return wcagContrast(wcagLuminance(QColor(a)), wcagLuminance(QColor(b)));
}

// Where the "/", "R" and inch-mark labels stand: every label whose glyphs
// lie on the picture.
std::vector<QRect> separatorBoxes()
{
    std::vector<QRect> boxes;
    for (const design::Control& control : design::Controls)
        if (control.kind == design::Kind::TransparentLabel)
            boxes.push_back(design::pixels(control.place));
    return boxes;
}

// What the window's own repaints left in its backing store, in device pixels:
// what the platform puts on the screen. (The offscreen platform's screen grab
// gives logical pixels only.)
QImage onScreen(Form1Window& window)
{
    QBackingStore* store = window.backingStore();
    const auto* image = store ? dynamic_cast<const QImage*>(store->paintDevice()) : nullptr;
    return image ? image->convertToFormat(QImage::Format_RGB32) : QImage();
}

// Device pixels where the picture shows: inside the picture and at least one
// logical pixel away from every control.
std::vector<QPoint> picturePixels(Form1Window& window, double ratio)
{
    const QRect shown = QRect(0, 0, design::PictureWidth, design::PictureHeight).intersected(window.rect());
    QImage free(shown.size(), QImage::Format_Grayscale8);
    free.fill(255);
    QPainter painter(&free);
    for (const QWidget* child : window.findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
        painter.fillRect(child->geometry().adjusted(-1, -1, 1, 1), Qt::black);
    painter.fillRect(QRect(0, shown.bottom(), shown.width(), 1), Qt::black);
    painter.fillRect(QRect(shown.right(), 0, 1, shown.height()), Qt::black);
    painter.end();

    std::vector<QPoint> pixels;
    const int width = qRound(shown.width() * ratio), height = qRound(shown.height() * ratio);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            if (free.constScanLine(int(y / ratio))[int(x / ratio)] != 0)
                pixels.emplace_back(x, y);
    return pixels;
}

// The share of the picture's pixels on screen that are pixels of the
// committed picture of that form (the 2x one above ratio 1), each from where
// it belongs: from the very spot at ratio 1 and 2, from within one picture
// pixel of the spot's centre at 1.5.
double shareMatching(Form1Window& window, const QString& stem)
{
    const double ratio = scaleFactor();
    const int drawnFor = ratio > 1.0 ? 2 : 1;
    const QImage picture = committedPicture(stem, drawnFor == 2);
    const double step = drawnFor / ratio;
    const int reach = ratio == drawnFor ? 0 : 1;
    const QImage shot = onScreen(window);
    const std::vector<QPoint> pixels = picturePixels(window, ratio);
    if (pixels.size() < 5000)
        return 0.0;
    const auto fromItsSpot = [&](QPoint p) {
        const int x = qRound((p.x() + 0.5) * step - 0.5), y = qRound((p.y() + 0.5) * step - 0.5);
        for (int dy = -reach; dy <= reach; ++dy)
            for (int dx = -reach; dx <= reach; ++dx)
                if (picture.valid(x + dx, y + dy) && picture.pixel(x + dx, y + dy) == shot.pixel(p))
                    return true;
        return false;
    };
    const auto matching
        = std::count_if(pixels.begin(), pixels.end(), [&](QPoint p) { return shot.valid(p) && fromItsSpot(p); });
    return double(matching) / double(pixels.size());
}

// A palette change has reached the screen: the window has painted since.
class PaintCount : public QObject {
public:
    explicit PaintCount(QWidget* window) { window->installEventFilter(this); }
    int paints = 0;

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        paints += event->type() == QEvent::Paint;
        return false;
    }
};

QString otherForm(const QString& stem)
{
    return stem == QStringLiteral("background") ? QStringLiteral("background-dark") : QStringLiteral("background");
}

// The lowest contrast ratio that glyphs of this colour have with any pixel of
// the committed 1x picture under the separator labels: the measure the shade
// is chosen by, taken here pixel by pixel from the decoded file.
double worstContrastOn(const QImage& ground, const QColor& text)
{
    const double l = wcagLuminance(text);
    double worst = 21.0;
    for (const QRect& box : separatorBoxes())
        for (int y = box.top(); y <= box.bottom(); ++y)
            for (int x = box.left(); x <= box.right(); ++x)
                worst = std::min(worst, wcagContrast(l, wcagLuminance(QColor(ground.pixel(x, y)))));
    return worst;
}

} // namespace

class TestWindowPicture : public QObject {
    Q_OBJECT

    QPalette m_startPalette;

private slots:
    void initTestCase()
    {
        // Without the variable every run would be at ratio 1 and prove nothing.
        QVERIFY(qEnvironmentVariableIsSet("QT_SCALE_FACTOR"));
        QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
        m_startPalette = QApplication::palette();

        for (const bool twice : {false, true})
            for (const QString stem : {"background", "background-dark"})
                QVERIFY2(!committedPicture(stem, twice).isNull(), qPrintable(stem));
    }

    void cleanup() { QApplication::setPalette(m_startPalette); }

    void formFollowsButtonText_data()
    {
        QTest::addColumn<QPalette>("palette");
        QTest::addColumn<QString>("form");
        QTest::newRow("Fusion light") << fusionLightPalette() << "background";
        QTest::newRow("dark") << darkSchemePalette() << "background-dark";
        QTest::newRow("high contrast, black on white") << blackOnWhitePalette() << "background";
        QTest::newRow("high contrast, white on black") << whiteOnBlackPalette() << "background-dark";
    }

    // The window opens on the form for its scheme, and that form's ground
    // under every separator glyph leaves the button text readable.
    void formFollowsButtonText()
    {
        QFETCH(QPalette, palette);
        QFETCH(QString, form);
        QApplication::setPalette(palette);
        const auto window = shownWindow();
        QVERIFY(window);

        const double shown = shareMatching(*window, form);
        QVERIFY2(shown == 1.0, qPrintable(QStringLiteral("%1 of the picture is %2").arg(shown).arg(form)));
        QVERIFY(shareMatching(*window, otherForm(form)) < 0.5);

        // Below the picture the button face shows, away from the controls
        // and from the picture's edge (a device pixel it may share at 1.5).
        const QImage shot = onScreen(*window);
        const double ratio = scaleFactor();
        const QRgb face = palette.color(QPalette::Button).rgb();
        const auto children = window->findChildren<QWidget*>(Qt::FindDirectChildrenOnly);
        int faceSeen = 0, faceWrong = 0;
        for (int y = design::PictureHeight + 1; y < window->height(); ++y)
            for (int x = 0; x < window->width(); ++x) {
                const QPoint at(x, y);
                if (std::any_of(children.begin(), children.end(),
                        [at](const QWidget* child) { return child->geometry().adjusted(-1, -1, 1, 1).contains(at); }))
                    continue;
                ++faceSeen;
                faceWrong += shot.pixel(int((x + 0.5) * ratio), int((y + 0.5) * ratio)) != face;
            }
        QVERIFY(faceSeen > 0);
        QCOMPARE(faceWrong, 0);

        const QRgb text = palette.color(QPalette::ButtonText).rgb();
        const QImage ground = committedPicture(form, false);
        double worst = 21.0;
        for (const QRect& box : separatorBoxes())
            for (int y = box.top(); y <= box.bottom(); ++y)
                for (int x = box.left(); x <= box.right(); ++x)
                    worst = std::min(worst, contrastOf(text, ground.pixel(x, y)));
        QVERIFY2(worst >= 4.5, qPrintable(QString::number(worst)));
    }

    void shadeByButtonText_data()
    {
        QTest::addColumn<QColor>("text");
        // Every grey, so that the turn from one shade to the other falls
        // between the same two greys as in the pictures, and colours whose
        // channels weigh differently in luminance.
        for (int v = 0; v < 256; ++v)
            QTest::addRow("grey %d", v) << QColor(v, v, v);
        for (const char* name : {"#ff0000", "#00ff00", "#0000ff", "#ffff00", "#00ffff", "#ff00ff", "#3daee9", "#fcfcfc",
                 "#31363b", "#808000", "#c06000"})
            QTest::newRow(name) << QColor(QLatin1String(name));
    }

    // The shade chosen for a button-text colour is the one whose committed
    // picture, decoded here, gives that colour the larger worst contrast
    // under the separators; on a tie, the pale one.
    void shadeByButtonText()
    {
        QFETCH(QColor, text);
        static const QImage pale = committedPicture(QStringLiteral("background"), false);
        static const QImage dark = committedPicture(QStringLiteral("background-dark"), false);
        QCOMPARE(pale.size(), QSize(design::PictureWidth, design::PictureHeight));
        QCOMPARE(dark.size(), QSize(design::PictureWidth, design::PictureHeight));
        const double onPale = worstContrastOn(pale, text);
        const double onDark = worstContrastOn(dark, text);
        const picture::Shade expected = onDark > onPale ? picture::Shade::Dark : picture::Shade::Pale;

        QPalette palette = fusionLightPalette();
        palette.setColor(QPalette::ButtonText, text);
        QVERIFY2(picture::shadeFor(palette) == expected,
            qPrintable(
                QStringLiteral("worst contrast %1 on the pale picture, %2 on the dark one").arg(onPale).arg(onDark)));
    }

    void switchesWhileShown_data()
    {
        QTest::addColumn<bool>("ownPalette");
        QTest::addColumn<bool>("applicationChanges");
        QTest::newRow("application palette") << false << true;
        QTest::newRow("window palette") << true << false;
        // A palette of its own that leaves the text colours to the application.
        QTest::newRow("application palette under a window palette") << true << true;
    }

    // Light to dark and back, without a new window: what reaches the screen
    // follows, so the window repaints by itself.
    void switchesWhileShown()
    {
        QFETCH(bool, ownPalette);
        QFETCH(bool, applicationChanges);
        QApplication::setPalette(fusionLightPalette());
        const auto window = shownWindow();
        QVERIFY(window);
        const PaintCount count(window.get());
        if (ownPalette) {
            QPalette own = window->palette();
            own.setColor(QPalette::Highlight, QColor(0x3d, 0xae, 0xe9));
            window->setPalette(own);
            QTRY_VERIFY(count.paints > 0);
            QCoreApplication::processEvents();
        }
        QCOMPARE(shareMatching(*window, "background"), 1.0);

        // The comparison runs once the window has painted again, never in a
        // retry loop, so a wrong picture fails at once.
        const auto changeTo = [&](const QPalette& colours, const QString& form) {
            const int before = count.paints;
            if (applicationChanges) {
                QApplication::setPalette(colours);
            } else {
                QPalette own = colours;
                own.setColor(QPalette::Highlight, QColor(0x3d, 0xae, 0xe9));
                window->setPalette(own);
            }
            QTRY_VERIFY(count.paints > before);
            QCoreApplication::processEvents();
            const double shown = shareMatching(*window, form);
            QVERIFY2(shown == 1.0, qPrintable(QStringLiteral("%1 of the picture is %2").arg(shown).arg(form)));
        };
        changeTo(darkSchemePalette(), QStringLiteral("background-dark"));
        QCOMPARE(window->palette().color(QPalette::ButtonText), QColor(0xfc, 0xfc, 0xfc));
        changeTo(fusionLightPalette(), QStringLiteral("background"));
    }

    // Drawn from the committed 32 x 32 icon, pixel for pixel.
    void windowIconIsTheCommittedOne()
    {
        const auto window = shownWindow();
        QVERIFY(window);
        const QImage shown = window->windowIcon()
                                 .pixmap(QSize(32, 32), 1.0)
                                 .toImage()
                                 .convertToFormat(QImage::Format_ARGB32_Premultiplied);
        const QImage committed = QImage(QStringLiteral(TYRECALC_RESOURCES "/icon.png"))
                                     .convertToFormat(QImage::Format_ARGB32_Premultiplied);
        QCOMPARE(committed.size(), QSize(32, 32));
        QCOMPARE(shown.size(), QSize(32, 32));
        for (int y = 0; y < 32; ++y)
            for (int x = 0; x < 32; ++x)
                QVERIFY2(
                    shown.pixel(x, y) == committed.pixel(x, y), qPrintable(QStringLiteral("(%1, %2)").arg(x).arg(y)));
        // Not a blank square: transparent corners, an opaque tyre.
        QCOMPARE(qAlpha(shown.pixel(0, 0)), 0);
        QCOMPARE(qAlpha(shown.pixel(16, 3)), 255);
    }

    void contrastRatio_data()
    {
        QTest::addColumn<QColor>("a");
        QTest::addColumn<QColor>("b");
        QTest::addColumn<double>("ratio");
        // Figures given with the WCAG 2 definition and its usual examples.
        QTest::newRow("black on white") << QColor(Qt::black) << QColor(Qt::white) << 21.0;
        QTest::newRow("same colour") << QColor(0x80, 0x40, 0x20) << QColor(0x80, 0x40, 0x20) << 1.0;
        QTest::newRow("#767676 on white, the lightest grey at 4.5")
            << QColor(0x76, 0x76, 0x76) << QColor(Qt::white) << 4.54;
        QTest::newRow("pure red on white") << QColor(Qt::red) << QColor(Qt::white) << 4.0;
        QTest::newRow("pure green on black") << QColor(Qt::green) << QColor(Qt::black) << 15.3;
    }

    // The measure the window chooses its shade by, in either order.
    void contrastRatio()
    {
        QFETCH(QColor, a);
        QFETCH(QColor, b);
        QFETCH(double, ratio);
        QVERIFY2(std::abs(colour::contrastRatio(a.rgb(), b.rgb()) - ratio) < 0.01,
            qPrintable(QString::number(colour::contrastRatio(a.rgb(), b.rgb()))));
        QVERIFY(std::abs(colour::contrastRatio(b.rgb(), a.rgb()) - ratio) < 0.01);
    }
};

QTEST_MAIN(TestWindowPicture)
#include "test_window_picture.moc"
