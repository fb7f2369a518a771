// Which event of which control runs which handler, and the handlers that belong
// to the form itself: start-up, the toggles and the reset. The computing
// handlers (Command1_Click, Command3_Click, Command7_Click) are the commands'.
//
// A handler runs from start to end on the caller's thread. A RuntimeError that
// it throws ends it at the failing statement: what it wrote before stays, and
// the error goes on to the caller, which reports it.
#pragma once

#include "form/form1.h"

#include <array>
#include <cstdint>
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

void Form_Load(Form1& form);
void Check1_Click(Form1& form);
void Check2_Click(Form1& form);
void Check3_Click(Form1& form);
void Check4_Click(Form1& form);
void Check5_Click(Form1& form);
void Check6_Click(Form1& form);
void Command5_Click(Form1& form);

// Every event that has a handler. No other event of any control runs anything.
extern const std::array<Binding, 11> EventBindings;

// Runs the handler bound to that event of that control, if there is one.
void Raise(Form1& form, std::string_view control, Event event);

// A press by the user: a toggle first flips its value, then its Click runs;
// any other control just raises its Click.
void UserClick(Form1& form, std::string_view control);

// Sets a toggle's value from code, which runs its Click handler before it
// returns, as a press does.
void SetValue(Form1& form, CheckBox& toggle, std::int16_t value);
