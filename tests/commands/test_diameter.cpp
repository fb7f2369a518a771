// SPDX-FileCopyrightText: 2026 tyrecalc developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "model_support.h"

#include "commands/diameter.h"

#include <QStringList>
#include <QTest>

namespace {

const QString Overflow = QStringLiteral("Overflow");
const QString Skipped = QStringLiteral("skipped");
const std::string Before = "before";

// A loaded window in the given unit with the sizes typed into one row (0-based,
// top to bottom) and every diameter label showing an earlier text.
Form1 formWithRow(std::size_t row, const QStringList& typed, const QString& unit)
{
    Form1 form = loadedForm();
    Modulo1::CurrentUnit = unit.toStdString();
    for (const Row& r : Rows)
        (form.*r.diameter).Caption = Before;
    for (qsizetype i = 0; i < typed.size(); ++i)
        (form.*Rows[row].inputs[std::size_t(i)]).Text = typed[i].toStdString();
    return form;
}

// The row of the same notation beside it: rows 1 and 2, 3 and 4, 5 and 6.
std::size_t twin(std::size_t row)
{
    return row ^ 1;
}

} // namespace

class TestDiameter : public QObject {
    Q_OBJECT
private slots:
    void init() { Modulo1::CurrentUnit.clear(); }

    void workedExamples_data()
    {
        QTest::addColumn<int>("row"); // as on screen, 1 to 6
        QTest::addColumn<QStringList>("typed");
        QTest::addColumn<QString>("unit");
        QTest::addColumn<QString>("shown");
        const auto add = [](const char* name, int row, QStringList typed, const char* unit, QString shown) {
            QTest::newRow(name) << row << typed << QString::fromLatin1(unit) << shown;
        };
        add("205/65 R15 in", 1, {"205", "65", "15"}, "in", " 25.49");
        add("205/65 R15 cm", 1, {"205", "65", "15"}, "cm", " 64.75");
        add("195/65 R15 in", 2, {"195", "65", "15"}, "in", " 24.98");
        add("195/65 R15 cm", 2, {"195", "65", "15"}, "cm", " 63.45");
        add("185/60 R14 cm", 1, {"185", "60", "14"}, "cm", " 57.76");
        // The listed order puts the hundredfold just above 6538.5; a reordered
        // or fused formula lands on 6538.5 exactly and shows 65.38.
        add("205/65 R15.25 cm", 1, {"205", "65", "15.25"}, "cm", " 65.39");
        // Each of these lies at a halfway point that another arrangement of
        // the same arithmetic crosses: multiplying by 1 / 2.54, converting the
        // inch result to centimetres, or 2.54 x (2 x S + R).
        add("division by 2.54, not by its reciprocal", 1, {"12.7", "25", "15.755"}, "in", " 16.01");
        add("metric cm adds two products", 1, {"100", "20", "10.75"}, "cm", " 31.3");
        add("section cm adds two products", 3, {"100", "12.75"}, "cm", " 37.46");
        add("-205/65 R15 in", 1, {"-205", "65", "15"}, "in", " 4.51");
        add("2000/100 R100 in", 1, {"2000", "100", "100"}, "in", " 257.48");
        add("2000/100 R100 cm overflows", 1, {"2000", "100", "100"}, "cm", Overflow);
        add("750 R16 in", 3, {"750", "16"}, "in", " 31");
        add("750 R16 cm", 3, {"750", "16"}, "cm", " 78.74");
        add("750.25 R16 in", 4, {"750.25", "16"}, "in", " 31.01");
        add("31 in", 5, {"31"}, "in", " 31");
        add("31 cm", 5, {"31"}, "cm", " 78.74");
        add("-31 cm", 5, {"-31"}, "cm", "-78.74");
        add("0.125 in half to even", 6, {"0.125"}, "in", " 0.12");
        add("0.125 cm", 6, {"0.125"}, "cm", " 0.32");
        add("20.125 in half to even", 6, {"20.125"}, "in", " 20.12");
        add("327.67 in the top", 5, {"327.67"}, "in", " 327.67");
        add("327.675 in overflows", 5, {"327.675"}, "in", Overflow);
        add("-327.685 in the bottom", 5, {"-327.685"}, "in", "-327.68");
        add("200 in", 5, {"200"}, "in", " 200");
        add("200 cm overflows", 5, {"200"}, "cm", Overflow);
        add("129 cm", 5, {"129"}, "cm", " 327.66");
        add("129.01 cm overflows", 5, {"129.01"}, "cm", Overflow);
        add("metric, aspect empty, in", 1, {"205", "", "15"}, "in", Skipped);
        add("metric, aspect empty, cm", 1, {"205", "", "15"}, "cm", Skipped);
        add("section empty, in", 3, {"", "16"}, "in", Skipped);
        add("section empty, cm", 3, {"", "16"}, "cm", Skipped);
        add("diameter 0, in", 5, {"0"}, "in", Skipped);
        add("diameter 0, cm", 5, {"0"}, "cm", Skipped);
        add("rim empty", 1, {"205", "65", ""}, "cm", Skipped);
        add("section rim 0", 4, {"750", "0"}, "cm", Skipped);
        add("letters read as 0", 1, {"abc", "65", "15"}, "cm", Skipped);
        add("typed text read like any other", 1, {" 2 0 5", "65%", "15\""}, "cm", " 64.75");
        add("comma ends the rim", 1, {"205", "65", "15,25"}, "cm", " 64.75");
        // Non-zero, but their product is below the smallest double.
        add("product underflows to zero", 1, {"1e-200", "1e-200", "1e-200"}, "cm", Skipped);
        add("tiny diameter rounds to 0", 5, {"0.001"}, "in", " 0");
        add("arithmetic leaves the finite range", 1, {"1e308", "1e308", "1"}, "cm", Overflow);
        add("section arithmetic leaves the finite range", 3, {"1e308", "1e308"}, "in", Overflow);
        add("field beyond the double range", 5, {"1e400"}, "in", Overflow);
        // The unit is compared as exact text: anything but "in" and "cm"
        // leaves the label as it was.
        add("unit CM", 1, {"205", "65", "15"}, "CM", Skipped);
        add("unit Cm", 3, {"750", "16"}, "Cm", Skipped);
        add("unit IN", 5, {"31"}, "IN", Skipped);
        add("unit with a leading blank", 1, {"205", "65", "15"}, " cm", Skipped);
        add("unit with a trailing blank", 5, {"31"}, "in ", Skipped);
        add("unit empty", 5, {"31"}, "", Skipped);
        add("unit spelled out", 3, {"750", "16"}, "inch", Skipped);
    }

