// SPDX-FileCopyrightText: 2026 tyrecalc developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The window at the device pixel ratio that QT_SCALE_FACTOR gives it: the
// layout stays the same in logical pixels, the grab has the device size, every
// caption fits its box, the outlines are solid device pixels, and the picture
// behind the controls is the one drawn for that ratio, not an enlargement.
#include "design.h"
#include "window_support.h"

#include <QFontMetricsF>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QPushButton>
#include <QTest>

#include <cmath>
#include <cstdlib>
#include <vector>

namespace {

double scaleFactor()
{
    return qEnvironmentVariable("QT_SCALE_FACTOR", "1").toDouble();
}

QImage committedPicture(const char* file)
{
    return QImage(QStringLiteral(TYRECALC_RESOURCES "/") + file).convertToFormat(QImage::Format_RGB32);
}

int colourDistance(QRgb a, QRgb b)
{
    return std::abs(qRed(a) - qRed(b)) + std::abs(qGreen(a) - qGreen(b)) + std::abs(qBlue(a) - qBlue(b));
}

// Device pixels of the grab where the picture shows: inside the picture, and
// at least one logical pixel away from every control.
std::vector<QPoint> picturePixels(Form1Window& window, const QImage& shot, double ratio)
{
    const QRect picture(0, 0, design::PictureWidth, design::PictureHeight);
    std::vector<QRect> covered;
    for (const QWidget* child : window.findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
        covered.push_back(child->geometry().adjusted(-1, -1, 1, 1));

    std::vector<QPoint> pixels;
    for (int y = 0; y < shot.height(); ++y) {
        for (int x = 0; x < shot.width(); ++x) {
            const QPoint logical(int(x / ratio), int(y / ratio));
            if (!picture.adjusted(0, 0, -1, -1).contains(logical)
                || !window.rect().adjusted(0, 0, -1, -1).contains(logical))
                continue;
            bool free = true;
            for (const QRect& box : covered)
                free = free && !box.contains(logical);
            if (free)
                pixels.emplace_back(x, y);
        }
    }
    return pixels;
}

} // namespace

class TestWindowHiDpi : public QObject {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        // Without the variable every run would be at ratio 1 and prove nothing.
        QVERIFY(qEnvironmentVariableIsSet("QT_SCALE_FACTOR"));
        qInfo("scale factor %g", scaleFactor());
    }

    void grabHasTheDeviceSize()
    {
        const auto window = shownWindow();
        QVERIFY(window);
        const double ratio = scaleFactor();
        QCOMPARE(window->devicePixelRatioF(), ratio);
        QCOMPARE(window->size(), QSize(design::ClientWidth, design::ClientHeight));

        const QPixmap shot = window->grab();
        QCOMPARE(shot.devicePixelRatio(), ratio);
        QCOMPARE(shot.size(), QSize(qRound(design::ClientWidth * ratio), qRound(design::ClientHeight * ratio)));
    }

    void layoutStaysInLogicalPixels()
    {
        const auto window = shownWindow();
        QVERIFY(window);
        for (const design::Control& control : design::Controls) {
            const QWidget* widget = findControl<QWidget>(*window, control.name);
            QVERIFY2(widget, control.name);
            const QRect shown = widget->geometry();
            QVERIFY2(shown == design::pixels(control.place),
                qPrintable(QStringLiteral("%1 at %2,%3 size %4x%5")
                               .arg(control.name)
                               .arg(shown.x())
                               .arg(shown.y())
                               .arg(shown.width())
                               .arg(shown.height())));
        }
    }

    // Captions at start, after the typical use, and in inches.
    void textFitsItsBox()
    {
        const auto window = shownWindow();
        QVERIFY(window);
        const auto checkAll = [&window](const char* when) {
            for (QWidget* widget : window->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
                QString text;
                if (const auto* label = qobject_cast<QLabel*>(widget))
                    text = label->text();
                else if (const auto* button = qobject_cast<QPushButton*>(widget))
                    text = button->text();
                else
                    continue;
                // The glyphs' ink, placed as the widget aligns its text: a
                // glyph's advance may pass the edge where its ink does not.
                const QFontMetricsF metrics(widget->font(), widget);
                const double advance = metrics.horizontalAdvance(text);
                const bool left
                    = qobject_cast<QLabel*>(widget) && (qobject_cast<QLabel*>(widget)->alignment() & Qt::AlignLeft);
                const QRectF ink
                    = metrics.tightBoundingRect(text).translated(left ? 0.0 : (widget->width() - advance) / 2, 0);
                QVERIFY2(ink.left() >= 0 && ink.right() <= widget->width(),
                    qPrintable(QStringLiteral("%1, %2: \"%3\" is inked from %4 to %5 in a box %6 wide")
                                   .arg(when, widget->objectName(), text)
                                   .arg(ink.left())
                                   .arg(ink.right())
                                   .arg(widget->width())));
            }
        };
        checkAll("at start");

        compareTypicalRows(*window);
        QCOMPARE(findControl<QLabel>(*window, "Label6")->text(), QStringLiteral(" 0.65"));
        checkAll("after compare");

        pressButton(*window, "Command7");
        QCOMPARE(findControl<QLabel>(*window, "Label12")->text(), QStringLiteral("in"));
        checkAll("in inches");
    }

