// SPDX-FileCopyrightText: 2026 tyrecalc developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The window as the user sees it, held to its design: every control's kind,
// place, font, alignment, look and caption at start, the stacking and focus
// orders, which control a click at a given point reaches, and what the
// rendered pixels show.
#include "design.h"
#include "window_support.h"

#include "form/modulo1.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QApplication>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QScreen>
#include <QStringList>

#include <algorithm>
#include <array>
#include <set>
#include <utility>
#include <vector>

namespace {

// Colours that the picture does not contain, so that a pixel of one of them
// can only come from the control that paints it.
const QColor ButtonFace(0x30, 0xd0, 0x70);
const QColor ButtonText(0x10, 0x10, 0xc0);
const QColor WindowText(0xf0, 0x00, 0xf0);

void useMarkerColours(QWidget& window)
{
    QPalette colours = window.palette();
    colours.setColor(QPalette::Button, ButtonFace);
    colours.setColor(QPalette::ButtonText, ButtonText);
    colours.setColor(QPalette::WindowText, WindowText);
    window.setPalette(colours);
}

QImage backgroundPicture()
{
    return QImage(":/background.jpg").convertToFormat(QImage::Format_RGB32);
}

bool nearColour(QColor a, QColor b)
{
    return std::abs(a.red() - b.red()) + std::abs(a.green() - b.green()) + std::abs(a.blue() - b.blue()) < 40;
}

template <std::size_t N> QStringList nameList(const std::array<const char*, N>& list)
{
    QStringList result;
    for (const char* name : list)
        result << name;
    return result;
}

// The window's own widgets from back to front: a widget raised later is drawn
// over the ones before it.
QStringList backToFront(const QWidget& window)
{
    QStringList order;
    for (const QObject* child : window.children()) {
        if (child->isWidgetType() && !static_cast<const QWidget*>(child)->isWindow())
            order << child->objectName();
    }
    return order;
}

QStringList onlyThese(const QStringList& order, const QStringList& wanted)
{
    QStringList kept;
    for (const QString& name : order) {
        if (wanted.contains(name))
            kept << name;
    }
    return kept;
}

QStringList reversed(QStringList list)
{
    std::reverse(list.begin(), list.end());
    return list;
}

QString widgetText(const QWidget& widget)
{
    if (const auto* label = qobject_cast<const QLabel*>(&widget))
        return label->text();
    if (const auto* edit = qobject_cast<const QLineEdit*>(&widget))
        return edit->text();
    if (const auto* button = qobject_cast<const QAbstractButton*>(&widget))
        return button->text();
    return {};
}

} // namespace

class TestWindowLayout : public QObject {
    Q_OBJECT

private slots:
    void startState();
    void frame();
    void controlsFollowTheDesign_data();
    void controlsFollowTheDesign();
    void labelsAndRectanglesStackAsDesigned();
    void windowedControlsStandInFrontAsDesigned();
    void clickPointsReachTheFrontControl_data();
    void clickPointsReachTheFrontControl();
    void pressesOnSharedPixelsGoToTheButton_data();
    void pressesOnSharedPixelsGoToTheButton();
    void rowFramesAreDrawnOverTheirLabels();
    void comparisonFrameIsDrawnOverItsLabels();
    void pictureShowsThroughTheGlyphLabels();
    void greyStripAlongTheBottom();
    void coloursFollowThePalette();
    void tabWalksTheFocusOrderAndWraps();
    void backtabWalksItBackwards();
    void accessibleWordsNameTheRowOnScreen();
    void screenReaderMeetsEveryControlInReadingOrder();
    void resultsAreReadAsTheirValues();
};

void TestWindowLayout::startState()
{
    Modulo1::CurrentUnit.clear();
    auto window = shownWindow();
    QVERIFY(window);

    QCOMPARE(Modulo1::CurrentUnit, std::string("cm"));
    QCOMPARE(window->objectName(), QString("Form1"));

    // Every control of the design is there under its own name, once, and
    // nothing else is.
    std::multiset<QString> shown;
    for (QWidget* child : window->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly))
        shown.insert(child->objectName());
    std::multiset<QString> designed;
    for (const design::Control& control : design::Controls)
        designed.insert(control.name);
    QCOMPARE(shown, designed);
    QCOMPARE(designed.size(), std::size_t(58));
}

