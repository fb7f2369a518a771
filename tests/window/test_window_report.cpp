// SPDX-FileCopyrightText: 2026 tyrecalc developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The error report from the keyboard, where no window manager hands out the
// focus, and the window's place on the screen with its frame.
#include "window_support.h"

#include <QApplication>
#include <QLabel>
#include <QMessageBox>
#include <QScreen>
#include <QWindow>

namespace {

QMessageBox* openReport(Form1Window& window)
{
    return window.findChild<QMessageBox*>();
}

QString shownText(Form1Window& window, std::string_view label)
{
    return findControl<QLabel>(window, label)->text();
}

// shownText and holding the keyboard, as after the user's first click into it.
std::unique_ptr<Form1Window> activeWindow()
{
    auto window = shownWindow();
    if (window == nullptr)
        return nullptr;
    window->activateWindow();
    if (!QTest::qWaitForWindowActive(window.get()))
        return nullptr;
    return window;
}

} // namespace

class TestWindowReport : public QObject {
    Q_OBJECT

private slots:
    void reportClosesFromTheKeyboard_data();
    void reportClosesFromTheKeyboard();
    void reportTakesTheFocusFromAField();
    void frameIsCentredOnTheScreen();
};

void TestWindowReport::reportClosesFromTheKeyboard_data()
{
    QTest::addColumn<Qt::Key>("key");
    QTest::newRow("Return presses OK") << Qt::Key_Return;
    QTest::newRow("Escape closes") << Qt::Key_Escape;
    QTest::newRow("Space on OK presses it") << Qt::Key_Space;
}

void TestWindowReport::reportClosesFromTheKeyboard()
{
    QFETCH(Qt::Key, key);
    auto window = activeWindow();
    QVERIFY(window);
    // 200 inches are 508 cm, 50800 hundredths: beyond 32767.
    typeInto(*window, "Text6", "200");
    QPushButton* compute = findControl<QPushButton>(*window, "Command1");
    pressButton(*window, "Command1");
    QTRY_COMPARE(QApplication::focusWidget(), compute);

    QMessageBox* report = openReport(*window);
    QVERIFY(report);
    QCOMPARE(report->text(), QString("Run-time error '6':\n\nOverflow"));
    QTRY_COMPARE(QApplication::activeWindow(), report);
    QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget*>(report->button(QMessageBox::Ok)));

    // The key goes where the keyboard is, not to the report picked by hand.
    QTest::keyClick(QApplication::focusWidget(), key);
    QTRY_VERIFY(openReport(*window) == nullptr);
    QTRY_COMPARE(QApplication::activeWindow(), window.get());
    QTRY_COMPARE(QApplication::focusWidget(), compute);

    // The window takes keys and clicks again: a smaller size, computed from
    // the keyboard, and a click on the reset button.
    QLineEdit* row5 = findControl<QLineEdit>(*window, "Text6");
    QTest::mouseClick(row5, Qt::LeftButton);
    QTRY_COMPARE(QApplication::focusWidget(), row5);
    QTest::keyClick(row5, Qt::Key_End);
    QTest::keyClick(row5, Qt::Key_Backspace);
    QCOMPARE(row5->text(), QString("20"));
    compute->setFocus();
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
    QVERIFY(openReport(*window) == nullptr);
    QCOMPARE(shownText(*window, "Label13"), QString(" 50.8"));
    pressButton(*window, "Command5");
    QCOMPARE(shownText(*window, "Label13"), QString());
    QCOMPARE(row5->text(), QString());
}

// The focus goes back to the widget that had it, wherever the press came from.
void TestWindowReport::reportTakesTheFocusFromAField()
{
    auto window = activeWindow();
    QVERIFY(window);
    typeInto(*window, "Text12", "200");
    QLineEdit* row6 = findControl<QLineEdit>(*window, "Text12");
    QTRY_COMPARE(QApplication::focusWidget(), row6);
    // A click from code leaves the focus in the field.
    findControl<QPushButton>(*window, "Command1")->click();
    QMessageBox* report = openReport(*window);
    QVERIFY(report);
    QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget*>(report->button(QMessageBox::Ok)));

    // The report is modal to the window: keys and clicks that the system
    // sends to the window while it is open reach neither the field nor reset.
    QTest::keyClick(window->windowHandle(), '7');
    QPushButton* reset = findControl<QPushButton>(*window, "Command5");
    QTest::mouseClick(window->windowHandle(), Qt::LeftButton, {}, reset->mapTo(window.get(), reset->rect().center()));
    QVERIFY(openReport(*window));
    QCOMPARE(row6->text(), QString("200"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    QTRY_VERIFY(openReport(*window) == nullptr);
    QTRY_COMPARE(QApplication::focusWidget(), row6);
    QTest::keyClicks(row6, "0");
    QCOMPARE(row6->text(), QString("2000"));
}

void TestWindowReport::frameIsCentredOnTheScreen()
{
    auto window = shownWindow();
    QVERIFY(window);
    const QRect available = window->screen()->availableGeometry();
    const QRect frame = window->frameGeometry();
    // The platform draws a frame of its own here, so the frame and the client
    // area are not the same rectangle.
    QVERIFY2(frame != window->geometry(), "no frame to centre");
    const QPointF offCentre = QRectF(frame).center() - QRectF(available).center();
    QVERIFY2(std::abs(offCentre.x()) <= 1 && std::abs(offCentre.y()) <= 1,
        qPrintable(QString("frame centre off by %1,%2").arg(offCentre.x()).arg(offCentre.y())));
}

QTEST_MAIN(TestWindowReport)
#include "test_window_report.moc"
