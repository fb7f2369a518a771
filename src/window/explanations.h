// SPDX-FileCopyrightText: 2026 tyrecalc developers
// SPDX-License-Identifier: GPL-3.0-or-later

// What the window's controls are for, in words: what each input field takes,
// with its unit and an example, what the toggles do, and what each comparison
// result means and why it shows "--" when it does. Each text is the control's
// tooltip and, word for word, the description a screen reader gives after the
// control's name.
//
// The texts add words only: they move, resize and recaption nothing, and a
// tooltip shows only while the pointer rests on its control. The comparison's
// texts follow the model (the toggles marked, the diameters shown, the lift's
// unit), so they are written again whenever the window shows the model.
#pragma once

#include "form/form1.h"

#include <string>

class QWidget;

namespace explanations {

// The words for a control as the form now stands; empty for a control that has
// nothing to explain (a caption, a separator, a push button that names itself).
std::string of(const Form1& form, TextBox Form1::*field);
std::string of(const Form1& form, CheckBox Form1::*toggle);
std::string of(const Form1& form, Label Form1::*label);

// Gives every control of the window, found among its children by name, its
// words as tooltip and accessible description. Only what changed is written.
void show(QWidget& window, const Form1& form);

} // namespace explanations