void TestWindowLayout::frame()
{
    auto window = shownWindow();
    QVERIFY(window);

    const QString caption = QString(17, ' ') + "QUELLMARSH" + QString(41, ' ') + "courtesy of KDZ" + QString(8, ' ');
    QCOMPARE(window->windowTitle().size(), qsizetype(91));
    QCOMPARE(window->windowTitle(), caption);

    QCOMPARE(window->size(), QSize(design::ClientWidth, design::ClientHeight));
    window->resize(800, 700);
    QCOMPARE(window->size(), QSize(design::ClientWidth, design::ClientHeight));
    QCOMPARE(window->minimumSize(), window->maximumSize());

    const Qt::WindowFlags flags = window->windowFlags();
    QVERIFY(flags.testFlag(Qt::WindowCloseButtonHint));
    QVERIFY(flags.testFlag(Qt::WindowTitleHint));
    QVERIFY(!flags.testFlag(Qt::WindowMinimizeButtonHint));
    QVERIFY(!flags.testFlag(Qt::WindowMaximizeButtonHint));

    // Centred before the frame is known, so off by at most the frame's width.
    const QPoint offCentre = window->frameGeometry().center() - window->screen()->availableGeometry().center();
    QVERIFY2(std::abs(offCentre.x()) <= 3 && std::abs(offCentre.y()) <= 3,
        qPrintable(QString("window centre off by %1,%2").arg(offCentre.x()).arg(offCentre.y())));

    const QPixmap icon = window->windowIcon().pixmap(32, 32);
    QVERIFY(!icon.isNull());
    QCOMPARE(icon.size(), QSize(32, 32));

    // The font of controls that have none of their own.
    QCOMPARE(window->font().family(), QString(design::Arial8.family));
    QCOMPARE(window->font().pixelSize(), design::Arial8.pixelSize);
    QCOMPARE(window->font().weight(), design::Arial8.weight);
}

void TestWindowLayout::controlsFollowTheDesign_data()
{
    QTest::addColumn<int>("index");
    for (std::size_t i = 0; i < design::Controls.size(); ++i) {
        const design::Control& control = design::Controls[i];
        QTest::addRow("%s, %s", control.name, control.role) << int(i);
    }
}

void TestWindowLayout::controlsFollowTheDesign()
{
    QFETCH(int, index);
    const design::Control& control = design::Controls[std::size_t(index)];
    auto window = shownWindow();
    QVERIFY(window);
    const QWidget* widget = window->findChild<QWidget*>(control.name, Qt::FindDirectChildrenOnly);
    QVERIFY(widget);

    QCOMPARE(widget->geometry(), design::pixels(control.place));
    QVERIFY(widget->isVisible());

    const auto* label = qobject_cast<const QLabel*>(widget);
    const auto* edit = qobject_cast<const QLineEdit*>(widget);
    const auto* button = qobject_cast<const QPushButton*>(widget);
    switch (control.kind) {
    case design::Kind::InputField:
        QVERIFY(edit);
        break;
    case design::Kind::OpaqueLabel:
        QVERIFY(label);
        QVERIFY(label->autoFillBackground());
        QCOMPARE(label->backgroundRole(), QPalette::Button);
        break;
    case design::Kind::TransparentLabel:
        QVERIFY(label);
        QVERIFY(!label->autoFillBackground());
        break;
    case design::Kind::Toggle:
        QVERIFY(button);
        QVERIFY(button->isCheckable());
        QVERIFY(!button->isChecked());
        break;
    case design::Kind::PushButton:
        QVERIFY(button);
        QVERIFY(!button->isCheckable());
        break;
    case design::Kind::Rectangle:
        QVERIFY(!label && !edit && !qobject_cast<const QAbstractButton*>(widget));
        QVERIFY(widget->testAttribute(Qt::WA_TransparentForMouseEvents));
        QCOMPARE(widget->focusPolicy(), Qt::NoFocus);
        break;
    }

    if (control.font.family != nullptr) {
        const QFont font = widget->font();
        QCOMPARE(font.family(), QString(control.font.family));
        QCOMPARE(font.pixelSize(), control.font.pixelSize);
        QCOMPARE(font.weight(), control.font.weight);
        QVERIFY(!font.italic() && !font.underline() && !font.strikeOut());
    }

    // Push buttons always centre their caption; labels and fields are told to.
    const Qt::Alignment horizontal = control.align == design::Align::Left ? Qt::AlignLeft : Qt::AlignHCenter;
    if (label)
        QCOMPARE(label->alignment() & Qt::AlignHorizontal_Mask, horizontal);
    if (edit)
        QCOMPARE(edit->alignment() & Qt::AlignHorizontal_Mask, horizontal);

    if (control.caption != nullptr)
        QCOMPARE(widgetText(*widget), QString(control.caption));
}

void TestWindowLayout::labelsAndRectanglesStackAsDesigned()
{
    auto window = shownWindow();
    QVERIFY(window);
    const QStringList designed = nameList(design::LabelsFrontToBack);
    QCOMPARE(reversed(onlyThese(backToFront(*window), designed)), designed);
}

