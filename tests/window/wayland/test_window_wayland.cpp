// SPDX-FileCopyrightText: 2026 tyrecalc developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The window as a Wayland client. Where the compositor leaves the frame to
// the program, as weston does, Qt draws it, and Qt's decorations (bradient,
// adwaita) draw a minimise and a maximise button whatever the window's flags
// say. Pressing them calls QWindow::setWindowStates with Maximized toggled and
// QWindow::setWindowState(Minimized); the tests make those calls, as weston's
// headless backend has no input devices to press them with.
#include "design.h"
#include "window_support.h"

#include "app/start.h"

#include <QApplication>
#include <QFileInfo>
#include <QGuiApplication>
#include <QTest>
#include <QTimer>
#include <QWindow>

class TestWindowWayland : public QObject {
    Q_OBJECT

    std::unique_ptr<Form1Window> m_window;

    QSize designSize() const { return {design::ClientWidth, design::ClientHeight}; }

private slots:
    void init()
    {
        QCOMPARE(QGuiApplication::platformName(), QStringLiteral("wayland"));
        m_window = shownWindow();
        QVERIFY(m_window);
    }

    void cleanup() { m_window.reset(); }

    // The app id the compositor matches the window to its menu entry by:
    // the name of the desktop file the package installs.
    void appIdNamesTheMenuEntry()
    {
        const QString appId = QGuiApplication::desktopFileName();
        QVERIFY(!appId.isEmpty());
        QVERIFY2(QFileInfo::exists(QStringLiteral(TYRECALC_PACKAGING "/") + appId + ".desktop"), qPrintable(appId));
    }

    // One size that the compositor may not change; a frame with a close
    // button and neither a minimise nor a maximise button asked for.
    void opensAtItsOneSize()
    {
        QWindow* handle = m_window->windowHandle();
        QVERIFY(handle);
        QCOMPARE(handle->size(), designSize());
        QCOMPARE(handle->minimumSize(), designSize());
        QCOMPARE(handle->maximumSize(), designSize());
        const Qt::WindowFlags flags = handle->flags();
        QVERIFY(flags & Qt::WindowCloseButtonHint);
        QVERIFY(flags & Qt::CustomizeWindowHint);
        QVERIFY(!(flags & Qt::WindowMinimizeButtonHint));
        QVERIFY(!(flags & Qt::WindowMaximizeButtonHint));
    }

    // Each press is made again and again, each time on a window of its own:
    // on Qt 6.4 a maximise that reached the compositor ended the connection
    // in about every other run, so one press proves little.
    void frameButtons_data()
    {
        QTest::addColumn<Qt::WindowStates>("pressed");
        constexpr int presses = 8;
        for (int press = 1; press <= presses; ++press) {
            const auto add = [press](const char* what, Qt::WindowStates states) {
                QTest::addRow("%s, press %d", what, press) << states;
            };
            add("maximise", Qt::WindowMaximized);
            // What Qt 6.8's decoration does on a double click in the caption
            // (6.4's does nothing there): the maximise button's own request.
            add("caption double-click", Qt::WindowMaximized);
            add("minimise", Qt::WindowMinimized);
            add("full screen", Qt::WindowFullScreen);
        }
    }

    // What the decoration's buttons ask for changes nothing: the same size,
    // the normal state, still shown and exposed. (A protocol error ends the
    // program: Qt leaves at once when the compositor drops the connection.)
    void frameButtons()
    {
        QFETCH(Qt::WindowStates, pressed);
        QWindow* handle = m_window->windowHandle();
        if (pressed == Qt::WindowMinimized)
            handle->setWindowState(Qt::WindowMinimized);
        else
            handle->setWindowStates(handle->windowStates() ^ pressed);
        // The compositor answers with a configure of its own; give it time to,
        // and the window time to be drawn after it.
        QTest::qWait(300);
        QTRY_VERIFY(handle->isExposed());
        QTest::qWait(100);
        QCOMPARE(handle->windowStates() & ~Qt::WindowActive, Qt::WindowStates(Qt::WindowNoState));
        QCOMPARE(handle->size(), designSize());
        QCOMPARE(m_window->size(), designSize());
        QVERIFY(m_window->isVisible());
        QVERIFY(handle->isExposed());
    }

    // The frame's close button goes through QWindow::close, as here, and the
    // program ends: its event loop returns, and not by the watchdog's 99.
    // Last, as it ends the event loop.
    void closeButtonEndsTheProgram()
    {
        QTimer::singleShot(0, m_window.get(), [this] { m_window->windowHandle()->close(); });
        QTimer::singleShot(5000, qApp, [] { QCoreApplication::exit(99); });
        QCOMPARE(QApplication::exec(), 0);
        QVERIFY(!m_window->isVisible());
    }
};

// The application as the program makes it, so that it carries the program's
// identity.
int main(int argc, char* argv[])
{
    const auto app = openApplication(argc, argv);
    TestWindowWayland test;
    return QTest::qExec(&test, argc, argv);
}
#include "test_window_wayland.moc"
