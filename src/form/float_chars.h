// SPDX-FileCopyrightText: 2026 tyrecalc developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Floating-point numbers to and from text, with the meaning, results and
// errors of std::from_chars and std::to_chars: the locale-free, exactly
// rounded conversions that the number rules are built on. They sit behind
// these names because not every C++ library has the floating-point overloads
// yet; each build compiles one implementation of this header (the standard
// library's where it has them).
#pragma once

#include <charconv>

namespace float_chars {

// std::from_chars with std::chars_format::general.
std::from_chars_result fromChars(const char* first, const char* last, double& value);
std::from_chars_result fromChars(const char* first, const char* last, float& value);

// std::to_chars: the shortest text that reads back as the same value.
std::to_chars_result toChars(char* first, char* last, double value);
std::to_chars_result toChars(char* first, char* last, float value);

// std::to_chars with std::chars_format::scientific and a precision.
std::to_chars_result toScientific(char* first, char* last, float value, int precision);

} // namespace float_chars