void TestWindowLayout::windowedControlsStandInFrontAsDesigned()
{
    auto window = shownWindow();
    QVERIFY(window);
    const QStringList order = backToFront(*window);
    const QStringList designed = nameList(design::WindowedFrontToBack);
    QCOMPARE(reversed(onlyThese(order, designed)), designed);

    // All of them in front of every label and rectangle.
    const QStringList labels = nameList(design::LabelsFrontToBack);
    qsizetype frontmostLabel = -1;
    qsizetype backmostWindowed = order.size();
    for (qsizetype i = 0; i < order.size(); ++i) {
        if (labels.contains(order[i]))
            frontmostLabel = i;
        if (designed.contains(order[i]))
            backmostWindowed = std::min(backmostWindowed, i);
    }
    QVERIFY(frontmostLabel >= 0);
    QVERIFY2(frontmostLabel < backmostWindowed, qPrintable(order.join(' ')));
}

// Points in window pixels, worked out from the twips of the layout. Where two
// controls share a pixel, the one standing in front takes the click; the
// rectangles let clicks through to what is under them.
void TestWindowLayout::clickPointsReachTheFrontControl_data()
{
    QTest::addColumn<QPoint>("point");
    QTest::addColumn<QString>("control"); // empty: the window itself

    // Row 1: y 88 to 128.
    QTest::newRow("row 1 width field's last column over the slash") << QPoint(96, 100) << "Text1";
    QTest::newRow("row 1 slash beside it") << QPoint(97, 100) << "Label34";
    QTest::newRow("row 1 aspect field's first column over the slash") << QPoint(112, 100) << "Text2";
    QTest::newRow("row 1 aspect field's last column over the R") << QPoint(168, 100) << "Text2";
    QTest::newRow("row 1 R") << QPoint(180, 100) << "Label25";
    QTest::newRow("row 1 rim field's first column over the R") << QPoint(200, 100) << "Text3";
    QTest::newRow("row 1 rim field's last column") << QPoint(256, 100) << "Text3";
    QTest::newRow("picture right of row 1's rim field") << QPoint(257, 100) << "";
    QTest::newRow("row 1 frame's left edge lets the click through") << QPoint(312, 100) << "Label4";
    QTest::newRow("row 1 frame's top edge lets the click through") << QPoint(350, 88) << "Label4";
    QTest::newRow("row 1 diameter and unit share a column") << QPoint(408, 110) << "Label5";
    QTest::newRow("row 1 unit and toggle share a column") << QPoint(472, 110) << "Check1";
    QTest::newRow("row 1 frame's right edge lies behind the toggle") << QPoint(504, 110) << "Check1";
    QTest::newRow("row 1 toggle's last column") << QPoint(512, 110) << "Check1";
    QTest::newRow("right of row 1's toggle") << QPoint(513, 110) << "";
    QTest::newRow("row 1 bottom edge") << QPoint(40, 128) << "Text1";
    QTest::newRow("between rows 1 and 2") << QPoint(40, 129) << "";
    QTest::newRow("above row 2") << QPoint(40, 135) << "";
    QTest::newRow("row 2 top edge") << QPoint(40, 136) << "Text7";
    // Row 2: y 136 to 176.
    QTest::newRow("row 2 width field over its slash") << QPoint(96, 150) << "Text7";
    QTest::newRow("row 2 aspect field's first column over the slash") << QPoint(112, 150) << "Text8";
    QTest::newRow("row 2 aspect field's last column over the R") << QPoint(168, 150) << "Text8";
    QTest::newRow("row 2 R") << QPoint(180, 150) << "Label17";
    QTest::newRow("row 2 rim field's first column over the R") << QPoint(200, 150) << "Text9";
    QTest::newRow("row 2 frame's left edge lets the click through") << QPoint(312, 150) << "Label19";
    QTest::newRow("row 2 diameter and unit share a column") << QPoint(408, 150) << "Label20";
    QTest::newRow("row 2 unit and toggle share a column") << QPoint(472, 150) << "Check4";
    // Row 3: y 192 to 232; the section field starts further right.
    QTest::newRow("left of row 3's section field") << QPoint(100, 210) << "";
    QTest::newRow("above row 3's section field") << QPoint(120, 191) << "";
    QTest::newRow("row 3 section field's top row") << QPoint(120, 192) << "Text4";
    QTest::newRow("row 3 section field's bottom row") << QPoint(120, 232) << "Text4";
    QTest::newRow("below row 3's section field") << QPoint(120, 233) << "";
    QTest::newRow("row 3 section field's first column") << QPoint(104, 210) << "Text4";
    QTest::newRow("row 3 section field over its R") << QPoint(168, 210) << "Text4";
    QTest::newRow("row 3 R") << QPoint(169, 210) << "Label30";
    QTest::newRow("row 3 rim field over its R") << QPoint(200, 210) << "Text5";
    QTest::newRow("row 3 diameter and unit share a column") << QPoint(408, 210) << "Label9";
    QTest::newRow("row 3 unit and toggle share a column") << QPoint(472, 210) << "Check2";
    QTest::newRow("row 3 frame's top edge lets the click through") << QPoint(350, 192) << "Label8";
    // Row 4: y 240 to 280.
    QTest::newRow("row 4 section field over its R") << QPoint(168, 260) << "Text10";
    QTest::newRow("row 4 R") << QPoint(169, 260) << "Label29";
    QTest::newRow("row 4 rim field over its R") << QPoint(200, 260) << "Text11";
    QTest::newRow("row 4 diameter and unit share a column") << QPoint(408, 260) << "Label24";
    QTest::newRow("row 4 frame's bottom edge lets the click through") << QPoint(350, 280) << "Label23";
    QTest::newRow("row 4 unit and toggle share a column") << QPoint(472, 260) << "Check5";
    // Row 5: y 296 to 336; the field and the inch mark do not touch.
    QTest::newRow("row 5 diameter field's last column") << QPoint(232, 310) << "Text6";
    QTest::newRow("picture between row 5's field and inch mark") << QPoint(236, 310) << "";
    QTest::newRow("row 5 inch mark") << QPoint(240, 310) << "Label31";
    QTest::newRow("row 5 diameter and unit share a column") << QPoint(408, 310) << "Label15";
    QTest::newRow("row 5 unit and toggle share a column") << QPoint(472, 310) << "Check3";
    QTest::newRow("row 5 frame's right edge lies behind the toggle") << QPoint(504, 310) << "Check3";
    // Row 6: y 344 to 384.
    QTest::newRow("row 6 diameter field's first column") << QPoint(144, 360) << "Text12";
    QTest::newRow("row 6 diameter field's last column") << QPoint(232, 360) << "Text12";
    QTest::newRow("picture between row 6's field and inch mark") << QPoint(236, 360) << "";
    QTest::newRow("row 6 inch mark") << QPoint(250, 360) << "Label32";
    QTest::newRow("row 6 diameter and unit share a column") << QPoint(408, 360) << "Label27";
    QTest::newRow("row 6 unit and toggle share a column") << QPoint(472, 360) << "Check6";
    QTest::newRow("row 6 frame's bottom edge lets the click through") << QPoint(350, 384) << "Label26";
    // Push buttons.
    QTest::newRow("reset button's top-left pixel") << QPoint(32, 24) << "Command5";
    QTest::newRow("reset button's bottom-right pixel") << QPoint(256, 63) << "Command5";
    QTest::newRow("right of the reset button") << QPoint(257, 40) << "";
    QTest::newRow("below the reset button") << QPoint(100, 64) << "";
    QTest::newRow("unit button's left column") << QPoint(312, 40) << "Command7";
    QTest::newRow("unit button's right column") << QPoint(512, 40) << "Command7";
    QTest::newRow("compute button") << QPoint(100, 430) << "Command1";
    QTest::newRow("compare button") << QPoint(100, 480) << "Command3";
    QTest::newRow("compute button's last row") << QPoint(100, 455) << "Command1";
    QTest::newRow("between the compute and compare buttons") << QPoint(100, 460) << "";
    QTest::newRow("compare button's last row") << QPoint(100, 503) << "Command3";
    QTest::newRow("between the buttons and the comparison area") << QPoint(220, 430) << "";
    // The comparison area: ratio line y 416 to 456, filler 456 to 464, lift line 464 to 504.
    QTest::newRow("comparison frame's left edge lets the click through") << QPoint(224, 430) << "Label2";
    QTest::newRow("comparison frame's top edge lets the click through") << QPoint(300, 416) << "Label2";
    QTest::newRow("comparison frame's right edge lets the click through") << QPoint(512, 430) << "Label10";
    QTest::newRow("right of the comparison area") << QPoint(513, 430) << "";
    QTest::newRow("ratio heading over the first percentage") << QPoint(312, 430) << "Label2";
    QTest::newRow("first percentage over the percent sign") << QPoint(392, 430) << "Label11";
    QTest::newRow("percent sign over the second percentage") << QPoint(432, 430) << "Label28";
    QTest::newRow("second percentage") << QPoint(500, 430) << "Label10";
    QTest::newRow("ratio heading over the filler") << QPoint(300, 456) << "Label2";
    QTest::newRow("filler over the first percentage") << QPoint(350, 456) << "Label7";
    QTest::newRow("filler over the percent sign") << QPoint(410, 456) << "Label7";
    QTest::newRow("filler over the second percentage") << QPoint(480, 456) << "Label7";
    QTest::newRow("filler alone") << QPoint(300, 460) << "Label7";
    QTest::newRow("lift heading over the filler") << QPoint(300, 464) << "Label3";
    QTest::newRow("filler over the axle lift") << QPoint(400, 464) << "Label7";
    QTest::newRow("lift unit over the filler") << QPoint(480, 464) << "Label12";
    QTest::newRow("lift heading over the axle lift") << QPoint(368, 480) << "Label3";
    QTest::newRow("lift unit over the axle lift") << QPoint(448, 480) << "Label12";
    QTest::newRow("comparison frame's bottom edge lets the click through") << QPoint(300, 504) << "Label3";
    // The credit line runs past the right edge; below it the bare strip.
    QTest::newRow("credit line's top row") << QPoint(5, 536) << "Label1";
    QTest::newRow("credit line at the right edge") << QPoint(542, 545) << "Label1";
    QTest::newRow("credit line over the top row of the strip") << QPoint(300, 552) << "Label1";
    QTest::newRow("strip below the credit line") << QPoint(300, 553) << "";
    QTest::newRow("picture above the credit line") << QPoint(300, 535) << "";
}

