// SPDX-FileCopyrightText: 2026 tyrecalc developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The handlers that belong to the form itself: start-up, the toggles and the
// reset, and the setting of a toggle's value from code. The computing handlers
// are the commands'; which event runs which handler is the event binding's.
//
// A handler runs from start to end on the caller's thread. A RuntimeError that
// it throws ends it at the failing statement: what it wrote before stays, and
// the error goes on to the caller, which reports it.
#pragma once

#include "form/form1.h"

#include <cstdint>

void Form_Load(Form1& form);
void Check1_Click(Form1& form);
void Check2_Click(Form1& form);
void Check3_Click(Form1& form);
void Check4_Click(Form1& form);
void Check5_Click(Form1& form);
void Check6_Click(Form1& form);
void Command5_Click(Form1& form);

// Sets a toggle's value from code, which runs that toggle's Click handler
// before it returns, as a press does.
void setValue(Form1& form, CheckBox& toggle, std::int16_t value);
