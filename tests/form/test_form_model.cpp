// SPDX-FileCopyrightText: 2026 tyrecalc developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "model_support.h"

#include "commands/comparison.h"
#include "commands/diameter.h"
#include "commands/unit_switch.h"

#include <QStringList>
#include <QTest>

#include <cstdlib>
#include <functional>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace {

// A failed check in here returns from this helper only. The calling test then runs on, so one
// wrong start value can be followed by further failures from the caller.
void verifyStartState(Form1& form)
{
    // The members are pointers to members, applied with form.*member, so the same tables serve
    // whichever Form1 is passed in. The control's name becomes the failure message, which tells
    // the twelve fields apart.
    for (const auto member : TextBoxes)
        QVERIFY2((form.*member).Text.empty(), (form.*member).Name.data());
    for (const Row& row : Rows)
        QVERIFY2((form.*row.diameter).Caption.empty(), (form.*row.diameter).Name.data());
    QCOMPARE(form.Label10.Caption, std::string());
    QCOMPARE(form.Label11.Caption, std::string());
    QCOMPARE(form.Label6.Caption, std::string());
    for (const auto member : UnitLabels)
        QCOMPARE((form.*member).Caption, std::string("cm"));
    for (const auto member : CheckBoxes) {
        QCOMPARE(int((form.*member).Value), 0);
        QCOMPARE((form.*member).Caption, std::string("-"));
    }
    QCOMPARE(form.Command7.Caption, std::string("set imperial"));
}

// Every event that has a handler, and what shows on the window of BusyForm
// once that handler has run.
struct BoundEvent {
    // Holds the name as the form spells it. sourceNamed() and isBound() both look it up by
    // content, and a name the form does not have ends in std::abort().
    const char* control;
    Event event;
    // Besides the form it is given, this may read Modulo1::CurrentUnit, which is a global and no
    // part of Form1. It therefore has to be called before anything resets that text.
    std::function<bool(Form1&)> ran;
};

// The lambda keeps the bare pointer and looks the control up on each call, so the text must
// outlive it. The string literals in BoundEvents do.
std::function<bool(Form1&)> captionPlus(const char* toggle)
{
    return [toggle](Form1& f) { return (f.*named<CheckBox>(toggle)).Caption == "+"; };
}

// Two tests share this table: boundEventsRunTheirHandlers() runs each entry, and
// unboundEventsDoNothing() expects silence from every pair that is not in it. A new handler thus
// needs an entry here or the second test fails. The numbers follow from busyForm(): Text6 "31"
// gives Label13 " 31", and the diameters 1 and 2 give Label10 " 50", the first as a percentage of
// the second.
const std::vector<BoundEvent> BoundEvents {
    {"Form1", Event::Load,
        [](Form1& f) { return Modulo1::CurrentUnit == "cm" && f.Command7.Caption == "set imperial"; }},
    {"Check1", Event::Click, captionPlus("Check1")},
    {"Check2", Event::Click, captionPlus("Check2")},
    {"Check3", Event::Click, captionPlus("Check3")},
    {"Check4", Event::Click, captionPlus("Check4")},
    {"Check5", Event::Click, captionPlus("Check5")},
    {"Check6", Event::Click, captionPlus("Check6")},
    {"Command1", Event::Click, [](Form1& f) { return f.Label13.Caption == " 31"; }},
    {"Command3", Event::Click, [](Form1& f) { return f.Label10.Caption == " 50"; }},
    {"Command5", Event::Click, [](Form1& f) { return f.Text1.Text.empty(); }},
    {"Command7", Event::Click, [](Form1& f) { return f.Command7.Caption == "set imperial"; }},
};

bool isBound(std::string_view control, Event event)
{
    for (const BoundEvent& b : BoundEvents) {
        // One side is a std::string_view, so == compares the characters and not the addresses.
        if (b.control == control && b.event == event)
            return true;
    }
    return false;
}

// Whatever can raise an event: the form, then every control, each with its
// name.
struct Source {
    // An owned copy of the text, so a Source does not depend on the temporary form in
    // everySource() that the name was read from.
    std::string name;
    // What raiseEvent() takes. For a control it is the same pointer to member as the one in
    // control, which is what userClick() takes; neither is tied to one particular Form1.
    EventSource source;
    std::optional<AnyControl> control; // none for the form
};