void TestWindowLayout::clickPointsReachTheFrontControl()
{
    QFETCH(QPoint, point);
    QFETCH(QString, control);
    auto window = shownWindow();
    QVERIFY(window);

    QWidget* hit = window->childAt(point);
    QCOMPARE(hit ? hit->objectName() : QString(), control);
}

void TestWindowLayout::pressesOnSharedPixelsGoToTheButton_data()
{
    QTest::addColumn<QPoint>("point");
    QTest::addColumn<QString>("toggle");

    QTest::newRow("row 1 pixel shared with the unit label") << QPoint(472, 100) << "Check1";
    QTest::newRow("row 1 frame's hidden right edge") << QPoint(504, 100) << "Check1";
    QTest::newRow("row 1 frame's top-right corner") << QPoint(504, 88) << "Check1";
    QTest::newRow("row 6 pixel shared with the unit label") << QPoint(472, 380) << "Check6";
}

void TestWindowLayout::pressesOnSharedPixelsGoToTheButton()
{
    QFETCH(QPoint, point);
    QFETCH(QString, toggle);
    auto window = shownWindow();
    QVERIFY(window);

    // Through the window, as a real press arrives, so the window picks the widget.
    QTest::mouseClick(window->windowHandle(), Qt::LeftButton, {}, point);
    // The toggle went down and its own handler ran: the caption follows it.
    const QPushButton* pressed = findControl<QPushButton>(*window, toggle.toStdString());
    QVERIFY(pressed->isChecked());
    QCOMPARE(pressed->text(), QString("+"));
}

