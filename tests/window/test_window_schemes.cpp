// SPDX-FileCopyrightText: 2026 tyrecalc developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The window under the desktop's colour schemes: the sunken edge of the input
// fields in the palette's own shades, whole device pixels at any scale factor,
// and text that stays readable on what lies under it, measured from pixels.
#include "colour_schemes.h"
#include "window_support.h"

#include <QApplication>
#include <QImage>
#include <QLabel>
#include <QPalette>
#include <QStyleFactory>

#include <algorithm>
#include <cmath>
#include <memory>

namespace {

enum class Scheme { FusionLight, Dark, BlackOnWhite, WhiteOnBlack, LightThenDark };

QPalette paletteAtStart(enum Scheme scheme)
{
    switch (scheme) {
    case Scheme::FusionLight:
    case Scheme::LightThenDark:
        return fusionLightPalette();
    case Scheme::Dark:
        return darkSchemePalette();
    case Scheme::BlackOnWhite:
        return blackOnWhitePalette();
    case Scheme::WhiteOnBlack:
        return whiteOnBlackPalette();
    }
    return {};
}

const std::array<std::pair<const char*, enum Scheme>, 5> Schemes {{
    {"Fusion light", Scheme::FusionLight},
    {"dark", Scheme::Dark},
    {"black on white", Scheme::BlackOnWhite},
    {"white on black", Scheme::WhiteOnBlack},
    {"light, then dark while open", Scheme::LightThenDark},
}};

// The application's palette reaches the widgets through posted events.
void switchToDark(Form1Window& window)
{
    QApplication::setPalette(darkSchemePalette());
    QTRY_COMPARE(window.palette().color(QPalette::Window), QColor("#2a2e32"));
}

// The window under the scheme as the user meets it: opened in the palette of
// the scheme, or opened light and switched to dark.
std::unique_ptr<Form1Window> windowIn(enum Scheme scheme)
{
    QApplication::setPalette(paletteAtStart(scheme));
    auto window = shownWindow();
    if (window && scheme == Scheme::LightThenDark)
        switchToDark(*window);
    return window;
}

// A widget's box in the device pixels of a grab of its window.
QRect deviceBox(const QWidget* widget, qreal ratio)
{
    const QRect box = widget->geometry();
    const int left = qRound(box.left() * ratio);
    const int top = qRound(box.top() * ratio);
    return QRect(QPoint(left, top),
        QPoint(qRound((box.left() + box.width()) * ratio) - 1, qRound((box.top() + box.height()) * ratio) - 1));
}

QImage grab(QWidget& window)
{
    return window.grab().toImage().convertToFormat(QImage::Format_RGB32);
}

struct GlyphContrast {
    int pixels = 0; // where the glyph changes the picture
    QColor ink; // its core: the pixel that differs most from what is under it
    double againstMean = 0; // the core against the mean luminance under the glyph
    double againstWorst = 0; // the core against the pixel under the glyph closest to it
};

GlyphContrast measure(const QImage& shown, const QImage& hidden, const QRect& box)
{
    GlyphContrast glyph;
    double strongest = -1;
    double sum = 0;
    std::vector<double> under;
    for (int y = box.top(); y <= box.bottom(); ++y) {
        for (int x = box.left(); x <= box.right(); ++x) {
            if (shown.pixel(x, y) == hidden.pixel(x, y))
                continue;
            const double ink = wcagLuminance(shown.pixelColor(x, y));
            const double ground = wcagLuminance(hidden.pixelColor(x, y));
            ++glyph.pixels;
            sum += ground;
            under.push_back(ground);
            if (std::abs(ink - ground) > strongest) {
                strongest = std::abs(ink - ground);
                glyph.ink = shown.pixelColor(x, y);
            }
        }
    }
    if (glyph.pixels == 0)
        return glyph;
    const double ink = wcagLuminance(glyph.ink);
    glyph.againstMean = wcagContrast(ink, sum / glyph.pixels);
    glyph.againstWorst = wcagContrast(ink, *std::min_element(under.begin(), under.end(), [ink](double a, double b) {
        return std::abs(a - ink) < std::abs(b - ink);
    }));
    return glyph;
}

// The colour a device pixel `depth` pixels in from a field's outer edge should
// have: the outer band, the inner band, or the face. Where a band boundary
// falls inside a device pixel (at 1.5), either neighbour is right, as long as
// it is one of them and not a blend.
bool edgePixelFits(
    int depth, qreal ratio, const QColor& seen, const QColor& outer, const QColor& inner, const QColor& face)
{
    const auto band = [&](int d) -> std::vector<QColor> {
        std::vector<QColor> allowed;
        if (d < std::ceil(ratio))
            allowed.push_back(outer);
        if (d >= std::floor(ratio) && d < std::ceil(2 * ratio))
            allowed.push_back(inner);
        if (d >= std::floor(2 * ratio))
            allowed.push_back(face);
        return allowed;
    };
    const std::vector<QColor> allowed = band(depth);
    return std::any_of(allowed.begin(), allowed.end(), [&](const QColor& c) { return c.rgb() == seen.rgb(); });
}

const std::array<const char*, 12> Fields {
    "Text1", "Text2", "Text3", "Text4", "Text5", "Text6", "Text7", "Text8", "Text9", "Text10", "Text11", "Text12"};

} // namespace

class TestWindowSchemes : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanup();
    void fieldsHaveTheSunkenEdge_data();
    void fieldsHaveTheSunkenEdge();
    void textIsReadable_data();
    void textIsReadable();

private:
    QPalette m_palette;
};

void TestWindowSchemes::initTestCase()
{
    QApplication::setStyle(QStyleFactory::create("Fusion"));
    m_palette = QApplication::palette();
}