    // Each example in its own row and again in the twin row: the twins
    // compute alike. Only that row's label changes.
    void workedExamples()
    {
        QFETCH(int, row);
        QFETCH(QStringList, typed);
        QFETCH(QString, unit);
        QFETCH(QString, shown);
        for (const std::size_t r : {std::size_t(row - 1), twin(std::size_t(row - 1))}) {
            Form1 form = formWithRow(r, typed, unit);
            Form1 expected = form;
            if (shown == Overflow) {
                VERIFY_OVERFLOW(userClick(form, &Form1::Command1));
            } else {
                userClick(form, &Form1::Command1);
                if (shown != Skipped)
                    (expected.*Rows[r].diameter).Caption = shown.toStdString();
            }
            COMPARE_FORMS(form, expected);
            QCOMPARE(Modulo1::CurrentUnit, unit.toStdString());
        }
    }

    // Rows are done top to bottom, each written before the next is read. With
    // the typical rows 1 and 2 and 31 in row 6, a failing field ends the
    // command at its row: the rows above it show their new diameters, it and
    // the rows below keep what they showed, though row 6 alone shows 78.74.
    void stopsAtTheFailingRow_data()
    {
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("failingRow"); // as on screen, 1 to 6
        const auto add = [](const char* name, const char* field, const char* text, int failingRow) {
            QTest::newRow(name) << QString(field) << QString(text) << failingRow;
        };
        add("row 5 beyond the shown range", "Text6", "200", 5);
        add("row 2 field beyond the double range", "Text8", "1e999", 2);
        add("row 4 beyond the shown range", "Text10", "100000", 4);
    }
    void stopsAtTheFailingRow()
    {
        QFETCH(QString, field);
        QFETCH(QString, text);
        QFETCH(int, failingRow);
        Form1 form = loadedForm();
        for (const Row& r : Rows)
            (form.*r.diameter).Caption = Before;
        typicalUse::typeSizes(form);
        form.Text11.Text = "16";
        form.Text12.Text = "31";
        TextBox& failing = form.*named<TextBox>(field.toStdString());
        failing.Text = text.toStdString();
        Form1 expected = form;
        if (failingRow > 1)
            expected.Label4.Caption = typicalUse::InCentimetres.row1;
        if (failingRow > 2)
            expected.Label19.Caption = typicalUse::InCentimetres.row2;

        VERIFY_OVERFLOW(userClick(form, &Form1::Command1));
        COMPARE_FORMS(form, expected);

        failing.Text.clear();
        userClick(form, &Form1::Command1);
        QCOMPARE(form.Label26.Caption, std::string(" 78.74"));
    }