    // Each outline is drawn with whole device pixels in the window-text colour,
    // never with half-covered pixels blended into the grey under it.
    void outlinesStayCrisp_data()
    {
        QTest::addColumn<QString>("shape");
        for (const char* shape : {"Shape1", "Shape2", "Shape3", "Shape4", "Shape5", "Shape6", "Shape7"})
            QTest::newRow(shape) << shape;
    }

    void outlinesStayCrisp()
    {
        QFETCH(QString, shape);
        const auto window = shownWindow();
        QVERIFY(window);
        const double ratio = scaleFactor();
        const QImage shot = window->grab().toImage().convertToFormat(QImage::Format_RGB32);
        const QRgb ink = window->palette().color(QPalette::WindowText).rgb();
        const QRgb face = window->palette().color(QPalette::Button).rgb();

        // Down through the top edge and up through the bottom edge, a quarter
        // of the way along, where only labels lie under the outline.
        const QRect box = design::box(shape.toStdString());
        const int x = qRound((box.left() + box.width() / 4) * ratio);
        const int edge = qCeil(ratio);
        for (const auto& [from, step] :
            {std::pair {qRound(box.top() * ratio), 1}, std::pair {qRound((box.bottom() + 1) * ratio) - 1, -1}}) {
            int inkRun = 0;
            for (int i = 0; i < edge + 2; ++i) {
                const QRgb pixel = shot.pixel(x, from + i * step);
                QVERIFY2(pixel == ink || pixel == face,
                    qPrintable(QStringLiteral("%1 at (%2, %3) is #%4, neither ink nor face")
                                   .arg(shape)
                                   .arg(x)
                                   .arg(from + i * step)
                                   .arg(pixel & 0xffffff, 6, 16, QLatin1Char('0'))));
                if (pixel == ink && inkRun == i)
                    ++inkRun;
            }
            QVERIFY2(inkRun >= int(ratio) && inkRun <= edge, qPrintable(QString::number(inkRun)));
        }
    }

    // Where the picture shows between the controls, the grab holds the pixels
    // of the picture made for the ratio. At ratio 2 the check is made where
    // that picture differs from the 1x one enlarged, so an enlargement fails.
    void pictureIsTheOneForTheRatio()
    {
        const auto window = shownWindow();
        QVERIFY(window);
        const double ratio = scaleFactor();
        const QImage shot = window->grab().toImage().convertToFormat(QImage::Format_RGB32);
        const std::vector<QPoint> pixels = picturePixels(*window, shot, ratio);
        QVERIFY2(pixels.size() > 5000, qPrintable(QString::number(pixels.size())));

        const QImage single = committedPicture("background.jpg");
        const QImage twice = committedPicture("background@2x.jpg");

        if (ratio == 1.0) {
            for (const QPoint& p : pixels)
                QVERIFY2(colourDistance(shot.pixel(p), single.pixel(p)) <= 3,
                    qPrintable(QStringLiteral("(%1, %2)").arg(p.x()).arg(p.y())));
            return;
        }

        // The references at the grab's size: the 2x picture as it would be
        // drawn, and the 1x one enlarged, both ways Qt could enlarge it.
        const QSize pictureSize(qRound(design::PictureWidth * ratio), qRound(design::PictureHeight * ratio));
        const QImage sharp
            = ratio == 2.0 ? twice : twice.scaled(pictureSize, Qt::IgnoreAspectRatio, Qt::FastTransformation);
        const QImage blocky = single.scaled(pictureSize, Qt::IgnoreAspectRatio, Qt::FastTransformation);
        const QImage blurred = single.scaled(pictureSize, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);

        int telling = 0;
        int closerToSharp = 0;
        for (const QPoint& p : pixels) {
            const QRgb shown = shot.pixel(p);
            const int toSharp = colourDistance(shown, sharp.pixel(p));
            const int toUpscale
                = std::min(colourDistance(shown, blocky.pixel(p)), colourDistance(shown, blurred.pixel(p)));
            if (std::min(
                    colourDistance(sharp.pixel(p), blocky.pixel(p)), colourDistance(sharp.pixel(p), blurred.pixel(p)))
                < 24)
                continue;
            ++telling;
            if (ratio == 2.0) {
                // Drawn one to one: the very pixels of the 2x picture.
                QVERIFY2(toSharp <= 3, qPrintable(QStringLiteral("(%1, %2)").arg(p.x()).arg(p.y())));
            }
            closerToSharp += toSharp < toUpscale;
        }
        // Enough places where the two pictures differ to tell them apart.
        QVERIFY2(telling > 200, qPrintable(QString::number(telling)));
        QVERIFY2(closerToSharp > telling * 9 / 10,
            qPrintable(QStringLiteral("%1 of %2 pixels closer to the sharp picture").arg(closerToSharp).arg(telling)));
    }
};

QTEST_MAIN(TestWindowHiDpi)
#include "test_window_hidpi.moc"
