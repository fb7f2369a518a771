// SPDX-FileCopyrightText: 2026 tyrecalc developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Compiled, never run, by misspelt_control.cmake: one entry of each kind of
// table that names a control, in the tables' own types, naming CONTROL.
// Spelt as the form has it, it builds; misspelt, it must not.
#include "design/layout.h"
#include "events/events.h"

constexpr decltype(layout::FocusOrder)::value_type InAnOrder = &Form1::CONTROL;
constexpr decltype(layout::ReadingOrder)::value_type InTheReadingOrder = &Form1::CONTROL;
const layout::Control InTheLayout {&Form1::CONTROL, layout::Kind::Toggle, {}, layout::Arial8, layout::Align::Left, {}};
constexpr Binding InTheBindings {&Form1::CONTROL, Event::Click, nullptr};