// The form comes first, then the controls in the order of Form1::forEachControl(). A control added
// there is covered by the event tests without a change here.
std::vector<Source> everySource()
{
    const Form1 form;
    std::vector<Source> sources {{"Form1", TheForm {}, std::nullopt}};
    Form1::forEachControl([&](auto member) { sources.push_back({std::string((form.*member).Name), member, member}); });
    return sources;
}

Source sourceNamed(std::string_view name)
{
    // The list is a temporary that lives until the loop ends, which is why the match is returned
    // by value and not by reference.
    for (const Source& source : everySource()) {
        if (source.name == name)
            return source;
    }
    // QFAIL would not compile here: it returns without a value, and this function must return a
    // Source.
    std::abort(); // a mistyped test
}

// A window in which every handler would change something: sizes typed, every
// toggle pressed but its caption not yet updated, inches on screen while the
// unit text is empty as before start-up.
Form1 busyForm()
{
    // Loading has to come first. It writes the unit text, the unit labels and the button caption,
    // and would undo the settings below.
    Form1 form = loadedForm();
    typicalUse::typeSizes(form);
    // The input of row 5, whose diameter label is Label13.
    form.Text6.Text = "31";
    // The diameter labels of rows 1 and 3, with the leading blank that a number without a minus
    // sign has in its label text. The rows belong to Check1 and Check2.
    form.Label4.Caption = " 1";
    form.Label8.Caption = " 2";
    for (const auto m : CheckBoxes)
        (form.*m).Value = 1;
    form.Command7.Caption = "set metric";
    // The unit text is global, so this also changes it for the caller. A test that needs another
    // unit must set it after calling busyForm().
    Modulo1::CurrentUnit.clear();
    return form;
}

} // namespace

// Many of these tests follow one pattern: prepare a form, copy it to expected, make by hand the
// changes the event should cause, raise the event on the original and compare the two forms.
// Naming the expected changes this way also catches a handler that writes to a field it should
// leave alone. Modulo1::CurrentUnit lies outside the form, so a copy does not preserve it and it
// is checked on its own.
class TestFormModel : public QObject {
    Q_OBJECT
private slots:
    // Qt Test calls this before each test function and each data row. Without it, the unit left by
    // one test would be the starting unit of the next.
    void init() { Modulo1::CurrentUnit.clear(); }

    // The form is only constructed, with no Load event, so the values checked are those the design
    // gives and not those Form_Load writes.
    void designedContents()
    {
        Form1 form;
        verifyStartState(form);
    }

    void startUp()
    {
        Form1 form = loadedForm();
        verifyStartState(form);
        QCOMPARE(Modulo1::CurrentUnit, std::string("cm"));
        // A form that was never loaded must equal the loaded one: on a fresh window Form_Load only
        // writes values that are already there. The unit text is the one visible effect of
        // loading.
        Form1 designed;
        COMPARE_FORMS(form, designed);
    }

    // Form_Load writes the button caption, the unit text and three of the unit
    // labels; the other four keep what the design gave them.
    void formLoadWritesOnlyItsFields()
    {
        // Every field that Form_Load writes starts with a wrong value, since on a fresh form its
        // writes could not be told from no writes at all.
        Modulo1::CurrentUnit = "in";
        Form1 form;
        form.Command7.Caption = "set metric";
        for (const auto m : UnitLabels)
            (form.*m).Caption = "xx";
        // Copied before the event, so the four unit labels that are not listed below stay at "xx"
        // in expected. A handler that set all seven would fail.
        Form1 expected = form;
        expected.Command7.Caption = "set imperial";
        expected.Label5.Caption = "cm";
        expected.Label9.Caption = "cm";
        expected.Label15.Caption = "cm";

        raiseEvent(form, TheForm {}, Event::Load);

        QCOMPARE(Modulo1::CurrentUnit, std::string("cm"));
        COMPARE_FORMS(form, expected);
    }

