// SPDX-FileCopyrightText: 2026 tyrecalc developers
// SPDX-License-Identifier: GPL-3.0-or-later

// What the window's controls are for, in words: what each input field takes,
// with its unit and an example, what the toggles do, and what each comparison
// result means and why it shows "--" when it does; and the words of the report
// of an error that ended a handler. Every front end shows the same words: a
// field's are its tooltip and, word for word, the description a screen reader
// gives after the control's name.
//
// The fields' and toggles' words never change; the results' follow the model
// (which tyres are marked, whether their diameters are shown, "--", the lift's
// unit). The words come in lines of a tooltip's width.
#pragma once

#include "form/form1.h"

#include <array>
#include <string>
#include <string_view>

namespace words {

// The words of an input field or a toggle; empty for every other control.
std::string fixedWords(AnyControl control);

// The three results of the comparison, in the order of their words below.
inline constexpr std::array<Label Form1::*, 3> Results {&Form1::Label11, &Form1::Label10, &Form1::Label6};

// What the results' words depend on, row by row from the top.
struct Standing {
    std::array<bool, 6> marked {};
    std::array<bool, 6> withoutDiameter {};
    std::array<bool, 3> dashes {};
    std::string liftUnit;

    bool operator==(const Standing&) const = default;
};
Standing standingOf(const Form1& form);

// The words of each of the Results for the model that stands so.
std::array<std::string, 3> resultWords(const Standing& standing);

// The report of an error that ended a handler: its title, and its text with the
// error's number and message.
inline constexpr std::string_view ReportTitle = "tyrecalc";
std::string reportText(int number, std::string_view message);

} // namespace words