    void emptiedRowKeepsItsDiameter()
    {
        Form1 form = loadedForm();
        typicalUse::typeSizes(form);
        form.Text4.Text = "750";
        form.Text5.Text = "16";
        userClick(form, &Form1::Command1);
        QCOMPARE(form.Label4.Caption, std::string(" 64.75"));
        QCOMPARE(form.Label8.Caption, std::string(" 78.74"));

        form.Text2.Text.clear();
        form.Text4.Text = "700";
        userClick(form, &Form1::Command1);
        QCOMPARE(form.Label4.Caption, std::string(" 64.75"));
        QCOMPARE(form.Label8.Caption, std::string(" 76.2"));
    }

    void everyFieldEmptyChangesNothing()
    {
        Form1 form = loadedForm();
        Form1 expected = form;
        userClick(form, &Form1::Command1);
        COMPARE_FORMS(form, expected);
    }

    // The command writes the diameter labels and nothing else: a comparison on
    // screen, the toggles and the unit labels stay as they were.
    void writesOnlyDiameterLabels()
    {
        Form1 form = loadedForm();
        userClick(form, &Form1::Check1);
        userClick(form, &Form1::Check4);
        form.Label10.Caption = " 102";
        form.Label11.Caption = " 98";
        form.Label6.Caption = " 0.65";
        typicalUse::typeSizes(form);
        // Rows 3 to 6.
        const QStringList typed[] = {{"750", "16"}, {"750.25", "16"}, {"31"}, {"-31"}};
        for (std::size_t r = 2; r < Rows.size(); ++r) {
            for (qsizetype i = 0; i < typed[r - 2].size(); ++i)
                (form.*Rows[r].inputs[std::size_t(i)]).Text = typed[r - 2][i].toStdString();
        }
        Form1 expected = form;
        typicalUse::showDiameters(expected, typicalUse::InCentimetres);
        expected.Label8.Caption = " 78.74";
        expected.Label23.Caption = " 78.75";
        expected.Label13.Caption = " 78.74";
        expected.Label26.Caption = "-78.74";
        userClick(form, &Form1::Command1);
        COMPARE_FORMS(form, expected);
        QCOMPARE(Modulo1::CurrentUnit, std::string("cm"));
    }
};

QTEST_GUILESS_MAIN(TestDiameter)
#include "test_diameter.moc"