void TestWindowLayout::rowFramesAreDrawnOverTheirLabels()
{
    auto window = shownWindow();
    QVERIFY(window);
    useMarkerColours(*window);
    const QImage shot = window->grab().toImage();

    for (const char* frame : {"Shape5", "Shape4", "Shape6", "Shape3", "Shape1", "Shape2"}) {
        const QRect box = design::box(frame);
        const int middle = box.top() + box.height() / 2;
        // Left, top and bottom edge over the diameter label, top edge over the unit label.
        for (const QPoint edge : {QPoint(box.left(), middle), QPoint(box.left() + 40, box.top()),
                 QPoint(box.left() + 40, box.bottom()), QPoint(box.left() + 120, box.top())}) {
            QVERIFY2(shot.pixelColor(edge) == WindowText, frame);
        }
        // Inside, the labels' own grey shows.
        QVERIFY2(shot.pixelColor(box.left() + 1, middle) == ButtonFace, frame);
        QVERIFY2(shot.pixelColor(box.left() + 98, box.bottom() - 1) == ButtonFace, frame);
        // The right edge lies behind the toggle.
        QVERIFY2(shot.pixelColor(box.right(), middle) != WindowText, frame);
    }
}

void TestWindowLayout::comparisonFrameIsDrawnOverItsLabels()
{
    auto window = shownWindow();
    QVERIFY(window);
    useMarkerColours(*window);
    const QImage shot = window->grab().toImage();

    const QRect box = design::box("Shape7");
    QCOMPARE(shot.pixelColor(box.left(), box.top() + 20), WindowText); // over "ratio:"
    QCOMPARE(shot.pixelColor(box.left(), box.bottom() - 20), WindowText); // over "axle lift:"
    QCOMPARE(shot.pixelColor(box.right(), box.top() + 20), WindowText); // over the second percentage
    QCOMPARE(shot.pixelColor(box.right(), box.bottom() - 20), WindowText); // over the lift unit
    QCOMPARE(shot.pixelColor(box.left() + 100, box.top()), WindowText);
    QCOMPARE(shot.pixelColor(box.left() + 100, box.bottom()), WindowText);
    // The filler closes the gap between the two lines.
    QCOMPARE(shot.pixelColor(box.left() + 200, box.top() + 44), ButtonFace);
}

