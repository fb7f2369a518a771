// SPDX-FileCopyrightText: 2026 tyrecalc developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "model_support.h"

#include "commands/comparison.h"

#include <QStringList>
#include <QTest>

#include <array>

namespace {

// The diameter label of a toggle, Check1 to Check6.
Label Form1::*diameterOf(int toggle)
{
    return Rows[RowsByToggle[std::size_t(toggle - 1)]].diameter;
}

// A loaded window showing a diameter in every row, other than the marked pair
// so that reading the wrong label shows, and an older comparison on screen.
Form1 formWithPair(int pToggle, const QString& p, int qToggle, const QString& q)
{
    Form1 form = loadedForm();
    const std::array<const char*, 6> others {" 11", " 23.5", " 37", " 41.25", " 53", " 67.75"};
    for (int toggle = 1; toggle <= 6; ++toggle)
        (form.*diameterOf(toggle)).Caption = others[std::size_t(toggle - 1)];
    (form.*diameterOf(pToggle)).Caption = p.toStdString();
    (form.*diameterOf(qToggle)).Caption = q.toStdString();
    userClick(form, named<CheckBox>("Check" + std::to_string(pToggle)));
    userClick(form, named<CheckBox>("Check" + std::to_string(qToggle)));
    form.Label10.Caption = "old 10";
    form.Label11.Caption = "old 11";
    form.Label6.Caption = "old 6";
    return form;
}

} // namespace

class TestComparison : public QObject {
    Q_OBJECT
private slots:
    void init() { Modulo1::CurrentUnit.clear(); }

    void workedExamples_data()
    {
        QTest::addColumn<int>("first"); // the toggle pressed first
        QTest::addColumn<int>("second"); // and the one pressed second
        QTest::addColumn<QString>("firstShows");
        QTest::addColumn<QString>("secondShows");
        QTest::addColumn<QString>("label10");
        QTest::addColumn<QString>("label11");
        QTest::addColumn<QString>("label6");
        const auto add = [](const char* name, int first, int second, const char* a, const char* b, const char* l10,
                             const char* l11, const char* l6) {
            QTest::newRow(name) << first << second << QString(a) << QString(b) << QString(l10) << QString(l11)
                                << QString(l6);
        };
        add("rows 1 and 2, cm", 1, 4, " 64.75", " 63.45", " 102", " 98", " 0.65");
        add("rows 1 and 2, in", 1, 4, " 25.49", " 24.98", " 102", " 98", " 0.25");
        add("rows 1 and 5, cm", 1, 3, " 64.75", " 78.74", " 82", " 122", " 7");
        add("rows 1 and 5, in", 1, 3, " 25.49", " 31", " 82", " 122", " 2.75");
        add("rows 3 and 5, cm", 2, 3, " 78.74", " 78.74", " 100", " 100", " 0");
        add("rows 3 and 5, in", 2, 3, " 31", " 31", " 100", " 100", " 0");
        // Weight, not the place on screen, makes row 3 the P of rows 2 and 3.
        add("rows 2 and 3, P is row 3", 2, 4, " 78.74", " 63.45", " 124", " 81", " 7.65");
        add("rows 2 and 3 pressed the other way round", 4, 2, " 63.45", " 78.74", " 124", " 81", " 7.65");
        add("percentage 37.5 halves to 38", 1, 4, " 30", " 80", " 38", " 267", " 25");
        add("percentage 62.5 halves to 62", 1, 4, " 50", " 80", " 62", " 160", " 15");
        // The quotient comes first, then the hundredfold: 100.50000000000001
        // and 103.49999999999999, where 100 x P / Q would give 100.5 and 103.5.
        add("quotient first, 56.28 against 56", 1, 4, " 56.28", " 56", " 101", " 100", " 0.15");
        add("quotient first, 57.96 against 56", 1, 4, " 57.96", " 56", " 103", " 97", " 1");
        add("lift tenfold 12.5 halves to 12", 1, 4, " 66.25", " 65", " 102", " 98", " 0.6");
        add("lift tenfold 17.5 halves to 18", 1, 4, " 66.75", " 65", " 103", " 97", " 0.9");
        add("lift tenfold just below 13.5", 1, 4, " 66.35", " 65", " 102", " 98", " 0.65");
        add("negative diameter", 5, 6, "-20", " 20", "-100", "-100", " 20");
        add("lowest percentage that fits", 3, 6, "-163.84", " 0.5", "-32768", " 0", " 82.15");
        add("highest percentage that fits", 3, 6, " 0.5", " 163.83", " 0", " 32766", " 81.65");
        add("widest lift", 1, 6, " 327.67", "-327.68", "-100", "-100", " 327.7");
    }

    // The three results, and nothing else: the toggles stay pressed.
    void workedExamples()
    {
        QFETCH(int, first);
        QFETCH(int, second);
        QFETCH(QString, firstShows);
        QFETCH(QString, secondShows);
        QFETCH(QString, label10);
        QFETCH(QString, label11);
        QFETCH(QString, label6);
        Form1 form = formWithPair(first, firstShows, second, secondShows);
        Form1 expected = form;
        expected.Label10.Caption = label10.toStdString();
        expected.Label11.Caption = label11.toStdString();
        expected.Label6.Caption = label6.toStdString();

        userClick(form, &Form1::Command3);
        COMPARE_FORMS(form, expected);
        QCOMPARE(Modulo1::CurrentUnit, std::string("cm"));
    }

