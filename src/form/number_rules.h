// SPDX-FileCopyrightText: 2026 tyrecalc developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The rules by which every number enters and leaves the calculator's fields.
//
// A field holds text only. ReadNumber turns any text into a double, the commands
// compute in double precision, RoundToInteger and RoundHundredths bring a result
// to the 16-bit range of what can be shown, and NumberText writes it back. The
// diameter labels are the only store of a computed diameter, so these rules also
// decide what survives the trip from number to text and back: exactly the shown
// hundredths. Nothing here depends on the locale.
#pragma once

#include "form/runtime_error.h"

#include <cstdint>
#include <string>
#include <string_view>

// The number at the start of the text, skipping blanks, tabs and line feeds
// wherever they stand: [+|-] digits with at most one ".", then an optional
// exponent E|e [+|-] digits. The rest of the text is ignored; a text without a
// digit gives 0. "." is the decimal point whatever the locale. A magnitude beyond
// the double range throws Overflow; one too small for a double gives 0 or the
// nearest subnormal.
double ReadNumber(std::string_view text);

// The nearest integer, halves to even; throws Overflow outside -32768..32767
// (and for NaN or an infinity).
std::int16_t RoundToInteger(double x);

// The single nearest RoundToInteger(x * 100) / 100: x * 100 is rounded to a
// double first, the division is done in single precision.
float RoundHundredths(double x);

// Label text: "-" for a value below zero, otherwise one blank, then the digits.
// A single is written in plain decimal with at most seven significant digits,
// without trailing zeros or a bare decimal point.
std::string NumberText(std::int16_t value);
std::string NumberText(float value);
