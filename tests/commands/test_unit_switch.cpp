// SPDX-FileCopyrightText: 2026 tyrecalc developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "model_support.h"

#include "commands/unit_switch.h"

#include <QTest>

#include <array>
#include <optional>

namespace {

// The diameter labels in the order the switch reads them: Label4, Label8,
// Label13, Label19, Label23, Label26.
Label Form1::*diameterLabel(std::size_t i)
{
    // Rows is in screen order, while the switch goes by toggle order, so the index passes through
    // RowsByToggle first. For example i = 1 must give Label8, which stands in the third row on
    // screen, and i = 3 gives Label19 from the second.
    return Rows[RowsByToggle[i]].diameter;
}

void showEverywhere(Form1& form, const std::string& text)
{
    for (std::size_t i = 0; i < RowsByToggle.size(); ++i)
        (form.*diameterLabel(i)).Caption = text;
}

// A loaded window switched to inches with nothing on screen.
Form1 inchForm()
{
    Form1 form = loadedForm();
    // loadedForm leaves the unit at "cm", so one press lands in inches. The press also runs the
    // comparison, which puts "--" into its labels; an expected copy therefore has to be taken
    // after this call.
    userClick(form, &Form1::Command7);
    return form;
}

// The button caption names the unit the next press leads to, so "in" goes with "set metric" and
// "cm" with "set imperial". A failed QCOMPARE returns from this helper only; the calling test runs
// on, though it is already marked as failed.
void verifyUnitState(Form1& form, const char* unit, const char* caption)
{
    QCOMPARE(Modulo1::CurrentUnit, std::string(unit));
    QCOMPARE(form.Command7.Caption, std::string(caption));
    for (const auto m : UnitLabels)
        QCOMPARE((form.*m).Caption, std::string(unit));
}

// Six hundredths values from first on, one per diameter label, each pressed
// through the given number of switches; gives the texts after each press.
std::array<std::array<std::string, 6>, 4> switchSix(Form1& form, long first, long last)
{
    // Values past the last one become empty labels, which the switch skips. With first = last =
    // 32767 only Label4 is filled. The other five must be blanked, or they would still hold values
    // from the previous batch.
    for (std::size_t i = 0; i < 6; ++i) {
        const long n = first + long(i);
        (form.*diameterLabel(i)).Caption = n <= last ? hundredthsText(n) : std::string();
    }
    // Entries 0 and 2 are in the other unit, 1 and 3 in the starting one. The number of presses
    // must stay even: the callers reuse one form for all batches and count on getting it back in
    // the unit it came in.
    std::array<std::array<std::string, 6>, 4> after;
    for (auto& press : after) {
        Command7_Click(form);
        for (std::size_t i = 0; i < 6; ++i)
            press[i] = (form.*diameterLabel(i)).Caption;
    }
    return after;
}

} // namespace

class TestUnitSwitch : public QObject {
    Q_OBJECT
private slots:
    // Qt Test runs this before each test function and each data row. The unit lives outside the
    // form, so a test that ends in inches would otherwise leave "in" behind for the next.
    void init() { Modulo1::CurrentUnit.clear(); }

