// SPDX-FileCopyrightText: 2026 tyrecalc developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Which event of which control runs which handler. The one place that knows
// both the form's own handlers and the commands'.
#pragma once

#include "commands/comparison.h"
#include "commands/diameter.h"
#include "commands/unit_switch.h"
#include "form/form1.h"
#include "form/handlers.h"

#include <array>
#include <string_view>

enum class Event {
    Load, // of the form, once, before it is shown
    Click, // of a toggle or a push button
};

using Handler = void (*)(Form1&);

struct Binding {
    std::string_view control; // "Form1" for the form itself
    Event event;
    Handler handler;
};

// Every event that has a handler. No other event of any control runs anything.
inline constexpr std::array EventBindings {
    Binding {"Form1", Event::Load, &Form_Load},
    Binding {"Check1", Event::Click, &Check1_Click},
    Binding {"Check2", Event::Click, &Check2_Click},
    Binding {"Check3", Event::Click, &Check3_Click},
    Binding {"Check4", Event::Click, &Check4_Click},
    Binding {"Check5", Event::Click, &Check5_Click},
    Binding {"Check6", Event::Click, &Check6_Click},
    Binding {"Command1", Event::Click, &Command1_Click},
    Binding {"Command3", Event::Click, &Command3_Click},
    Binding {"Command5", Event::Click, &Command5_Click},
    Binding {"Command7", Event::Click, &Command7_Click},
};

// Runs the handler bound to that event of that control, if there is one.
void raiseEvent(Form1& form, std::string_view control, Event event);

// A press by the user: a toggle first flips its value, then its Click runs;
// any other control just raises its Click.
void userClick(Form1& form, std::string_view control);
