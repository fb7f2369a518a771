// SPDX-FileCopyrightText: 2026 tyrecalc developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The standard library's conversions, where it has them.

#include "form/float_chars.h"

namespace float_chars {

std::from_chars_result fromChars(const char* first, const char* last, double& value)
{
    return std::from_chars(first, last, value);
}

// Parsing straight to float rounds once; going through double could round twice.
std::from_chars_result fromChars(const char* first, const char* last, float& value)
{
    return std::from_chars(first, last, value);
}

// No terminating null is written; the text ends at the returned pointer.
std::to_chars_result toChars(char* first, char* last, double value)
{
    return std::to_chars(first, last, value);
}

std::to_chars_result toChars(char* first, char* last, float value)
{
    return std::to_chars(first, last, value);
}

// The precision counts digits after the point, so 6 gives seven significant digits.
std::to_chars_result toScientific(char* first, char* last, float value, int precision)
{
    return std::to_chars(first, last, value, std::chars_format::scientific, precision);
}

} // namespace float_chars