    void workedExamples_data()
    {
        // The columns are the same label before any press, after one and after two. Every press
        // rounds to hundredths.
        QTest::addColumn<QString>("centimetres");
        QTest::addColumn<QString>("inches");
        QTest::addColumn<QString>("back");
        const auto add = [](const char* name, const char* centimetres, const char* inches, const char* back) {
            QTest::newRow(name) << QString(centimetres) << QString(inches) << QString(back);
        };
        // 64.75 / 2.54 = 25.492, shown as 25.49, and 25.49 x 2.54 = 64.7446, shown as 64.74: the
        // loss comes from converting the rounded text.
        add("64.75", " 64.75", " 25.49", " 64.74");
        // 60.96 is exactly 24 x 2.54, so nothing is lost on the way back.
        add("60.96", " 60.96", " 24", " 60.96");
        add("61.5", " 61.5", " 24.21", " 61.49");
        add("256.04", " 256.04", " 100.8", " 256.03");
        add("327.67, the top", " 327.67", " 129", " 327.66");
        add("negative", "-78.74", "-31", "-78.74");
        add("0.01 rounds to 0, then is left alone", " 0.01", " 0", " 0");
        add("empty is never written", "", "", "");
        // A label that reads as 0 is not written, so it keeps its own text.
        add("zero in another form is never written", " 0.00", " 0.00", " 0.00");
        add("negative zero is never written", "-0", "-0", "-0");
    }
    void workedExamples()
    {
        QFETCH(QString, centimetres);
        QFETCH(QString, inches);
        QFETCH(QString, back);
        Form1 form = loadedForm();
        showEverywhere(form, centimetres.toStdString());
        Form1 expected = form;

        userClick(form, &Form1::Command7);
        verifyUnitState(form, "in", "set metric");
        showEverywhere(expected, inches.toStdString());
        for (const auto m : UnitLabels)
            (expected.*m).Caption = "in";
        expected.Command7.Caption = "set metric";
        // No pair is marked: the comparison run at the end shows "--".
        expected.Label10.Caption = expected.Label11.Caption = expected.Label6.Caption = "--";
        COMPARE_FORMS(form, expected);

        userClick(form, &Form1::Command7);
        verifyUnitState(form, "cm", "set imperial");
        // The comparison labels keep the "--" set in expected above, since the second press finds
        // no pair either.
        showEverywhere(expected, back.toStdString());
        for (const auto m : UnitLabels)
            (expected.*m).Caption = "cm";
        expected.Command7.Caption = "set imperial";
        COMPARE_FORMS(form, expected);
    }

    // Converting skips empty labels, but the unit, the button, the unit labels and the comparison
    // must not depend on a label having been converted.
    void allLabelsEmptyStillSwitches()
    {
        Form1 form = loadedForm();
        userClick(form, &Form1::Check2);
        userClick(form, &Form1::Command7);
        verifyUnitState(form, "in", "set metric");
        // The comparison still ran: the one marked toggle is released.
        QCOMPARE(int(form.Check2.Value), 0);
        QCOMPARE(form.Check2.Caption, std::string("-"));
        QCOMPARE(form.Label6.Caption, std::string("--"));
        for (std::size_t i = 0; i < 6; ++i)
            QCOMPARE((form.*diameterLabel(i)).Caption, std::string());

        userClick(form, &Form1::Command7);
        verifyUnitState(form, "cm", "set imperial");
    }

    // Converting the shown hundredths there and back moves a centimetre value
    // by at most one hundredth, and only the first time.
    void driftOverEveryCentimetreValue()
    {
        Form1 form = loadedForm();
        long unchanged = 0;
        long up = 0;
        long down = 0;
        // The step equals the number of labels, so each batch continues where the last one ended.
        // 32767 = 1 + 6 x 5461, hence the final batch holds a single value.
        for (long first = 1; first <= 32767; first += 6) {
            const auto after = switchSix(form, first, 32767);
            for (std::size_t i = 0; i < 6 && first + long(i) <= 32767; ++i) {
                const long n = first + long(i);
                // Entry 1 is the centimetre text after one round trip. Rounding to inches is off
                // by at most half a hundredth, or 1.27 hundredths of a centimetre, so the way back
                // can miss by one but not by two. For example 2 becomes 1 in inches and returns as
                // 3.
                const std::optional<long> back = hundredthsOf(after[1][i]);
                if (!back)
                    QFAIL(qPrintable(QStringLiteral("%1 came back as \"%2\"").arg(n).arg(after[1][i].c_str())));
                if (*back == n)
                    ++unchanged;
                else if (*back == n + 1)
                    ++up;
                else if (*back == n - 1)
                    ++down;
                else
                    QFAIL(qPrintable(QStringLiteral("%1 came back as %2").arg(n).arg(*back)));
                // From the second trip on, the inch text must repeat. Rounding the centimetres
                // shifts it by at most 0.5 / 2.54 = 0.2 of a hundredth, too little to reach the
                // next inch value.
                if (after[2][i] != after[0][i] || after[3][i] != after[1][i])
                    QFAIL(qPrintable(QStringLiteral("%1 still drifts after one round trip").arg(n)));
            }
        }
        // The three counts add up to 32767. The unchanged ones match the 12900 positive inch
        // values up to 129.00, each of which has exactly one centimetre value that returns to
        // itself.
        QCOMPARE(unchanged, 12900L);
        QCOMPARE(up, 9944L);
        QCOMPARE(down, 9923L);
    }

