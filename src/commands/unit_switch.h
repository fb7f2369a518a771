// SPDX-FileCopyrightText: 2026 tyrecalc developers
// SPDX-License-Identifier: GPL-3.0-or-later

// "set imperial" / "set metric": converts every shown diameter between
// centimetres and inches in place, relabels the units and redoes the comparison.
#pragma once

#include "form/form1.h"

// Converts the shown, rounded text, never a more precise value. All six new
// texts are computed before anything is written: when one would overflow (an
// inch value above 129.00 in centimetres), the command throws Overflow and the
// window stays exactly as it was, rather than mixing units under one label.
void Command7_Click(Form1& form);
