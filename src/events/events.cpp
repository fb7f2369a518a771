// SPDX-FileCopyrightText: 2026 tyrecalc developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "events/events.h"

void raiseEvent(Form1& form, std::string_view control, Event event)
{
    for (const Binding& binding : EventBindings) {
        if (binding.control == control && binding.event == event) {
            binding.handler(form);
            return;
        }
    }
}

void userClick(Form1& form, std::string_view control)
{
    if (CheckBox* toggle = form.checkBox(control)) {
        toggle->Value = toggle->Value == 1 ? 0 : 1;
    }
    raiseEvent(form, control, Event::Click);
}
