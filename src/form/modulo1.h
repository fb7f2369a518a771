// SPDX-FileCopyrightText: 2026 tyrecalc developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The program-wide state that lives beside the window.
#pragma once

#include <string>

namespace Modulo1 {

// The unit of every displayed diameter, "cm" or "in". Empty until Form_Load;
// changed only by the unit switch.
inline std::string CurrentUnit;

} // namespace Modulo1
