// SPDX-FileCopyrightText: 2026 tyrecalc developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The words the window gives about its controls: what each input field takes,
// what the toggles are for, and what the comparison's results mean and why
// they show "--". Each is a control's tooltip and, word for word, its
// description for a screen reader; the comparison's follow what is marked.
#include "window_support.h"

#include <QAccessible>
#include <QApplication>
#include <QHelpEvent>
#include <QLabel>
#include <QStringList>
#include <QToolTip>

#include <algorithm>
#include <memory>

namespace {

// What a screen reader is told about the control, through Qt's accessibility
// interface, the one an AT-SPI or UI Automation bridge reads.
QString description(Form1Window& window, std::string_view name)
{
    QWidget* widget = findControl<QWidget>(window, name);
    if (widget == nullptr)
        return QStringLiteral("(no control %1)").arg(toQString(name));
    QAccessibleInterface* reader = QAccessible::queryAccessibleInterface(widget);
    return reader != nullptr ? reader->text(QAccessible::Description) : QStringLiteral("(no interface)");
}

// The tooltip and the description are one text; returns the widgets for which
// they are not.
QStringList toolTipsThatDifferFromDescriptions(Form1Window& window)
{
    QStringList differ;
    for (QWidget* widget : window.findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly)) {
        if (widget->toolTip() != description(window, widget->objectName().toStdString()))
            differ << widget->objectName();
    }
    return differ;
}

// What the three results say they are, which does not change, and why they
// show "--". Lines break where a tooltip's would.
const QString SecondAgainstFirst = "The second marked tyre's diameter in percent of the first's.\n"
                                   "The first is the one earlier in the row order 1, 3, 5, 2, 4, 6.\n";
const QString FirstAgainstSecond = "The first marked tyre's diameter in percent of the second's.\n"
                                   "The first is the one earlier in the row order 1, 3, 5, 2, 4, 6.\n";
QString liftIn(const QString& unit)
{
    return "The axle lift in steps of 0.05 " + unit
        + ":\nhow much higher the axle stands on the larger marked tyre,\n"
          "half the difference of the two diameters.\n";
}
const QString WhyDashes = "It shows -- because the last comparison did not find exactly\n"
                          "two marked tyres (set imperial and set metric compare too).\n";

} // namespace

class TestWindowExplanations : public QObject {
    Q_OBJECT

private slots:
    void everyFieldAndToggleSaysWhatItIsFor_data();
    void everyFieldAndToggleSaysWhatItIsFor();
    void onlyFieldsTogglesAndResultsExplainThemselves();
    void theResultsSayWhatIsMarked_data();
    void theResultsSayWhatIsMarked();
};

void TestWindowExplanations::everyFieldAndToggleSaysWhatItIsFor_data()
{
    QTest::addColumn<QString>("control");
    QTest::addColumn<QString>("words");

    // Rows 1 and 2: width / aspect ratio R rim, as on the tyre's side.
    for (const auto& [row, width, aspect, rim] :
        {std::tuple {1, "Text1", "Text2", "Text3"}, std::tuple {2, "Text7", "Text8", "Text9"}}) {
        QTest::addRow("%s, row %d width", width, row)
            << width << QString("Row %1: the tyre's width in millimetres.\nFor 205/65 R 15, type 205.").arg(row);
        QTest::addRow("%s, row %d aspect ratio", aspect, row)
            << aspect
            << QString("Row %1: the aspect ratio, the sidewall's height in percent of the width.\n"
                       "For 205/65 R 15, type 65.")
                   .arg(row);
        QTest::addRow("%s, row %d rim", rim, row)
            << rim << QString("Row %1: the rim diameter in inches.\nFor 205/65 R 15, type 15.").arg(row);
    }
    // Rows 3 and 4: the section in hundredths of an inch R rim.
    for (const auto& [row, section, rim] : {std::tuple {3, "Text4", "Text5"}, std::tuple {4, "Text10", "Text11"}}) {
        QTest::addRow("%s, row %d section", section, row)
            << section
            << QString("Row %1: the section in hundredths of an inch.\nFor 7.50 R 16, type 750 (7.50 inches).")
                   .arg(row);
        QTest::addRow("%s, row %d rim", rim, row)
            << rim << QString("Row %1: the rim diameter in inches.\nFor 7.50 R 16, type 16.").arg(row);
    }
    // Rows 5 and 6: the overall diameter in inches.
    for (const auto& [row, diameter] : {std::pair {5, "Text6"}, std::pair {6, "Text12"}}) {
        QTest::addRow("%s, row %d overall diameter", diameter, row)
            << diameter
            << QString("Row %1: the tyre's overall diameter in inches.\n"
                       "For a tyre 31 inches high, type 31; decimals take a point: 28.5.")
                   .arg(row);
    }
    // The toggles, by the row they stand in; their numbers do not follow the rows.
    for (const auto& [row, toggle] : {std::pair {1, "Check1"}, std::pair {2, "Check4"}, std::pair {3, "Check2"},
             std::pair {4, "Check5"}, std::pair {5, "Check3"}, std::pair {6, "Check6"}}) {
        QTest::addRow("%s, row %d toggle", toggle, row)
            << toggle
            << QString("Row %1: marks this tyre, shown as + while marked.\n"
                       "Mark two tyres to compare them, then press compare.")
                   .arg(row);
    }
}