    // Every control of the window, by kind and in the order of its number:
    // the design's list, typed in here.
    void everyControlHasItsName()
    {
        // The numbering has gaps, such as no Label14 and no Command2, so the names are listed and
        // not generated by counting.
        const std::vector<std::string> textBoxes {"Text1", "Text2", "Text3", "Text4", "Text5", "Text6", "Text7",
            "Text8", "Text9", "Text10", "Text11", "Text12"};
        const std::vector<std::string> labels {"Label1", "Label2", "Label3", "Label4", "Label5", "Label6", "Label7",
            "Label8", "Label9", "Label10", "Label11", "Label12", "Label13", "Label15", "Label17", "Label19", "Label20",
            "Label21", "Label23", "Label24", "Label25", "Label26", "Label27", "Label28", "Label29", "Label30",
            "Label31", "Label32", "Label34"};
        const std::vector<std::string> checkBoxes {"Check1", "Check2", "Check3", "Check4", "Check5", "Check6"};
        const std::vector<std::string> commandButtons {"Command1", "Command3", "Command5", "Command7"};
        const std::vector<std::string> shapes {"Shape1", "Shape2", "Shape3", "Shape4", "Shape5", "Shape6", "Shape7"};

        Form1 form;
        // Generic because each table holds pointers to members of a different control type. The
        // order of the table is kept, so the comparisons below check order as well as content.
        const auto namesOf = [&form](const auto& members) {
            std::vector<std::string> names;
            for (const auto member : members)
                names.emplace_back((form.*member).Name);
            return names;
        };
        QCOMPARE(namesOf(TextBoxes), textBoxes);
        QCOMPARE(namesOf(Labels), labels);
        QCOMPARE(namesOf(CheckBoxes), checkBoxes);
        QCOMPARE(namesOf(CommandButtons), commandButtons);
        QCOMPARE(namesOf(Shapes), shapes);

        // Each control at its own place in the form, and named as its
        // member is: the member's name turned into a string here, held to the
        // model's.
        std::set<const void*> seen;
        // Addresses are stored as const void* so that controls of different types fit in one set;
        // insert() reports false for one that was visited before. QVERIFY leaves only the lambda
        // here: the failure is recorded, but the walk goes on.
        Form1::forEachControl([&](auto member) { QVERIFY(seen.insert(&(form.*member)).second); });
        // 12 text boxes, 29 labels, 6 check boxes, 4 buttons and 7 shapes make 58. Together with
        // the check for duplicates this shows that forEachControl() skips none of them.
        QCOMPARE(
            seen.size(), textBoxes.size() + labels.size() + checkBoxes.size() + commandButtons.size() + shapes.size());
// clang-format off
#define NAMED(member) std::pair<std::string, std::string>(form.member.Name, #member)
        // The macro needs the member spelled out in the source, so this list cannot be built from
        // the tables. The size check after it catches a control that was left out.
        const std::vector<std::pair<std::string, std::string>> spelt {
            NAMED(Text1), NAMED(Text2), NAMED(Text3), NAMED(Text4), NAMED(Text5), NAMED(Text6),
            NAMED(Text7), NAMED(Text8), NAMED(Text9), NAMED(Text10), NAMED(Text11), NAMED(Text12),
            NAMED(Label1), NAMED(Label2), NAMED(Label3), NAMED(Label4), NAMED(Label5), NAMED(Label6),
            NAMED(Label7), NAMED(Label8), NAMED(Label9), NAMED(Label10), NAMED(Label11), NAMED(Label12),
            NAMED(Label13), NAMED(Label15), NAMED(Label17), NAMED(Label19), NAMED(Label20), NAMED(Label21),
            NAMED(Label23), NAMED(Label24), NAMED(Label25), NAMED(Label26), NAMED(Label27), NAMED(Label28),
            NAMED(Label29), NAMED(Label30), NAMED(Label31), NAMED(Label32), NAMED(Label34), NAMED(Check1),
            NAMED(Check2), NAMED(Check3), NAMED(Check4), NAMED(Check5), NAMED(Check6), NAMED(Command1),
            NAMED(Command3), NAMED(Command5), NAMED(Command7), NAMED(Shape1), NAMED(Shape2), NAMED(Shape3),
            NAMED(Shape4), NAMED(Shape5), NAMED(Shape6), NAMED(Shape7),
        };
#undef NAMED
        // clang-format on
        QCOMPARE(spelt.size(), seen.size());
        for (const auto& [name, member] : spelt)
            QCOMPARE(name, member);
    }

