// SPDX-FileCopyrightText: 2026 tyrecalc developers
// SPDX-License-Identifier: GPL-3.0-or-later

// "compute diam": every row whose typed values are all non-zero gets its overall
// diameter, rim plus two sidewall heights, in the unit that CurrentUnit names.
#pragma once

#include "form/form1.h"

// Rows are done top to bottom, each read, computed and written before the next.
// An Overflow ends the command at the failing row: rows above it keep what was
// just written, it and the rows below keep what they showed.
void Command1_Click(Form1& form);
