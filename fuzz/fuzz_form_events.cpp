// SPDX-FileCopyrightText: 2026 tyrecalc developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Arbitrary bytes as a session on the form: typing into the fields, pressing
// toggles and clicking the buttons, after Form_Load. After every event the
// model must still hold together, and an event that failed must have left the
// model as its handler promises. Any violation aborts.
#include "commands/comparison.h"
#include "commands/diameter.h"
#include "events/events.h"
#include "form/form1.h"
#include "form/modulo1.h"
#include "form/number_rules.h"

#include <fuzzer/FuzzedDataProvider.h>

#include <array>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>

namespace {

[[noreturn]] void violated(const char* what, std::string_view detail = {})
{
    std::fprintf(stderr, "form invariant violated: %s [%.*s]\n", what, static_cast<int>(detail.size()), detail.data());
    std::abort();
}

void require(bool condition, const char* what, std::string_view detail = {})
{
    if (!condition)
        violated(what, detail);
}

// Single characters and whole tokens that people type, plus texts that reach
// the edges: the ends of the shown range, the inch limit of the unit switch,
// doubles that overflow, and very long numbers.
constexpr std::string_view Alphabet = "0123456789.-e +E\tR/x,";
const std::array<std::string, 22> Pieces {
    "205",
    "65",
    "15",
    "195",
    "750",
    "16",
    "31",
    "0.5",
    "200",
    "0.01",
    "327.67",
    "327.675",
    "-327.68",
    "129.01",
    "99999",
    "1e308",
    "1e309",
    "1e-400",
    " 64.75",
    std::string(400, '9'),
    "1" + std::string(320, '0'),
    "0." + std::string(330, '0') + "1",
};

constexpr std::array Buttons {&Form1::Command1, &Form1::Command3, &Form1::Command5, &Form1::Command7};

std::string typedText(FuzzedDataProvider& input)
{
    std::string text;
    const int parts = input.ConsumeIntegralInRange(0, 6);
    for (int i = 0; i < parts; ++i) {
        const std::size_t pick = input.ConsumeIntegralInRange<std::size_t>(0, Alphabet.size() + Pieces.size() - 1);
        if (pick < Alphabet.size())
            text += Alphabet[pick];
        else
            text += Pieces[pick - Alphabet.size()];
    }
    return text;
}

void checkInvariants(const Form1& form)
{
    for (const auto member : CheckBoxes) {
        const CheckBox& toggle = form.*member;
        require(toggle.Value == 0 || toggle.Value == 1, "toggle value is 0 or 1", toggle.Name);
        require(toggle.Caption == (toggle.Value == 1 ? "+" : "-"), "toggle caption follows its value", toggle.Name);
    }

    // A shown diameter is the text of one single, which reads back to that
    // single: what the comparison and the unit switch rely on.
    for (const Row& row : Rows) {
        const Label& label = form.*row.diameter;
        const std::string& text = label.Caption;
        if (text.empty())
            continue;
        require(text.front() == ' ' || text.front() == '-', "diameter text starts with its sign place", text);
        require(NumberText(static_cast<float>(ReadNumber(text))) == text, "diameter text reads back to itself", text);
    }

    // The switch converts everything before it writes anything, so the unit
    // labels agree with CurrentUnit after every event, not only after a switch
    // that ran to its end.
    for (const auto unit : UnitLabels)
        require((form.*unit).Caption == Modulo1::CurrentUnit, "unit labels show CurrentUnit", (form.*unit).Name);

    const int dashes = (form.Label10.Caption == "--") + (form.Label11.Caption == "--") + (form.Label6.Caption == "--");
    require(dashes == 0 || dashes == 3, "\"--\" in all three comparison fields or in none");
}

// The model with every diameter label emptied, to compare what else changed.
Form1 withoutDiameters(Form1 form)
{
    for (const Row& row : Rows)
        (form.*row.diameter).Caption.clear();
    return form;
}

// Rows do not read one another, so a row computed alone shows what it shows
// inside the whole command, or fails where it fails.
struct RowAlone {
    bool fails;
    std::string caption;
};

RowAlone computeAlone(const Form1& before, std::size_t index)
{
    Form1 form = before;
    for (std::size_t other = 0; other < Rows.size(); ++other) {
        if (other == index)
            continue;
        for (const auto input : Rows[other].inputs)
            (form.*input).Text.clear();
    }
    try {
        Command1_Click(form);
    } catch (const RuntimeError&) {
        return {true, (before.*Rows[index].diameter).Caption};
    }
    return {false, (form.*Rows[index].diameter).Caption};
}

// Command1 stopped at its first failing row: the rows above it show what they
// show when computed alone, that row and those below keep their text, and no
// other control changed.
void checkStoppedDiameters(const Form1& before, const Form1& after)
{
    require(withoutDiameters(before) == withoutDiameters(after), "a failing Command1 changes only diameter labels");
    bool failed = false;
    for (std::size_t index = 0; index < Rows.size(); ++index) {
        const std::string& shown = (after.*Rows[index].diameter).Caption;
        if (failed) {
            require(shown == (before.*Rows[index].diameter).Caption, "rows below the failing one are untouched", shown);
            continue;
        }
        const RowAlone alone = computeAlone(before, index);
        failed = alone.fails;
        require(shown == alone.caption, "a row above the failing one shows its own diameter", shown);
    }
    require(failed, "Command1 failed although no row fails on its own");
}

// A unit switch fails either while it converts the diameters, and then changes
// nothing, or in the comparison it ends with: then the switch itself is done
// and the comparison, which writes all or nothing, left its fields as they were.
void checkFailedSwitch(const Form1& before, const std::string& unitBefore, const Form1& after)
{
    if (after == before && Modulo1::CurrentUnit == unitBefore)
        return;
    require(Modulo1::CurrentUnit != unitBefore, "a failing switch changes nothing or switches the unit");

    Form1 comparedAgain = after;
    bool comparisonFails = false;
    try {
        CompareSelected(comparedAgain);
    } catch (const RuntimeError&) {
        comparisonFails = true;
    }
    require(comparisonFails, "a switch that switched failed in its comparison");
    require(comparedAgain == after, "a failing comparison writes nothing");

    Form1 switched = before;
    const bool toMetric = unitBefore == "in";
    for (const Row& row : Rows) {
        Label& label = switched.*row.diameter;
        const double shown = ReadNumber(label.Caption);
        if (shown != 0)
            label.Caption = NumberText(RoundHundredths(toMetric ? shown * 2.54 : shown / 2.54));
    }
    for (const auto unit : UnitLabels)
        (switched.*unit).Caption = Modulo1::CurrentUnit;
    switched.Command7.Caption = toMetric ? "set imperial" : "set metric";
    require(after == switched, "the switch before the failing comparison converted every shown diameter");
}

void checkError(const RuntimeError& error)
{
    require(error.number() == 6 && std::strcmp(error.what(), "Overflow") == 0, "the only error is 6, Overflow",
        error.what());
}

void click(Form1& form, CommandButton Form1::*button)
{
    const Form1 before = form;
    const std::string unitBefore = Modulo1::CurrentUnit;
    try {
        userClick(form, button);
        return;
    } catch (const RuntimeError& error) {
        checkError(error);
    }

    if (button == &Form1::Command1) {
        require(Modulo1::CurrentUnit == unitBefore, "Command1 leaves CurrentUnit");
        checkStoppedDiameters(before, form);
    } else if (button == &Form1::Command3) {
        require(
            form == before && Modulo1::CurrentUnit == unitBefore, "a failing comparison leaves the model as it was");
    } else if (button == &Form1::Command7) {
        checkFailedSwitch(before, unitBefore, form);
    } else {
        violated("only the computing commands can fail", (form.*button).Name);
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    FuzzedDataProvider input(data, size);
    Modulo1::CurrentUnit.clear();
    Form1 form;
    raiseEvent(form, TheForm {}, Event::Load);
    checkInvariants(form);

    while (input.remaining_bytes() > 0) {
        switch (input.ConsumeIntegralInRange(0, 2)) {
        case 0: {
            TextBox& field = form.*TextBoxes[input.ConsumeIntegralInRange<std::size_t>(0, TextBoxes.size() - 1)];
            field.Text = typedText(input);
            break;
        }
        case 1:
            userClick(form, CheckBoxes[input.ConsumeIntegralInRange<std::size_t>(0, 5)]);
            break;
        default:
            click(form, Buttons[input.ConsumeIntegralInRange<std::size_t>(0, Buttons.size() - 1)]);
            break;
        }
        checkInvariants(form);
    }
    return 0;
}