    // Control numbers do not follow the rows; this is the one place that says
    // which control belongs to which row.
    void rowTable_data()
    {
        QTest::addColumn<int>("row");
        QTest::addColumn<QStringList>("inputs");
        QTest::addColumn<QString>("diameter");
        QTest::addColumn<QString>("unit");
        QTest::addColumn<QString>("toggle");
        QTest::addColumn<int>("weight");
        // The values must be streamed in the order of the columns and with exactly their types,
        // hence the conversions to QString in this one place.
        const auto add = [](const char* name, int row, const QStringList& inputs, const char* diameter,
                             const char* unit, const char* toggle, int weight) {
            QTest::newRow(name) << row << inputs << QString(diameter) << QString(unit) << QString(toggle) << weight;
        };
        // The weight follows the number of the toggle, not of the row: Check1 has 1, Check2 has
        // 10, and so on up to Check6 with 100000. Row 2 belongs to Check4 and therefore weighs
        // 1000.
        add("row 1, metric", 0, {"Text1", "Text2", "Text3"}, "Label4", "Label5", "Check1", 1);
        add("row 2, metric", 1, {"Text7", "Text8", "Text9"}, "Label19", "Label20", "Check4", 1000);
        add("row 3, section", 2, {"Text4", "Text5"}, "Label8", "Label9", "Check2", 10);
        add("row 4, section", 3, {"Text10", "Text11"}, "Label23", "Label24", "Check5", 10000);
        add("row 5, diameter", 4, {"Text6"}, "Label13", "Label15", "Check3", 100);
        add("row 6, diameter", 5, {"Text12"}, "Label26", "Label27", "Check6", 100000);
    }
    void rowTable()
    {
        QFETCH(int, row);
        QFETCH(QStringList, inputs);
        QFETCH(QString, diameter);
        QFETCH(QString, unit);
        QFETCH(QString, toggle);
        QFETCH(int, weight);
        Form1 form;
        const Row& r = Rows[std::size_t(row)];
        // Must precede the loop: rows have one to three inputs, and a mismatch ends the test here
        // before an index can run past the end of r.inputs.
        QCOMPARE(r.inputs.size(), std::size_t(inputs.size()));
        for (qsizetype i = 0; i < inputs.size(); ++i)
            QCOMPARE(QString::fromUtf8((form.*r.inputs[std::size_t(i)]).Name.data()), inputs[i]);
        QCOMPARE(QString::fromUtf8((form.*r.diameter).Name.data()), diameter);
        QCOMPARE(QString::fromUtf8((form.*r.unit).Name.data()), unit);
        QCOMPARE(QString::fromUtf8((form.*r.toggle).Name.data()), toggle);
        QCOMPARE(int(r.weight), weight);
        // The way back from toggle to row. For "Check4", mid(5) is "4", so entry 3 of RowsByToggle
        // must be 1, the index of row 2.
        QCOMPARE(RowsByToggle[std::size_t(toggle.mid(5).toInt() - 1)], std::size_t(row));
    }

    void togglePress_data()
    {
        QTest::addColumn<QString>("toggle");
        for (const char* name : {"Check1", "Check2", "Check3", "Check4", "Check5", "Check6"})
            QTest::newRow(name) << name;
    }
    // The second press starts from the result of the first, and expected is carried along with it.
    // This shows that a toggle returns to its start state with nothing left behind.
    void togglePress()
    {
        QFETCH(QString, toggle);
        const auto pressed = named<CheckBox>(toggle.toStdString());
        Form1 form = loadedForm();
        Form1 expected = form;

        userClick(form, pressed);
        (expected.*pressed).Value = 1;
        (expected.*pressed).Caption = "+";
        COMPARE_FORMS(form, expected);

        userClick(form, pressed);
        (expected.*pressed).Value = 0;
        (expected.*pressed).Caption = "-";
        COMPARE_FORMS(form, expected);
    }

    // The values are checked only after the last press, so a press that released an earlier
    // toggle, as radio buttons do, would be noticed.
    void anyNumberOfTogglesMayBePressed()
    {
        Form1 form = loadedForm();
        for (const auto m : CheckBoxes)
            userClick(form, m);
        for (const auto m : CheckBoxes) {
            QCOMPARE(int((form.*m).Value), 1);
            QCOMPARE((form.*m).Caption, std::string("+"));
        }
    }

