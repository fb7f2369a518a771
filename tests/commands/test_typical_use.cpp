#include "model_support.h"

#include <QTest>

// The calculator's everyday path, from start-up to a comparison in inches,
// driven as the user would: typing, then pressing buttons and toggles.
class TestTypicalUse : public QObject {
    Q_OBJECT
private slots:
    void fromStartToInches()
    {
        Form1 form = LoadedForm();
        Form1 expected = form;
        QCOMPARE(Modulo1::CurrentUnit, std::string("cm"));

        form.Text1.Text = expected.Text1.Text = "205";
        form.Text2.Text = expected.Text2.Text = "65";
        form.Text3.Text = expected.Text3.Text = "15";
        form.Text7.Text = expected.Text7.Text = "195";
        form.Text8.Text = expected.Text8.Text = "65";
        form.Text9.Text = expected.Text9.Text = "15";
        userClick(form, "Command1");
        expected.Label4.Caption = " 64.75";
        expected.Label19.Caption = " 63.45";
        COMPARE_FORMS(form, expected);

        userClick(form, "Check1");
        userClick(form, "Check4");
        expected.Check1.Value = expected.Check4.Value = 1;
        expected.Check1.Caption = expected.Check4.Caption = "+";
        COMPARE_FORMS(form, expected);

        userClick(form, "Command3");
        expected.Label11.Caption = " 98"; // left of the "%" sign
        expected.Label10.Caption = " 102";
        expected.Label6.Caption = " 0.65";
        COMPARE_FORMS(form, expected);

        userClick(form, "Command7");
        expected.Label4.Caption = " 25.49";
        expected.Label19.Caption = " 24.98";
        expected.Label6.Caption = " 0.25";
        expected.Command7.Caption = "set metric";
        for (const auto m : UnitLabels)
            (expected.*m).Caption = "in";
        COMPARE_FORMS(form, expected);
        QCOMPARE(Modulo1::CurrentUnit, std::string("in"));

        // A new click computes in the unit the labels show.
        userClick(form, "Command1");
        COMPARE_FORMS(form, expected);
    }
};

QTEST_GUILESS_MAIN(TestTypicalUse)
#include "test_typical_use.moc"
