// SPDX-FileCopyrightText: 2026 tyrecalc developers
// SPDX-License-Identifier: GPL-3.0-or-later

// "compare": the two marked tyres as whole percentages of each other, and the
// axle lift, half their difference, in the unit of the shown diameters.
#pragma once

#include "form/form1.h"

// Works only from what the window shows: the toggles and the diameter labels.
// Exactly two marked toggles are a pair; P is the diameter of the one with the
// smaller weight, Q of the other. Any other marking releases every toggle and
// shows "--" in all three result fields. A pair with a diameter that reads as 0
// changes nothing. The three results are all computed before any is written, so
// an Overflow leaves the previous comparison whole.
void CompareSelected(Form1& form);

void Command3_Click(Form1& form);
