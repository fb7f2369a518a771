// SPDX-FileCopyrightText: 2026 tyrecalc developers
// SPDX-License-Identifier: GPL-3.0-or-later

// An idle window costs nothing: once no key or click has come for a while,
// the focused field's cursor stops blinking and stays shown; the next key or
// click sets it blinking again.
#include "window_support.h"

#include "window/idle_caret.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QImage>
#include <QLineEdit>
#include <QPushButton>
#include <QStyleHints>
#include <QVBoxLayout>

#include <chrono>

using namespace std::chrono_literals;

namespace {

// A field ground that nothing else in a field is drawn in. The cursor is
// drawn by inverting what lies under it.
const QColor Ground(0x30, 0xd0, 0x70);
const QColor Caret(0xff - 0x30, 0xff - 0xd0, 0xff - 0x70);

// Counts the timer events of a field's line control: its blink is one of
// them, and nothing else in it ticks while nobody types.
class Ticks : public QObject {
public:
    explicit Ticks(QLineEdit& field)
    {
        for (QObject* child : field.findChildren<QObject*>(QString(), Qt::FindDirectChildrenOnly)) {
            if (qstrcmp(child->metaObject()->className(), "QWidgetLineControl") == 0)
                child->installEventFilter(this);
        }
    }
    // The ticks over the next span of time.
    int over(std::chrono::milliseconds span)
    {
        m_count = 0;
        QTest::qWait(int(span.count()));
        return m_count;
    }

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Timer)
            ++m_count;
        return false;
    }

private:
    int m_count = 0;
};

// An empty field on the marker ground shows the cursor and nothing else.
bool showsCursor(QLineEdit& field)
{
    const QImage image = field.grab().toImage().convertToFormat(QImage::Format_RGB32);
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            if (QColor(image.pixel(x, y)) == Caret)
                return true;
        }
    }
    return false;
}

// A small window: two fields and a button that takes no focus, the first
// field focused.
struct Fields {
    QWidget window;
    QLineEdit* first = new QLineEdit(&window);
    QLineEdit* second = new QLineEdit(&window);
    QPushButton* button = new QPushButton("press", &window);

    Fields()
    {
        auto* column = new QVBoxLayout(&window);
        for (QWidget* widget :
            {static_cast<QWidget*>(first), static_cast<QWidget*>(second), static_cast<QWidget*>(button)})
            column->addWidget(widget);
        // A click on the button leaves the focus where it is.
        button->setFocusPolicy(Qt::NoFocus);
        for (QLineEdit* field : {first, second}) {
            QPalette colours = field->palette();
            colours.setColor(QPalette::Base, Ground);
            field->setPalette(colours);
        }
    }
    bool show()
    {
        window.show();
        window.activateWindow();
        if (!QTest::qWaitForWindowActive(&window))
            return false;
        first->setFocus();
        return QTest::qWaitFor([this] { return first->hasFocus(); });
    }
};

// A fifth of a second a blink, so that each case takes well under a second.
constexpr int FlashTime = 200;
constexpr auto Timeout = 800ms;
// Long enough for three blinks.
constexpr auto Watch = 400ms;

} // namespace

class TestIdleCaret : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void cursorStopsShownAfterTheTimeout();
    void inputWakesTheCursor_data();
    void inputWakesTheCursor();
    void theDesktopsFlashTimeComesBack();
    void theWindowRestsAfterTenSeconds();

private:
    int m_desktopFlashTime = 0;
};

void TestIdleCaret::init()
{
    m_desktopFlashTime = QGuiApplication::styleHints()->cursorFlashTime();
    QGuiApplication::styleHints()->setCursorFlashTime(FlashTime);
}

void TestIdleCaret::cleanup()
{
    QGuiApplication::styleHints()->setCursorFlashTime(m_desktopFlashTime);
}

void TestIdleCaret::cursorStopsShownAfterTheTimeout()
{
    Fields fields;
    IdleCaret idle(&fields.window, Timeout);
    QVERIFY(fields.show());
    Ticks ticks(*fields.first);
    QVERIFY(ticks.over(Watch) >= 2);
    QVERIFY(!idle.resting());

    QTRY_VERIFY(idle.resting());
    QCOMPARE(ticks.over(Watch), 0);
    for (int i = 0; i < 4; ++i) {
        QVERIFY2(showsCursor(*fields.first), qPrintable(QString("look %1").arg(i)));
        QTest::qWait(FlashTime / 2);
    }
}