    // Each Click handler reads and writes its own toggle and no other, whether
    // its event is raised or the toggle's value is set from code. Every other
    // toggle is pressed with a stale caption that a wrong handler would correct.
    void toggleClickMindsItsOwnToggle_data()
    {
        QTest::addColumn<QString>("toggle");
        QTest::addColumn<bool>("fromCode");
        for (const char* name : {"Check1", "Check2", "Check3", "Check4", "Check5", "Check6"}) {
            QTest::addRow("%s, click raised", name) << name << false;
            QTest::addRow("%s, value set from code", name) << name << true;
        }
    }
    void toggleClickMindsItsOwnToggle()
    {
        QFETCH(QString, toggle);
        QFETCH(bool, fromCode);
        const auto own = named<CheckBox>(toggle.toStdString());
        Form1 form = loadedForm();
        // Writing the field directly runs no handler, which leaves all six toggles at value 1 with
        // the caption "-".
        for (const auto m : CheckBoxes)
            (form.*m).Value = 1;
        Form1 expected = form;
        (expected.*own).Caption = "+";

        // The value is 1 already, yet the caption must still change: setting a value from code
        // runs the handler even when the value stays the same.
        if (fromCode)
            setValue(form, form.*own, 1);
        else
            raiseEvent(form, own, Event::Click);
        COMPARE_FORMS(form, expected);

        // A raised Click leaves the value as it is, so only the route from code can go on to the
        // released state.
        if (fromCode) {
            setValue(form, form.*own, 0);
            (expected.*own).Value = 0;
            (expected.*own).Caption = "-";
            COMPARE_FORMS(form, expected);
        }
    }

    // The reset empties every input field and every diameter label, and
    // touches nothing else.
    void resetEmptiesInputsAndDiametersOnly()
    {
        Form1 form = loadedForm();
        Modulo1::CurrentUnit = "in";
        // Each field gets a text of its own, made from its name, so that both a field wrongly
        // emptied and one wrongly overwritten show up in the comparison.
        for (const auto m : TextBoxes)
            (form.*m).Text = std::string("typed ") + std::string((form.*m).Name);
        for (const auto m : Labels)
            (form.*m).Caption = std::string("shown ") + std::string((form.*m).Name);
        userClick(form, &Form1::Check2);
        userClick(form, &Form1::Check6);
        // Together with the unit "in" this is a window in inches. A reset that went back to the
        // start state would change the caption or the unit and fail.
        form.Command7.Caption = "set metric";
        Form1 expected = form;
        for (const auto m : TextBoxes)
            (expected.*m).Text.clear();
        for (const Row& row : Rows)
            (expected.*row.diameter).Caption.clear();

        userClick(form, &Form1::Command5);
        COMPARE_FORMS(form, expected);
        QCOMPARE(Modulo1::CurrentUnit, std::string("in"));
    }

    void resetKeepsTogglesAndComparison()
    {
        Form1 form = comparedForm();
        // Makes sure that there is a comparison to keep. With empty result labels the test would
        // pass without showing anything.
        QCOMPARE(form.Label11.Caption, std::string(" 98"));
        Form1 expected = form;
        for (const auto m : TextBoxes)
            (expected.*m).Text.clear();
        // Only rows 1 and 2 have a diameter in this form; the labels of the other rows are empty
        // already and need no change in expected.
        expected.Label4.Caption.clear();
        expected.Label19.Caption.clear();

        userClick(form, &Form1::Command5);
        COMPARE_FORMS(form, expected);
        QCOMPARE(form.Check1.Caption, std::string("+"));
        QCOMPARE(form.Check4.Caption, std::string("+"));
        QCOMPARE(form.Label10.Caption, std::string(" 102"));
        QCOMPARE(form.Label6.Caption, std::string(" 0.65"));

        // Both marked diameters now read as 0: comparing changes nothing.
        userClick(form, &Form1::Command3);
        COMPARE_FORMS(form, expected);
    }

