// SPDX-FileCopyrightText: 2026 tyrecalc developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "model_support.h"
#include "typical_use.h"

#include <QTest>

// The calculator's everyday path, from start-up to a comparison in inches,
// driven as the user would: typing, then pressing buttons and toggles.
class TestTypicalUse : public QObject {
    Q_OBJECT
private slots:
    void init() { Modulo1::CurrentUnit.clear(); }

    void fromStartToInches()
    {
        Form1 form = loadedForm();
        Form1 expected = form;
        QCOMPARE(Modulo1::CurrentUnit, std::string("cm"));

        typicalUse::typeSizes(form);
        typicalUse::typeSizes(expected);
        userClick(form, &Form1::Command1);
        typicalUse::showDiameters(expected, typicalUse::InCentimetres);
        COMPARE_FORMS(form, expected);

        for (const std::string_view toggle : typicalUse::Toggles) {
            userClick(form, named<CheckBox>(toggle));
            (expected.*named<CheckBox>(toggle)).Value = 1;
            (expected.*named<CheckBox>(toggle)).Caption = "+";
        }
        COMPARE_FORMS(form, expected);

        userClick(form, &Form1::Command3);
        typicalUse::showComparison(expected, typicalUse::InCentimetres);
        COMPARE_FORMS(form, expected);

        userClick(form, &Form1::Command7);
        typicalUse::showComparison(expected, typicalUse::InInches);
        expected.Command7.Caption = "set metric";
        for (const auto m : UnitLabels)
            (expected.*m).Caption = "in";
        COMPARE_FORMS(form, expected);
        QCOMPARE(Modulo1::CurrentUnit, std::string("in"));

        // A new click computes in the unit the labels show.
        userClick(form, &Form1::Command1);
        COMPARE_FORMS(form, expected);
    }
};

QTEST_GUILESS_MAIN(TestTypicalUse)
#include "test_typical_use.moc"
