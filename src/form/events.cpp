/*
 * Finds the handler for a control's name and event in one table and runs it, and defines the
 * form's own start-up, toggle and reset handlers. A press and a value set from code meet in the
 * same lookup: both store the toggle's Value first, then raise Click, whose handler derives the
 * caption from that Value. Start-up sets the shared CurrentUnit before copying it into unit
 * labels.
 */
#include "form/events.h"

#include "commands/comparison.h"
#include "commands/diameter.h"
#include "commands/unit_switch.h"
#include "form/modulo1.h"

namespace {

void ShowToggleState(CheckBox& toggle)
{
    // Replaces the whole caption with one character; a Value other than 1 shows as released.
    toggle.Caption.assign(1, toggle.Value == 1 ? '+' : '-');
}

} // namespace

void Form_Load(Form1& form)
{
    form.Command7.Caption = "set imperial";
    Modulo1::CurrentUnit = "cm";
    form.Label5.Caption = Modulo1::CurrentUnit;
    form.Label9.Caption = Modulo1::CurrentUnit;
    form.Label15.Caption = Modulo1::CurrentUnit;
}

void Check1_Click(Form1& form)
{
    ShowToggleState(form.Check1);
}

void Check2_Click(Form1& form)
{
    ShowToggleState(form.Check2);
}

void Check3_Click(Form1& form)
{
    ShowToggleState(form.Check3);
}

void Check4_Click(Form1& form)
{
    ShowToggleState(form.Check4);
}

void Check5_Click(Form1& form)
{
    ShowToggleState(form.Check5);
}

void Check6_Click(Form1& form)
{
    ShowToggleState(form.Check6);
}

// Toggles, the current unit and the comparison results keep what they hold.
void Command5_Click(Form1& form)
{
    for (const auto text : TextBoxes)
        (form.*text).Text.clear();
    for (const auto row : RowsByToggle)
        (form.*Rows[row].diameter).Caption.clear();
}

const std::array<Binding, 11> EventBindings {{
    {"Form1", Event::Load, &Form_Load},
    {"Check1", Event::Click, &Check1_Click},
    {"Check2", Event::Click, &Check2_Click},
    {"Check3", Event::Click, &Check3_Click},
    {"Check4", Event::Click, &Check4_Click},
    {"Check5", Event::Click, &Check5_Click},
    {"Check6", Event::Click, &Check6_Click},
    {"Command1", Event::Click, &Command1_Click},
    {"Command3", Event::Click, &Command3_Click},
    {"Command5", Event::Click, &Command5_Click},
    {"Command7", Event::Click, &Command7_Click},
}};

void Raise(Form1& form, std::string_view control, Event event)
{
    // The first match wins and ends the search; a name or event without a binding does nothing.
    for (const Binding& binding : EventBindings) {
        if (binding.control == control && binding.event == event) {
            binding.handler(form);
            return;
        }
    }
}

void UserClick(Form1& form, std::string_view control)
{
    if (CheckBox* toggle = form.checkBox(control)) {
        toggle->Value = toggle->Value == 1 ? 0 : 1;
    }
    Raise(form, control, Event::Click);
}

// The handler is looked up by toggle.Name and updates the form's own control of that name, so
// toggle must belong to form for its caption to follow.
void SetValue(Form1& form, CheckBox& toggle, std::int16_t value)
{
    toggle.Value = value;
    Raise(form, toggle.Name, Event::Click);
}
