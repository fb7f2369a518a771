// SPDX-FileCopyrightText: 2026 tyrecalc developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "form/runtime_error.h"

// The message goes to the base class, to be read through what(); only the number is kept here.
RuntimeError::RuntimeError(int number, const std::string& message)
    : std::runtime_error(message)
    , m_number(number)
{
}

RuntimeError RuntimeError::Overflow()
{
    return RuntimeError(6, "Overflow");
}