void TestWindowExplanations::everyFieldAndToggleSaysWhatItIsFor()
{
    QFETCH(QString, control);
    QFETCH(QString, words);
    auto window = shownWindow();
    QVERIFY(window);
    const std::string name = control.toStdString();
    QWidget* widget = findControl<QWidget>(*window, name);
    QVERIFY(widget);

    QCOMPARE(description(*window, name), words);
    QCOMPARE(widget->toolTip(), words);

    // The words stay when the control is used: typed into, or pressed and
    // released again.
    if (control.startsWith("Text")) {
        typeInto(*window, name, "205");
    } else {
        pressButton(*window, name);
        QCOMPARE(description(*window, name), words);
        pressButton(*window, name);
    }
    QCOMPARE(description(*window, name), words);

    // The tooltip is what shows when the pointer rests on the control.
    const QPoint middle = widget->rect().center();
    QHelpEvent hover(QEvent::ToolTip, middle, widget->mapToGlobal(middle));
    QApplication::sendEvent(widget, &hover);
    QVERIFY(QToolTip::isVisible());
    QCOMPARE(QToolTip::text(), words);
    QToolTip::hideText();
}

// Push buttons name themselves by their captions, and the captions, separators
// and diameters need no more words; nothing but the fields, the toggles and
// the three results has a tooltip, and no tooltip differs from its control's
// description.
void TestWindowExplanations::onlyFieldsTogglesAndResultsExplainThemselves()
{
    auto window = shownWindow();
    QVERIFY(window);
    compareTypicalRows(*window);

    QStringList explained;
    for (QWidget* widget : window->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly)) {
        if (!widget->toolTip().isEmpty())
            explained << widget->objectName();
    }
    explained.sort();
    QStringList expected {"Check1", "Check2", "Check3", "Check4", "Check5", "Check6", "Label10", "Label11", "Label6",
        "Text1", "Text10", "Text11", "Text12", "Text2", "Text3", "Text4", "Text5", "Text6", "Text7", "Text8", "Text9"};
    expected.sort();
    QCOMPARE(explained, expected);
    QCOMPARE(toolTipsThatDifferFromDescriptions(*window), QStringList());
}