    // All fifteen pairs: P, the toggle of smaller weight, shows 50 and Q 80.
    void everyPair_data()
    {
        QTest::addColumn<int>("p");
        QTest::addColumn<int>("q");
        for (int q = 2; q <= 6; ++q) {
            for (int p = 1; p < q; ++p)
                QTest::newRow(qPrintable(QStringLiteral("Check%1 and Check%2").arg(p).arg(q))) << p << q;
        }
    }
    void everyPair()
    {
        QFETCH(int, p);
        QFETCH(int, q);
        for (const bool pFirst : {true, false}) {
            Form1 form = pFirst ? formWithPair(p, " 50", q, " 80") : formWithPair(q, " 80", p, " 50");
            Form1 expected = form;
            expected.Label10.Caption = " 62";
            expected.Label11.Caption = " 160";
            expected.Label6.Caption = " 15";
            CompareSelected(form);
            COMPARE_FORMS(form, expected);
        }
    }

    // Anything but exactly two marked toggles releases all of them, each
    // through its Click handler, and shows "--" in the three fields.
    void rejectedSelection_data()
    {
        QTest::addColumn<QStringList>("pressed");
        QTest::newRow("no toggle") << QStringList {};
        for (const char* name : {"Check1", "Check2", "Check3", "Check4", "Check5", "Check6"})
            QTest::newRow(qPrintable(QStringLiteral("only %1").arg(name))) << QStringList {name};
        QTest::newRow("three toggles") << QStringList {"Check1", "Check2", "Check3"};
        QTest::newRow("three toggles with Check6") << QStringList {"Check6", "Check4", "Check2"};
        QTest::newRow("four toggles") << QStringList {"Check1", "Check3", "Check5", "Check6"};
        QTest::newRow("five toggles") << QStringList {"Check1", "Check2", "Check3", "Check4", "Check5"};
        QTest::newRow("all six") << QStringList {"Check1", "Check2", "Check3", "Check4", "Check5", "Check6"};
    }
    void rejectedSelection()
    {
        QFETCH(QStringList, pressed);
        Form1 form = loadedForm();
        typicalUse::showDiameters(form, typicalUse::InCentimetres);
        form.Label8.Caption = " 78.74";
        form.Label13.Caption = " 31";
        form.Label23.Caption = " 10";
        form.Label26.Caption = " 20";
        form.Label10.Caption = " 102";
        form.Label11.Caption = " 98";
        form.Label6.Caption = " 0.65";
        for (const QString& name : pressed)
            userClick(form, named<CheckBox>(name.toStdString()));
        Form1 expected = form;
        for (const auto m : CheckBoxes) {
            (expected.*m).Value = 0;
            (expected.*m).Caption = "-";
        }
        expected.Label10.Caption = "--";
        expected.Label11.Caption = "--";
        expected.Label6.Caption = "--";

        userClick(form, &Form1::Command3);
        COMPARE_FORMS(form, expected);
    }

    // A comparison that cannot finish writes nothing: a marked tyre whose
    // diameter reads as 0 ends it silently before any write, and a percentage
    // beyond the 16-bit range ends it with Overflow after all three results are
    // computed and before any is written. The toggles stay pressed and the old
    // results stay on screen.
    void unfinishedComparisonWritesNothing_data()
    {
        QTest::addColumn<QString>("p");
        QTest::addColumn<QString>("q");
        QTest::addColumn<bool>("overflows");
        const auto add = [](const char* name, const char* p, const char* q, bool overflows) {
            QTest::newRow(name) << QString(p) << QString(q) << overflows;
        };
        add("P empty", "", " 63.45", false);
        add("Q empty", " 64.75", "", false);
        add("both empty", "", "", false);
        add("P shows 0", " 0", " 63.45", false);
        add("Q shows a negative zero", " 64.75", "-0", false);
        add("0.5 against 200, in the second percentage", " 0.5", " 200", true);
        add("200 against 0.5, in the first percentage", " 200", " 0.5", true);
        add("0.5 against 163.84, just out of range", " 0.5", " 163.84", true);
        add("negative, just out of range", "-163.85", " 0.5", true);
    }
    void unfinishedComparisonWritesNothing()
    {
        QFETCH(QString, p);
        QFETCH(QString, q);
        QFETCH(bool, overflows);
        Form1 form = formWithPair(2, p, 5, q);
        Form1 expected = form;
        if (overflows) {
            VERIFY_OVERFLOW(userClick(form, &Form1::Command3));
        } else {
            userClick(form, &Form1::Command3);
        }
        COMPARE_FORMS(form, expected);
        QCOMPARE(Modulo1::CurrentUnit, std::string("cm"));
    }
};

QTEST_GUILESS_MAIN(TestComparison)
#include "test_comparison.moc"