    void everyInchValueComesBack()
    {
        Form1 form = inchForm();
        for (long first = -12900; first <= 12900; first += 6) {
            const auto after = switchSix(form, first, 12900);
            for (std::size_t i = 0; i < 6 && first + long(i) <= 12900; ++i) {
                const long n = first + long(i);
                // Zero is left out because a label that reads as 0 is not converted at all.
                if (n != 0 && after[1][i] != hundredthsText(n))
                    QFAIL(qPrintable(QStringLiteral("%1 in came back as \"%2\"").arg(n).arg(after[1][i].c_str())));
            }
        }
        verifyUnitState(form, "in", "set metric");
    }

    void inchesAtTheEdgeOfTheRange_data()
    {
        QTest::addColumn<QString>("inches");
        QTest::addColumn<QString>("centimetres");
        const auto add = [](const char* name, const char* inches, const char* centimetres) {
            QTest::newRow(name) << QString(inches) << QString(centimetres);
        };
        // 129 x 2.54 = 327.66 still fits. One hundredth more gives 327.6854, beyond the top of
        // 327.67, and on the negative side -327.69, beyond the bottom of -327.68.
        add("129.00", " 129", " 327.66");
        add("-129.00", "-129", "-327.66");
    }
    void inchesAtTheEdgeOfTheRange()
    {
        QFETCH(QString, inches);
        QFETCH(QString, centimetres);
        Form1 form = inchForm();
        form.Label23.Caption = inches.toStdString();
        userClick(form, &Form1::Command7);
        QCOMPARE(form.Label23.Caption, centimetres.toStdString());
    }

    // An inch value beyond 129.00 in any label: the switch reports Overflow
    // and the window stays exactly as it was, units, caption, labels and
    // comparison alike, rather than showing both units under one.
    void overflowChangesNothing_data()
    {
        QTest::addColumn<int>("label"); // in reading order, 0 for Label4
        QTest::addColumn<QString>("inches");
        for (int label = 0; label < 6; ++label) {
            // Every position gets its turn, because a bad last label is met only after five good
            // ones have been read.
            QTest::newRow(qPrintable(QStringLiteral("129.01 in label %1").arg(label))) << label << " 129.01";
        }
        QTest::newRow("-129.01 in Label8") << 1 << "-129.01";
        QTest::newRow("327.67 in Label26") << 5 << " 327.67";
        QTest::newRow("-327.68 in Label13") << 2 << "-327.68";
    }
    void overflowChangesNothing()
    {
        QFETCH(int, label);
        QFETCH(QString, inches);
        Form1 form = inchForm();
        // The other labels hold convertible values on purpose: a switch that wrote each label as
        // it went would turn them into 64.74 before reaching the bad one, and the comparison of
        // forms would show it.
        showEverywhere(form, " 25.49");
        form.Label19.Caption = " 24.98";
        userClick(form, &Form1::Check1);
        userClick(form, &Form1::Check4);
        userClick(form, &Form1::Command3);
        // Makes sure a real comparison is on screen, so that a reset to "--" would be noticed.
        QCOMPARE(form.Label6.Caption, std::string(" 0.25"));
        (form.*diameterLabel(std::size_t(label))).Caption = inches.toStdString();
        Form1 expected = form;

        VERIFY_OVERFLOW(userClick(form, &Form1::Command7));
        COMPARE_FORMS(form, expected);
        QCOMPARE(Modulo1::CurrentUnit, std::string("in"));
    }

    // The smallest centimetre value turns into -129.01 inches, which cannot
    // go back: the second press changes nothing and says so.
    void smallestCentimetreValueCannotComeBack()
    {
        Form1 form = loadedForm();
        form.Label13.Caption = "-327.68";
        userClick(form, &Form1::Command7);
        QCOMPARE(form.Label13.Caption, std::string("-129.01"));
        Form1 expected = form;
        VERIFY_OVERFLOW(userClick(form, &Form1::Command7));
        COMPARE_FORMS(form, expected);
        QCOMPARE(Modulo1::CurrentUnit, std::string("in"));
    }