void TestIdleCaret::inputWakesTheCursor_data()
{
    QTest::addColumn<int>("input");
    QTest::newRow("a key typed into the field") << 0;
    QTest::newRow("a click into the field") << 1;
    QTest::newRow("a click on a button") << 2;
    QTest::newRow("Tab to the next field") << 3;
}

void TestIdleCaret::inputWakesTheCursor()
{
    QFETCH(int, input);
    Fields fields;
    IdleCaret idle(&fields.window, Timeout);
    QVERIFY(fields.show());
    QTRY_VERIFY(idle.resting());

    QLineEdit* blinking = fields.first;
    switch (input) {
    case 0:
        QTest::keyClick(fields.window.windowHandle(), Qt::Key_7);
        QCOMPARE(fields.first->text(), QString("7"));
        // Taken out again, so that only the cursor is left to see.
        QTest::keyClick(fields.window.windowHandle(), Qt::Key_Backspace);
        QCOMPARE(fields.first->text(), QString());
        break;
    case 1:
        QTest::mouseClick(fields.window.windowHandle(), Qt::LeftButton, {}, fields.first->geometry().center());
        break;
    case 2:
        QTest::mouseClick(fields.window.windowHandle(), Qt::LeftButton, {}, fields.button->geometry().center());
        break;
    default:
        QTest::keyClick(fields.window.windowHandle(), Qt::Key_Tab);
        blinking = fields.second;
    }
    QTRY_VERIFY(blinking->hasFocus());
    QVERIFY(!idle.resting());
    Ticks ticks(*blinking);
    QVERIFY(ticks.over(Watch) >= 2);

    // And rests again.
    QTRY_VERIFY(idle.resting());
    QCOMPARE(ticks.over(Watch), 0);
    QVERIFY(showsCursor(*blinking));
}

void TestIdleCaret::theDesktopsFlashTimeComesBack()
{
    Fields fields;
    {
        IdleCaret idle(&fields.window, Timeout);
        QVERIFY(fields.show());
        QTRY_VERIFY(idle.resting());
        QTest::keyClick(fields.window.windowHandle(), Qt::Key_1);
        QCOMPARE(QGuiApplication::styleHints()->cursorFlashTime(), FlashTime);
        QTRY_VERIFY(idle.resting());
    }
    // Gone while resting, it leaves the blink as the desktop has it.
    QCOMPARE(QGuiApplication::styleHints()->cursorFlashTime(), FlashTime);
    Ticks ticks(*fields.first);
    QVERIFY(ticks.over(Watch) >= 2);
}

// The calculator's own window, at the desktop's blink: still for at least ten
// seconds after the last input, then still.
void TestIdleCaret::theWindowRestsAfterTenSeconds()
{
    QGuiApplication::styleHints()->setCursorFlashTime(m_desktopFlashTime);
    QVERIFY(m_desktopFlashTime >= 2);
    auto window = shownWindow();
    QVERIFY(window);
    window->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(window.get()));
    typeInto(*window, "Text1", "205");
    QElapsedTimer sinceInput;
    sinceInput.start();
    auto* field = findControl<QLineEdit>(*window, "Text1");
    QTRY_VERIFY(field->hasFocus());
    Ticks ticks(*field);
    QVERIFY(ticks.over(std::chrono::milliseconds(m_desktopFlashTime)) >= 1);

    QTRY_VERIFY_WITH_TIMEOUT(QGuiApplication::styleHints()->cursorFlashTime() == 0, 30000);
    // A coarse timer may fire up to five per cent early.
    QVERIFY2(sinceInput.elapsed() >= 9500, qPrintable(QString::number(sinceInput.elapsed())));
    QCOMPARE(ticks.over(std::chrono::milliseconds(2 * m_desktopFlashTime)), 0);

    QTest::keyClick(window->windowHandle(), Qt::Key_0);
    QCOMPARE(field->text(), QString("2050"));
    QVERIFY(ticks.over(std::chrono::milliseconds(m_desktopFlashTime)) >= 1);
}

QTEST_MAIN(TestIdleCaret)
#include "test_idle_caret.moc"