    // The switch sets all seven unit labels, whereas Form_Load writes three. Checking each of them
    // shows that the reset does not bring back a part of the metric window.
    void resetAfterSwitchToInchesKeepsTheUnit()
    {
        Form1 form = comparedForm();
        userClick(form, &Form1::Command7);
        QCOMPARE(Modulo1::CurrentUnit, std::string("in"));

        userClick(form, &Form1::Command5);
        QCOMPARE(Modulo1::CurrentUnit, std::string("in"));
        for (const auto m : UnitLabels)
            QCOMPARE((form.*m).Caption, std::string("in"));
        QCOMPARE(form.Command7.Caption, std::string("set metric"));
        QCOMPARE(form.Label4.Caption, std::string());
        QCOMPARE(form.Text1.Text, std::string());
    }

    void resetOfAnEmptyWindowChangesNothing()
    {
        Form1 form = loadedForm();
        Form1 expected = form;
        userClick(form, &Form1::Command5);
        COMPARE_FORMS(form, expected);
        QCOMPARE(Modulo1::CurrentUnit, std::string("cm"));
    }

    // Every bound event runs its handler, whether raised directly or, for a
    // button, by a press.
    void boundEventsRunTheirHandlers()
    {
        for (const BoundEvent& c : BoundEvents) {
            // A Load event cannot be caused by a press, so the form's entry runs once and each
            // Click entry runs twice.
            for (const bool byPress : {false, true}) {
                if (byPress && c.event != Event::Click)
                    continue;
                const Source source = sourceNamed(c.control);
                Form1 form = busyForm();
                // Has to follow busyForm(), which clears the unit. For the form it stays empty, so
                // that the "cm" written by Form_Load is seen; the other handlers get "in", which
                // matches the caption "set metric".
                Modulo1::CurrentUnit = c.control == std::string_view("Form1") ? "" : "in";
                // A press flips the value before the handler reads it, a raised event does not.
                // Starting from 0 or 1 accordingly, both routes end with value 1 and the caption
                // "+".
                if (std::string_view(c.control).starts_with("Check"))
                    (form.*named<CheckBox>(c.control)).Value = byPress ? 0 : 1;
                // A comparison takes two marked rows, but busyForm() presses all six toggles.
                // Check1 and Check2 select the diameters 1 and 2, from which the expected " 50"
                // comes.
                if (c.control == std::string_view("Command3")) {
                    for (const auto m : CheckBoxes)
                        (form.*m).Value = 0;
                    form.Check1.Value = 1;
                    form.Check2.Value = 1;
                }
                // Only the form has no control, and its single entry is a Load event that was
                // skipped above, so value() does not throw here.
                if (byPress)
                    userClick(form, source.control.value());
                else
                    raiseEvent(form, source.source, c.event);
                QVERIFY2(c.ran(form), c.control);
            }
        }
    }

    // No other event of any control runs anything, and a press of a control
    // without a Click handler does nothing either. (A control the form does
    // not have, Command2 or Label14, cannot be named at all: it does not
    // build.)
    void unboundEventsDoNothing()
    {
        int unbound = 0;
        for (const Source& s : everySource()) {
            for (const Event event : {Event::Load, Event::Click}) {
                if (isBound(s.name, event))
                    continue;
                ++unbound;
                // A fresh busy form for each pair: a handler run by mistake has something to
                // change, and the unit is empty again for the check below.
                Form1 form = busyForm();
                Form1 expected = form;
                raiseEvent(form, s.source, event);
                COMPARE_FORMS(form, expected);
                QVERIFY2(Modulo1::CurrentUnit.empty(), s.name.c_str());
                // The form cannot be pressed, and a press changes the value of a toggle itself, so
                // both are left out.
                if (event == Event::Click && s.control.has_value() && !s.name.starts_with("Check")) {
                    userClick(form, *s.control);
                    COMPARE_FORMS(form, expected);
                }
            }
        }
        // Guards against a loop that tests nothing. The form and 58 controls with two events each
        // make 118 pairs; less the 11 bound ones, 107 remain.
        QVERIFY(unbound > 50);
    }
};

// Runs on a QCoreApplication, so the tests need no display. The moc file is included below because
// the Q_OBJECT class is defined in this source file.
QTEST_GUILESS_MAIN(TestFormModel)
#include "test_form_model.moc"