    void comparisonFollowsTheSwitch()
    {
        Form1 form = loadedForm();
        form.Label4.Caption = " 64.75";
        form.Label19.Caption = " 63.45";
        userClick(form, &Form1::Check1);
        userClick(form, &Form1::Check4);
        userClick(form, &Form1::Command3);
        QCOMPARE(form.Label6.Caption, std::string(" 0.65"));

        userClick(form, &Form1::Command7);
        QCOMPARE(form.Label10.Caption, std::string(" 102"));
        QCOMPARE(form.Label11.Caption, std::string(" 98"));
        // The comparison is computed anew from the converted 25.49 and 24.98. Converting the old
        // 0.65 instead would give 0.2559, shown as 0.26.
        QCOMPARE(form.Label6.Caption, std::string(" 0.25"));
        QCOMPARE(form.Label12.Caption, std::string("in"));
        QCOMPARE(form.Check1.Caption, std::string("+"));
        QCOMPARE(form.Check4.Caption, std::string("+"));
    }

    void switchWithoutAPairReleasesEveryToggle()
    {
        Form1 form = loadedForm();
        form.Label4.Caption = " 64.75";
        userClick(form, &Form1::Check1);
        userClick(form, &Form1::Check2);
        userClick(form, &Form1::Check3);
        // An old result planted here must give way to "--".
        form.Label10.Caption = " 102";
        userClick(form, &Form1::Command7);
        for (const auto m : CheckBoxes) {
            QCOMPARE(int((form.*m).Value), 0);
            QCOMPARE((form.*m).Caption, std::string("-"));
        }
        QCOMPARE(form.Label10.Caption, std::string("--"));
        QCOMPARE(form.Label11.Caption, std::string("--"));
        QCOMPARE(form.Label6.Caption, std::string("--"));
        QCOMPARE(form.Label4.Caption, std::string(" 25.49"));
    }

    // The comparison runs last, so an overflow there leaves the switch done
    // and the old comparison on screen: 0.64 against 209 fits in centimetres,
    // 0.25 against 82.28 does not in inches.
    void comparisonOverflowAfterTheSwitch()
    {
        Form1 form = loadedForm();
        form.Label13.Caption = " 0.64";
        form.Label26.Caption = " 209";
        userClick(form, &Form1::Check3);
        userClick(form, &Form1::Check6);
        userClick(form, &Form1::Command3);
        // 209 / 0.64 x 100 = 32656.25 is within the range. After the switch 82.28 / 0.25 x 100 =
        // 32912 is above 32767.
        QCOMPARE(form.Label11.Caption, std::string(" 32656"));
        Form1 expected = form;
        expected.Label13.Caption = " 0.25";
        expected.Label26.Caption = " 82.28";
        for (const auto m : UnitLabels)
            (expected.*m).Caption = "in";
        expected.Command7.Caption = "set metric";

        VERIFY_OVERFLOW(userClick(form, &Form1::Command7));
        COMPARE_FORMS(form, expected);
        QCOMPARE(Modulo1::CurrentUnit, std::string("in"));
    }

    // The unit is compared as exact text; a text that is neither unit
    // converts nothing and is shown as it is.
    void unitTextIsComparedExactly()
    {
        Form1 form = loadedForm();
        form.Label4.Caption = " 64.75";
        Modulo1::CurrentUnit = " cm";
        userClick(form, &Form1::Command7);
        QCOMPARE(Modulo1::CurrentUnit, std::string(" cm"));
        QCOMPARE(form.Command7.Caption, std::string("set imperial"));
        QCOMPARE(form.Label4.Caption, std::string(" 64.75"));
        // The unit labels are still rewritten from CurrentUnit, blank included, and the comparison
        // below still runs.
        QCOMPARE(form.Label27.Caption, std::string(" cm"));
        QCOMPARE(form.Label6.Caption, std::string("--"));
    }
};

QTEST_GUILESS_MAIN(TestUnitSwitch)
#include "test_unit_switch.moc"
