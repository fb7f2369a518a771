// SPDX-FileCopyrightText: 2026 tyrecalc developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "form/handlers.h"

#include "form/modulo1.h"

#include <array>

namespace {

void showToggleState(CheckBox& toggle)
{
    toggle.Caption.assign(1, toggle.Value == 1 ? '+' : '-');
}

// Each toggle's own Click handler, in the order of CheckBoxes.
constexpr std::array ToggleClicks {
    &Check1_Click, &Check2_Click, &Check3_Click, &Check4_Click, &Check5_Click, &Check6_Click};
// setValue uses a position in CheckBoxes as an index here, so the lengths must agree; the matching
// order has to be kept by hand.
static_assert(ToggleClicks.size() == CheckBoxes.size());

} // namespace

void Form_Load(Form1& form)
{
    form.Command7.Caption = "set imperial";
    // Must come before the three labels below, which copy it.
    Modulo1::CurrentUnit = "cm";
    form.Label5.Caption = Modulo1::CurrentUnit;
    form.Label9.Caption = Modulo1::CurrentUnit;
    form.Label15.Caption = Modulo1::CurrentUnit;
}

void Check1_Click(Form1& form)
{
    showToggleState(form.Check1);
}

void Check2_Click(Form1& form)
{
    showToggleState(form.Check2);
}

void Check3_Click(Form1& form)
{
    showToggleState(form.Check3);
}

void Check4_Click(Form1& form)
{
    showToggleState(form.Check4);
}

void Check5_Click(Form1& form)
{
    showToggleState(form.Check5);
}

void Check6_Click(Form1& form)
{
    showToggleState(form.Check6);
}

void Command5_Click(Form1& form)
{
    for (const auto text : TextBoxes)
        (form.*text).Text.clear();
    // The entries are row indexes into Rows, not toggle numbers: the second one, 2, clears Label8.
    for (const auto row : RowsByToggle)
        (form.*Rows[row].diameter).Caption.clear();
}

void setValue(Form1& form, CheckBox& toggle, std::int16_t value)
{
    // Stored first because the handler reads Value to choose the caption. The handler runs even
    // when the value is unchanged.
    toggle.Value = value;
    for (std::size_t i = 0; i < CheckBoxes.size(); ++i) {
        // Compared by address, so only a toggle inside this form matches; for another one the
        // value is stored and no handler runs.
        if (&(form.*CheckBoxes[i]) == &toggle) {
            ToggleClicks[i](form);
            return;
        }
    }
}