void TestWindowLayout::pictureShowsThroughTheGlyphLabels()
{
    auto window = shownWindow();
    QVERIFY(window);
    useMarkerColours(*window);
    const QImage shot = window->grab().toImage().convertToFormat(QImage::Format_RGB32);
    const QImage picture = backgroundPicture();
    QCOMPARE(picture.size(), QSize(design::PictureWidth, design::PictureHeight));

    for (const char* name : {"Label34", "Label25", "Label21", "Label17", "Label30", "Label29", "Label31", "Label32"}) {
        const QRect box = design::box(name);
        // The corners of the box are clear of the glyph and of the fields beside it.
        for (const QPoint corner : {box.topLeft() + QPoint(1, 1), box.bottomRight() - QPoint(1, 1)})
            QVERIFY2(shot.pixel(corner) == picture.pixel(corner), name);
        bool glyph = false;
        for (int y = box.top(); y <= box.bottom() && !glyph; ++y) {
            for (int x = box.left() + 1; x < box.right() && !glyph; ++x)
                glyph = nearColour(shot.pixelColor(x, y), ButtonText);
        }
        QVERIFY2(glyph, name);
    }
    // The percent sign is not one of them: it has its own grey.
    const QRect percent = design::box("Label28");
    QCOMPARE(shot.pixelColor(percent.topLeft() + QPoint(1, 1)), ButtonFace);
}

void TestWindowLayout::greyStripAlongTheBottom()
{
    auto window = shownWindow();
    QVERIFY(window);
    useMarkerColours(*window);
    const QImage shot = window->grab().toImage().convertToFormat(QImage::Format_RGB32);
    const QImage picture = backgroundPicture();

    // Below the picture the button face shows across the whole width.
    for (int y = design::PictureHeight; y < design::ClientHeight; ++y) {
        for (int x = 0; x < design::ClientWidth; ++x) {
            if (x >= 100 || y > design::PictureHeight) // the credit text stands at the left of the top row
                QVERIFY2(shot.pixelColor(x, y) == ButtonFace, qPrintable(QString("%1,%2").arg(x).arg(y)));
        }
    }
    // The credit line covers the picture's last rows, to the right edge.
    QVERIFY(picture.pixelColor(540, 551) != ButtonFace);
    QCOMPARE(shot.pixelColor(540, 551), ButtonFace);
    QCOMPARE(shot.pixelColor(540, 536), ButtonFace);
    QCOMPARE(shot.pixel(540, 535), picture.pixel(540, 535));
    // The picture is cut by the right edge, not scaled to it.
    QCOMPARE(shot.pixel(542, 300), picture.pixel(542, 300));
    QCOMPARE(shot.pixel(0, 0), picture.pixel(0, 0));
}

void TestWindowLayout::coloursFollowThePalette()
{
    auto window = shownWindow();
    QVERIFY(window);
    useMarkerColours(*window);
    const QImage shot = window->grab().toImage();

    // Input fields stand on the button face, not on the base colour.
    const QRect field = design::box("Text1");
    QCOMPARE(shot.pixelColor(field.center()), ButtonFace);
    // Opaque labels.
    for (const char* name : {"Label4", "Label2", "Label7", "Label1"}) {
        const QRect box = design::box(name).intersected(window->rect());
        QVERIFY2(shot.pixelColor(box.right() - 1, box.bottom() - 1) == ButtonFace, name);
    }
    // A caption in the button text colour.
    const QRect unit = design::box("Label5");
    bool text = false;
    for (int y = unit.top(); y <= unit.bottom() && !text; ++y) {
        for (int x = unit.left() + 1; x < unit.right() && !text; ++x)
            text = nearColour(shot.pixelColor(x, y), ButtonText);
    }
    QVERIFY(text);
}

namespace {

// The window shown and active, with the focus where it starts.
std::unique_ptr<Form1Window> focusedWindow()
{
    auto window = shownWindow();
    if (!window)
        return nullptr;
    window->activateWindow();
    if (!QTest::qWaitForWindowActive(window.get()))
        return nullptr;
    return window;
}

// The names the focus visits, one key press at a time, starting from the one
// it is on.
QStringList walk(Qt::Key key, qsizetype steps)
{
    QStringList visited;
    for (qsizetype i = 0; i < steps; ++i) {
        QTest::keyClick(QApplication::focusWidget(), key);
        visited << QApplication::focusWidget()->objectName();
    }
    return visited;
}

} // namespace

