// SPDX-FileCopyrightText: 2026 tyrecalc developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The tests name controls as the design does, "Check3"; the program's own
// tables name them by member. This finds the member for a name.
#pragma once

#include "form/form1.h"

#include <cstdlib>
#include <string_view>
#include <type_traits>

// The member of the control of that kind with that name, or nullptr.
template <typename Control> Control Form1::*findNamed(std::string_view name)
{
    static const Form1 form;
    Control Form1::*found = nullptr;
    Form1::forEachControl([name, &found](auto member) {
        if constexpr (std::is_same_v<decltype(member), Control Form1::*>) {
            if (found == nullptr && (form.*member).Name == name)
                found = member;
        }
    });
    return found;
}

// The same for a name the test takes from the design; one the model lacks is
// a mistyped test.
template <typename Control> Control Form1::*named(std::string_view name)
{
    Control Form1::*const member = findNamed<Control>(name);
    if (member == nullptr)
        std::abort();
    return member;
}