void TestWindowSchemes::cleanup()
{
    QApplication::setPalette(m_palette);
}

void TestWindowSchemes::fieldsHaveTheSunkenEdge_data()
{
    QTest::addColumn<int>("scheme");
    // Whether the scheme's shades can be darker and lighter than its face.
    QTest::addColumn<bool>("shaded");
    for (const auto& [name, scheme] : Schemes) {
        const bool shaded = scheme != Scheme::BlackOnWhite && scheme != Scheme::WhiteOnBlack;
        QTest::newRow(name) << static_cast<int>(scheme) << shaded;
    }
}

void TestWindowSchemes::fieldsHaveTheSunkenEdge()
{
    QFETCH(int, scheme);
    QFETCH(bool, shaded);
    auto window = windowIn(static_cast<enum Scheme>(scheme));
    QVERIFY(window);
    const QImage shot = grab(*window);
    const qreal ratio = shot.devicePixelRatio();
    const QPalette& palette = QApplication::palette();

    // Fields stand on the button face, not on the base colour of ordinary fields.
    const QColor face = palette.color(QPalette::Button);
    const QColor dark = palette.color(QPalette::Dark);
    const QColor shadow = palette.color(QPalette::Shadow);
    const QColor light = palette.color(QPalette::Light);
    // The inner band below and right is the midlight, where it lightens the face.
    const QColor midlight = palette.color(QPalette::Midlight);
    const QColor innerLight = wcagLuminance(midlight) > wcagLuminance(face) ? midlight : face;
    if (shaded) {
        QVERIFY(wcagLuminance(dark) < wcagLuminance(face));
        QVERIFY(wcagLuminance(shadow) < wcagLuminance(face));
        QVERIFY(wcagLuminance(light) > wcagLuminance(face));
    }

    struct Side {
        const char* name;
        QColor outer;
        QColor inner;
    };
    const int depth = static_cast<int>(std::ceil(3 * ratio));
    for (const char* name : Fields) {
        QLineEdit* field = findControl<QLineEdit>(*window, name);
        QVERIFY2(field, name);
        QVERIFY(!field->hasFocus());
        const QRect box = deviceBox(field, ratio);
        const QPoint centre = box.center();
        // Each side is read in from its edge along the middle of the field.
        const std::array<std::tuple<Side, QPoint, QPoint>, 4> sides {{
            {{"top", dark, shadow}, {centre.x(), box.top()}, {0, 1}},
            {{"left", dark, shadow}, {box.left(), centre.y()}, {1, 0}},
            {{"bottom", light, innerLight}, {centre.x(), box.bottom()}, {0, -1}},
            {{"right", light, innerLight}, {box.right(), centre.y()}, {-1, 0}},
        }};
        for (const auto& [side, start, step] : sides) {
            for (int d = 0; d <= depth; ++d) {
                const QColor seen = shot.pixelColor(start + d * step);
                QVERIFY2(edgePixelFits(d, ratio, seen, side.outer, side.inner, face),
                    qPrintable(QString("%1 %2 side, %3 device pixels in: %4 (outer %5, inner %6, face %7)")
                                   .arg(name, side.name)
                                   .arg(d)
                                   .arg(seen.name(), side.outer.name(), side.inner.name(), face.name())));
            }
        }
    }
}

void TestWindowSchemes::textIsReadable_data()
{
    QTest::addColumn<int>("scheme");
    QTest::addColumn<QString>("control");
    QTest::addColumn<QString>("text");
    // The separators of the six rows, as the layout places them; the typed
    // text, a diameter and a percentage of the typical use.
    const std::array<std::pair<const char*, const char*>, 11> controls {{
        {"Label34", "/"},
        {"Label25", "R"},
        {"Label21", "/"},
        {"Label17", "R"},
        {"Label30", "R"},
        {"Label29", "R"},
        {"Label31", "\""},
        {"Label32", "\""},
        {"Text1", "205"},
        {"Label4", " 64.75"},
        {"Label11", " 98"},
    }};
    for (const auto& [name, scheme] : Schemes) {
        for (const auto& [control, text] : controls)
            QTest::addRow("%s: %s \"%s\"", name, control, text) << static_cast<int>(scheme) << control << text;
    }
}

void TestWindowSchemes::textIsReadable()
{
    QFETCH(int, scheme);
    QFETCH(QString, control);
    QFETCH(QString, text);
    auto window = windowIn(static_cast<enum Scheme>(scheme));
    QVERIFY(window);
    compareTypicalRows(*window);

    QWidget* widget = window->findChild<QWidget*>(control, Qt::FindDirectChildrenOnly);
    QVERIFY(widget);
    QVERIFY(!widget->hasFocus());
    auto* label = qobject_cast<QLabel*>(widget);
    auto* field = qobject_cast<QLineEdit*>(widget);
    QVERIFY(label || field);
    QCOMPARE(label ? label->text() : field->text(), text);

    const QImage shown = grab(*window);
    if (label)
        label->setText(QString());
    else
        field->setText(QString());
    const QImage hidden = grab(*window);

    const GlyphContrast glyph = measure(shown, hidden, deviceBox(widget, shown.devicePixelRatio()));
    QVERIFY2(glyph.pixels > 0, "no glyph pixels found");
    qInfo("contrast %.2f:1 against the mean under the glyph, %.2f:1 against the closest pixel (ink %s, %d pixels)",
        glyph.againstMean, glyph.againstWorst, qPrintable(glyph.ink.name()), glyph.pixels);
    QVERIFY2(glyph.againstMean >= 4.5, qPrintable(QString("%1:1").arg(glyph.againstMean, 0, 'f', 2)));
}

QTEST_MAIN(TestWindowSchemes)
#include "test_window_schemes.moc"