void TestWindowLayout::tabWalksTheFocusOrderAndWraps()
{
    auto window = focusedWindow();
    QVERIFY(window);
    QTRY_VERIFY(QApplication::focusWidget() != nullptr);
    QCOMPARE(QApplication::focusWidget()->objectName(), QString("Command1"));

    // Once round from Command1 back to it.
    const QStringList designed = nameList(design::FocusOrder);
    QCOMPARE(walk(Qt::Key_Tab, designed.size()), designed.mid(1) << designed.first());
}

void TestWindowLayout::backtabWalksItBackwards()
{
    auto window = focusedWindow();
    QVERIFY(window);
    QTRY_VERIFY(QApplication::focusWidget() != nullptr);
    QCOMPARE(QApplication::focusWidget()->objectName(), QString("Command1"));

    // From Command1 backwards to Check6 first, and once round.
    const QStringList backwards = reversed(nameList(design::FocusOrder));
    QCOMPARE(walk(Qt::Key_Backtab, backwards.size()), backwards);
}

// The words a screen reader says for each field tell the row by its place on
// screen, top to bottom, whatever the control's number.
void TestWindowLayout::accessibleWordsNameTheRowOnScreen()
{
    auto window = shownWindow();
    QVERIFY(window);

    std::set<int> tops;
    for (QPushButton* toggle : window->findChildren<QPushButton*>(QRegularExpression("^Check")))
        tops.insert(toggle->y());
    QCOMPARE(tops.size(), std::size_t(6));
    const std::vector<int> rowTops(tops.begin(), tops.end());

    const QRegularExpression rowWords("row (\\d)");
    std::set<QString> names;
    for (QWidget* widget : window->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly)) {
        const QString words = widget->accessibleName();
        const QRegularExpressionMatch match = rowWords.match(words);
        if (!match.hasMatch())
            continue;
        const int row = match.captured(1).toInt();
        // A description, where there is one, starts from the same row.
        const QString told = widget->accessibleDescription();
        QVERIFY2(told.isEmpty() || told.startsWith(QString("Row %1: ").arg(row)),
            qPrintable(widget->objectName() + ": " + told));
        QVERIFY2(row >= 1 && row <= 6 && rowTops[std::size_t(row - 1)] == widget->y(),
            qPrintable(widget->objectName() + ": " + words));
        QVERIFY2(names.insert(words).second, qPrintable(words));
    }
    // Every field a user types into or presses and every result of a row has
    // a name of its own.
    for (QLineEdit* edit : window->findChildren<QLineEdit*>())
        QVERIFY2(!edit->accessibleName().isEmpty(), qPrintable(edit->objectName()));
    QCOMPARE(names.size(), std::size_t(12 + 6 + 6 + 6));
    QCOMPARE(findControl<QLineEdit>(*window, "Text7")->accessibleName(), QString("row 2 width in millimetres"));
    QCOMPARE(findControl<QLineEdit>(*window, "Text5")->accessibleName(), QString("row 3 rim in inches"));
    QCOMPARE(findControl<QPushButton>(*window, "Check4")->accessibleName(), QString("mark row 2 for comparison"));
    QCOMPARE(findControl<QLabel>(*window, "Label19")->accessibleName(), QString("row 2 diameter"));
    QCOMPARE(findControl<QLabel>(*window, "Label9")->accessibleName(), QString("row 3 unit"));

    QAccessibleInterface* unitButton
        = QAccessible::queryAccessibleInterface(findControl<QPushButton>(*window, "Command7"));
    QVERIFY(unitButton);
    QCOMPARE(unitButton->text(QAccessible::Name), QString("set imperial"));
}

