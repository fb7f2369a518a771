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
#include <cstddef>
#include <variant>

enum class Event {
    Load, // of the form, once, before it is shown
    Click, // of a toggle or a push button
};

using Handler = void (*)(Form1&);

// The form itself, as the source of its own events.
struct TheForm {
    constexpr bool operator==(const TheForm&) const = default;
};

// Whose event it is: the form's, or one control's, named by its member.
using EventSource = std::variant<TheForm, TextBox Form1::*, Label Form1::*, CheckBox Form1::*, CommandButton Form1::*,
    Shape Form1::*>;

struct Binding {
    EventSource source;
    Event event;
    Handler handler;
};

// Every event that has a handler. No other event of any control runs anything.
inline constexpr std::array EventBindings {
    Binding {TheForm {}, Event::Load, &Form_Load},
    Binding {&Form1::Check1, Event::Click, &Check1_Click},
    Binding {&Form1::Check2, Event::Click, &Check2_Click},
    Binding {&Form1::Check3, Event::Click, &Check3_Click},
    Binding {&Form1::Check4, Event::Click, &Check4_Click},
    Binding {&Form1::Check5, Event::Click, &Check5_Click},
    Binding {&Form1::Check6, Event::Click, &Check6_Click},
    Binding {&Form1::Command1, Event::Click, &Command1_Click},
    Binding {&Form1::Command3, Event::Click, &Command3_Click},
    Binding {&Form1::Command5, Event::Click, &Command5_Click},
    Binding {&Form1::Command7, Event::Click, &Command7_Click},
};

// The handler of that event of that source, or nullptr where none is bound.
constexpr Handler handlerOf(const EventSource& source, Event event)
{
    for (const Binding& binding : EventBindings) {
        if (binding.source == source && binding.event == event)
            return binding.handler;
    }
    return nullptr;
}

// An event bound twice would run only its first handler.
constexpr bool eachEventBoundOnce()
{
    for (std::size_t i = 0; i < EventBindings.size(); ++i) {
        for (std::size_t j = i + 1; j < EventBindings.size(); ++j) {
            if (EventBindings[i].source == EventBindings[j].source && EventBindings[i].event == EventBindings[j].event)
                return false;
        }
    }
    return true;
}
static_assert(eachEventBoundOnce());

// Runs the handler bound to that event of that source, if there is one.
void raiseEvent(Form1& form, const EventSource& source, Event event);

// A press by the user: a toggle first flips its value, then its Click runs;
// any other control just raises its Click.
void userClick(Form1& form, AnyControl control);