void TestWindowExplanations::theResultsSayWhatIsMarked_data()
{
    // What is done from a fresh window: "typed" types rows 1 and 2 of the
    // typical use (205/65 R 15 and 195/65 R 15); every other word is a control
    // clicked, in order.
    QTest::addColumn<QStringList>("steps");
    // Whether the results show "--" then, and the unit of the lift.
    QTest::addColumn<bool>("dashes");
    QTest::addColumn<QString>("unit");
    // The last sentence of each result's words.
    QTest::addColumn<QString>("marked");

    QTest::newRow("at start") << QStringList() << false << "cm"
                              << "No tyre is marked: mark two, then press compare.";
    QTest::newRow("one marked") << QStringList {"Check2"} << false << "cm"
                                << "One tyre is marked, row 3: mark one more, then press compare.";
    QTest::newRow("two marked, neither computed")
        << QStringList {"Check1", "Check4"} << false << "cm"
        << "Two tyres are marked, rows 1 and 2, but rows 1 and 2 have no diameter:\npress compute diam, then compare.";
    QTest::newRow("two marked, one computed")
        << QStringList {"typed", "Command1", "Check2", "Check1"} << false << "cm"
        << "Two tyres are marked, rows 1 and 3, but row 3 has no diameter:\npress compute diam, then compare.";
    QTest::newRow("the typical use compared")
        << QStringList {"typed", "Command1", "Check1", "Check4", "Command3"} << false << "cm"
        << "Two tyres are marked, rows 1 and 2: press compare.";
    QTest::newRow("the typical use in inches")
        << QStringList {"typed", "Command1", "Check1", "Check4", "Command3", "Command7"} << false << "in"
        << "Two tyres are marked, rows 1 and 2: press compare.";
    // The comparison stays on screen after a reset; the marked diameters are gone.
    QTest::newRow("reset after the typical use")
        << QStringList {"typed", "Command1", "Check1", "Check4", "Command3", "Command5"} << false << "cm"
        << "Two tyres are marked, rows 1 and 2, but rows 1 and 2 have no diameter:\npress compute diam, then compare.";
    QTest::newRow("three marked") << QStringList {"Check1", "Check4", "Check6"} << false << "cm"
                                  << "Three tyres are marked, rows 1, 2 and 6:\nleave two marked, then press compare.";
    QTest::newRow("all six marked")
        << QStringList {"Check1", "Check2", "Check3", "Check4", "Check5", "Check6"} << false << "cm"
        << "Six tyres are marked, rows 1, 2, 3, 4, 5 and 6:\nleave two marked, then press compare.";
    // A rejected comparison releases every toggle.
    QTest::newRow("compare with none marked") << QStringList {"Command3"} << true << "cm"
                                              << "No tyre is marked: mark two, then press compare.";
    QTest::newRow("compare with three marked") << QStringList {"Check1", "Check2", "Check6", "Command3"} << true << "cm"
                                               << "No tyre is marked: mark two, then press compare.";
    QTest::newRow("marking again after a rejection")
        << QStringList {"Check1", "Check2", "Check6", "Command3", "Check3"} << true << "cm"
        << "One tyre is marked, row 5: mark one more, then press compare.";
    QTest::newRow("two marked again after a rejection")
        << QStringList {"typed", "Command1", "Command3", "Check4", "Check1"} << true << "cm"
        << "Two tyres are marked, rows 1 and 2: press compare.";
    // The unit switch compares again, and rejects one marked tyre.
    QTest::newRow("set imperial with one marked") << QStringList {"Check5", "Command7"} << true << "in"
                                                  << "No tyre is marked: mark two, then press compare.";
    QTest::newRow("dashes give way to a comparison")
        << QStringList {"typed", "Command1", "Command3", "Check1", "Check4", "Command3"} << false << "cm"
        << "Two tyres are marked, rows 1 and 2: press compare.";
}

void TestWindowExplanations::theResultsSayWhatIsMarked()
{
    QFETCH(QStringList, steps);
    QFETCH(bool, dashes);
    QFETCH(QString, unit);
    QFETCH(QString, marked);
    auto window = shownWindow();
    QVERIFY(window);
    for (const QString& step : steps) {
        if (step == "typed")
            typeTypicalRows(*window);
        else
            pressButton(*window, step.toStdString());
    }
    QCOMPARE(findControl<QLabel>(*window, "Label6")->text() == "--", dashes);
    QCOMPARE(findControl<QLabel>(*window, "Label12")->text(), unit);

    const QString why = dashes ? WhyDashes : QString();
    QCOMPARE(description(*window, "Label11"), SecondAgainstFirst + why + marked);
    QCOMPARE(description(*window, "Label10"), FirstAgainstSecond + why + marked);
    QCOMPARE(description(*window, "Label6"), liftIn(unit) + why + marked);
    QCOMPARE(toolTipsThatDifferFromDescriptions(*window), QStringList());
}

QTEST_MAIN(TestWindowExplanations)
#include "test_window_explanations.moc"