namespace {

// What a screen reader meets, in the order it meets it: the control and the
// name it hears. The rectangles and the filler between the comparison's lines
// only draw and are not met at all.
struct Heard {
    const char* control;
    const char* name;
};
// clang-format off
constexpr std::array<Heard, 50> ReadingOrder {{
    {"Command5", "reset all values"}, {"Command7", "set imperial"},
    {"Text1", "row 1 width in millimetres"}, {"Label34", "/"}, {"Text2", "row 1 aspect ratio in percent"},
    {"Label25", "R"}, {"Text3", "row 1 rim in inches"},
    {"Label4", "row 1 diameter"}, {"Label5", "row 1 unit"}, {"Check1", "mark row 1 for comparison"},
    {"Text7", "row 2 width in millimetres"}, {"Label21", "/"}, {"Text8", "row 2 aspect ratio in percent"},
    {"Label17", "R"}, {"Text9", "row 2 rim in inches"},
    {"Label19", "row 2 diameter"}, {"Label20", "row 2 unit"}, {"Check4", "mark row 2 for comparison"},
    {"Text4", "row 3 section in hundredths of an inch"}, {"Label30", "R"}, {"Text5", "row 3 rim in inches"},
    {"Label8", "row 3 diameter"}, {"Label9", "row 3 unit"}, {"Check2", "mark row 3 for comparison"},
    {"Text10", "row 4 section in hundredths of an inch"}, {"Label29", "R"}, {"Text11", "row 4 rim in inches"},
    {"Label23", "row 4 diameter"}, {"Label24", "row 4 unit"}, {"Check5", "mark row 4 for comparison"},
    {"Text6", "row 5 overall diameter in inches"}, {"Label31", "\""},
    {"Label13", "row 5 diameter"}, {"Label15", "row 5 unit"}, {"Check3", "mark row 5 for comparison"},
    {"Text12", "row 6 overall diameter in inches"}, {"Label32", "\""},
    {"Label26", "row 6 diameter"}, {"Label27", "row 6 unit"}, {"Check6", "mark row 6 for comparison"},
    {"Command1", "compute diam"}, {"Command3", "compare"},
    {"Label2", "ratio:"}, {"Label11", "percentage of the second tyre against the first"}, {"Label28", "%"},
    {"Label10", "percentage of the first tyre against the second"},
    {"Label3", "axle lift:"}, {"Label6", "axle lift"}, {"Label12", "axle lift unit"},
    {"Label1", "by rq"},
}};
// clang-format on

QString accessibleText(QAccessibleInterface& node)
{
    QAccessibleTextInterface* text = node.textInterface();
    return text != nullptr ? text->text(0, text->characterCount()) : QString("(no text)");
}

} // namespace

// The window is a frame named by its caption's words; its children come row
// by row in reading order, every one named, whatever their stacking order.
void TestWindowLayout::screenReaderMeetsEveryControlInReadingOrder()
{
    auto window = shownWindow();
    QVERIFY(window);
    QAccessibleInterface* frame = QAccessible::queryAccessibleInterface(window.get());
    QVERIFY(frame);
    QCOMPARE(frame->role(), QAccessible::Window);
    QCOMPARE(frame->text(QAccessible::Name), QString("QUELLMARSH courtesy of KDZ"));

    QCOMPARE(frame->childCount(), int(ReadingOrder.size()));
    for (int i = 0; i < frame->childCount(); ++i) {
        const Heard& heard = ReadingOrder[std::size_t(i)];
        QAccessibleInterface* child = frame->child(i);
        QVERIFY2(child && child->object(), heard.control);
        QCOMPARE(child->object()->objectName(), QString(heard.control));
        QCOMPARE(child->text(QAccessible::Name), QString(heard.name));
        QCOMPARE(frame->indexOfChild(child), i);
        QCOMPARE(child->parent(), frame);
    }
    for (const char* silent : {"Shape1", "Shape7", "Label7"}) {
        QWidget* widget = window->findChild<QWidget*>(silent);
        QVERIFY(widget);
        QCOMPARE(frame->indexOfChild(QAccessible::queryAccessibleInterface(widget)), -1);
    }
}

// A result is named by its role and read as its value, without the blank
// that stands for the sign; a caption is read as it stands.
void TestWindowLayout::resultsAreReadAsTheirValues()
{
    auto window = shownWindow();
    QVERIFY(window);
    compareTypicalRows(*window);
    QAccessibleInterface* frame = QAccessible::queryAccessibleInterface(window.get());
    const auto node = [&window](const char* name) {
        return QAccessible::queryAccessibleInterface(window->findChild<QWidget*>(name));
    };

    const std::pair<const char*, const char*> values[] = {
        {"Label4", "64.75"},
        {"Label19", "63.45"},
        {"Label11", "98"},
        {"Label10", "102"},
        {"Label6", "0.65"},
        {"Label5", "cm"},
        {"Label12", "cm"},
        {"Label8", ""},
        {"Label2", "ratio:"},
    };
    for (const auto& [name, value] : values) {
        QAccessibleInterface* result = node(name);
        QVERIFY2(result, name);
        QCOMPARE(result->role(), QAccessible::StaticText);
        QVERIFY2(result->state().readOnly, name);
        QCOMPARE(accessibleText(*result), QString(value));
    }
    QCOMPARE(node("Label4")->text(QAccessible::Name), QString("row 1 diameter"));
    QCOMPARE(node("Label4")->textInterface()->text(1, 3), QString("4."));

    // Where the diameter label and the unit label share a pixel column, the
    // unit label stands in front; a row frame lets the point through.
    const QRect diameter = design::box("Label4");
    const QPoint shared = window->mapToGlobal(QPoint(diameter.right(), diameter.center().y()));
    QCOMPARE(frame->childAt(shared.x(), shared.y()), node("Label5"));
    const QPoint onFrame = window->mapToGlobal(diameter.topLeft());
    QCOMPARE(frame->childAt(onFrame.x(), onFrame.y()), node("Label4"));
}

QTEST_MAIN(TestWindowLayout)
#include "test_window_layout.moc"
