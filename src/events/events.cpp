// SPDX-FileCopyrightText: 2026 tyrecalc developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "events/events.h"

void raiseEvent(Form1& form, const EventSource& source, Event event)
{
    if (const Handler handler = handlerOf(source, event))
        handler(form);
}

void userClick(Form1& form, AnyControl control)
{
    if (const auto* toggle = std::get_if<CheckBox Form1::*>(&control)) {
        CheckBox& pressed = form.**toggle;
        pressed.Value = pressed.Value == 1 ? 0 : 1;
    }
    // The same member, as the source of its event.
    std::visit([&form](auto member) { raiseEvent(form, member, Event::Click); }, control);
}
