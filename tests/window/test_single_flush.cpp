// SPDX-FileCopyrightText: 2026 tyrecalc developers
// SPDX-License-Identifier: GPL-3.0-or-later

// A click's whole answer reaches the screen in one paint: the released
// button and the labels that its handler changed are painted in the same pass,
// and what that pass leaves on screen is what painting the whole window draws.
#include "window_support.h"

#include <QBackingStore>
#include <QImage>
#include <QLabel>
#include <QObject>
#include <QPaintEvent>

#include <map>

namespace {

// Numbers the window's paint passes (a pass paints the window under its
// children first) and notes the pass in which each watched widget first painted.
class PaintPasses : public QObject {
public:
    explicit PaintPasses(QWidget* window)
        : m_window(window)
    {
        window->installEventFilter(this);
    }
    void watch(QWidget* widget) { widget->installEventFilter(this); }
    int firstPass(QWidget* widget) const
    {
        const auto it = m_first.find(widget);
        return it == m_first.end() ? -1 : it->second;
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Paint) {
            if (watched == m_window)
                ++m_pass;
            else
                m_first.emplace(static_cast<QWidget*>(watched), m_pass);
        }
        return false;
    }

private:
    QWidget* m_window;
    int m_pass = 0;
    std::map<QWidget*, int> m_first;
};

// What the window's own repaints left in its backing store: what the platform
// puts on the screen.
QImage onScreen(Form1Window& window)
{
    QBackingStore* store = window.backingStore();
    const auto* image = store ? dynamic_cast<const QImage*>(store->paintDevice()) : nullptr;
    return image ? image->convertToFormat(QImage::Format_RGB32) : QImage();
}

// The first pixel, in window coordinates, where the screen and a full paint
// of the window differ; (-1, -1) when none does.
QPoint firstDifference(Form1Window& window)
{
    const QImage shown = onScreen(window);
    const QImage whole = window.grab().toImage().convertToFormat(QImage::Format_RGB32);
    if (shown.size() != whole.size())
        return {-2, -2};
    for (int y = 0; y < whole.height(); ++y)
        for (int x = 0; x < whole.width(); ++x)
            if (shown.pixel(x, y) != whole.pixel(x, y))
                return {x, y};
    return {-1, -1};
}

} // namespace

class TestSingleFlush : public QObject {
    Q_OBJECT

private slots:
    void clickPaintsButtonAndLabelsTogether_data()
    {
        QTest::addColumn<QString>("button");
        QTest::addColumn<QString>("label");
        QTest::addColumn<bool>("byKey");
        // Each click changes the label: the rows are typed, and rows 1 and 2 marked.
        const auto add = [](const char* name, const char* button, const char* label, bool byKey) {
            QTest::newRow(name) << QString(button) << QString(label) << byKey;
        };
        add("compute diam writes row 1's diameter", "Command1", "Label4", false);
        add("compare writes the lift", "Command3", "Label6", false);
        add("set imperial writes row 1's unit", "Command7", "Label5", false);
        add("set imperial writes row 6's unit", "Command7", "Label27", false);
        add("set imperial by the Space key", "Command7", "Label5", true);
    }
    void clickPaintsButtonAndLabelsTogether()
    {
        QFETCH(QString, button);
        QFETCH(QString, label);
        QFETCH(bool, byKey);
        auto window = shownWindow();
        QVERIFY(window);
        markTypicalRows(*window);
        if (button == "Command1")
            findControl<QLineEdit>(*window, "Text3")->setText("16");
        QTest::qWait(0);

        QPushButton* push = findControl<QPushButton>(*window, button.toStdString());
        QLabel* changed = findControl<QLabel>(*window, label.toStdString());
        QVERIFY(push);
        QVERIFY(changed);
        const QString before = changed->text();
        // The pressed look is painted before the release; the passes count
        // from the release on.
        if (byKey) {
            push->setFocus();
            QTest::keyPress(push, Qt::Key_Space);
        } else {
            QTest::mousePress(push, Qt::LeftButton);
        }
        QTest::qWait(0);
        PaintPasses passes(window.get());
        passes.watch(push);
        passes.watch(changed);
        if (byKey)
            QTest::keyRelease(push, Qt::Key_Space);
        else
            QTest::mouseRelease(push, Qt::LeftButton);
        QVERIFY(changed->text() != before);
        QTRY_VERIFY(passes.firstPass(changed) > 0);
        QTRY_VERIFY(passes.firstPass(push) > 0);
        QTest::qWait(0);
        QCOMPARE(passes.firstPass(push), passes.firstPass(changed));
    }

    // A click repaints only what it changed; the rest of the screen must
    // still be what it was. Long and short results, both units, and labels
    // whose edge lies under a neighbour (the unit labels under the toggles,
    // the diameters under the unit labels, the lift under its unit).
    void clickLeavesTheScreenAsAWholePaint_data()
    {
        QTest::addColumn<QString>("rim");
        QTest::addColumn<QStringList>("clicks");
        const auto add = [](const char* name, const char* rim, const QStringList& clicks) {
            QTest::newRow(name) << QString(rim) << clicks;
        };
        add("set imperial", "15", {"Command7"});
        add("set imperial and back", "15", {"Command7", "Command7"});
        add("a new rim, computed and compared", "22", {"Command1", "Command3"});
        add("a new rim in inches", "22", {"Command7", "Command1", "Command3", "Command7"});
        add("a row unmarked and compared", "15", {"Check4", "Command3", "Command7"});
        add("a rim of 99 in both units", "99",
            {"Command1", "Command3", "Command7", "Command1", "Command3", "Command7"});
    }
    void clickLeavesTheScreenAsAWholePaint()
    {
        QFETCH(QString, rim);
        QFETCH(QStringList, clicks);
        auto window = shownWindow();
        QVERIFY(window);
        compareTypicalRows(*window);
        QTest::qWait(0);
        findControl<QLineEdit>(*window, "Text3")->setText(rim);
        QTest::qWait(0);
        QCOMPARE(firstDifference(*window), QPoint(-1, -1));
        const QString before = findControl<QLabel>(*window, "Label4")->text();
        for (const QString& button : clicks) {
            pressButton(*window, button.toStdString());
            QTest::qWait(0);
            QCOMPARE(firstDifference(*window), QPoint(-1, -1));
        }
        // The clicks did change what the labels show.
        if (clicks.size() % 2 == 1)
            QVERIFY(findControl<QLabel>(*window, "Label4")->text() != before);
    }
};

QTEST_MAIN(TestSingleFlush)
#include "test_single_flush.moc"
