// SPDX-FileCopyrightText: 2026 tyrecalc developers
// SPDX-License-Identifier: GPL-3.0-or-later

// ReadNumber on arbitrary bytes, against a plain reference: strip the skipped
// characters, cut the longest prefix of the number grammar and let the C
// library's strtod convert it in the "C" locale. Any disagreement aborts.
#include "form/number_rules.h"

#include <cerrno>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <locale.h>
#include <string>
#include <string_view>

namespace {

locale_t cLocale()
{
    static const locale_t locale = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(0));
    return locale;
}

bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}

std::string withoutSkipped(std::string_view text)
{
    std::string kept;
    for (const char c : text) {
        if (c != ' ' && c != '\t' && c != '\n')
            kept += c;
    }
    return kept;
}

// [+|-] digits with at most one ".", at least one digit, then E|e [+|-] digits
// only when a digit follows. Empty when there is no digit before the exponent.
std::string numberPrefix(const std::string& s)
{
    std::size_t i = 0;
    if (i < s.size() && (s[i] == '+' || s[i] == '-'))
        ++i;
    bool point = false;
    bool digit = false;
    for (; i < s.size(); ++i) {
        if (isDigit(s[i]))
            digit = true;
        else if (s[i] == '.' && !point)
            point = true;
        else
            break;
    }
    if (!digit)
        return {};
    std::size_t end = i;
    if (i < s.size() && (s[i] == 'e' || s[i] == 'E')) {
        std::size_t j = i + 1;
        if (j < s.size() && (s[j] == '+' || s[j] == '-'))
            ++j;
        std::size_t k = j;
        while (k < s.size() && isDigit(s[k]))
            ++k;
        if (k > j)
            end = k;
    }
    return s.substr(0, end);
}

enum class Outcome { Value, Overflow, Underflow };

struct Expected {
    Outcome outcome;
    double value;
};

Expected reference(std::string_view text)
{
    const std::string number = numberPrefix(withoutSkipped(text));
    if (number.empty())
        return {Outcome::Value, 0.0};
    char* end = nullptr;
    errno = 0;
    const double value = strtod_l(number.c_str(), &end, cLocale());
    const int error = errno;
    if (end != number.c_str() + number.size()) {
        std::fprintf(stderr, "reference: strtod stopped early in \"%s\"\n", number.c_str());
        std::abort();
    }
    if (error == ERANGE)
        return {std::isinf(value) ? Outcome::Overflow : Outcome::Underflow, value};
    return {Outcome::Value, value};
}

bool sameBits(double a, double b)
{
    return std::memcmp(&a, &b, sizeof a) == 0;
}

[[noreturn]] void disagree(std::string_view text, const char* what, double got, double expected)
{
    std::fprintf(stderr, "ReadNumber disagrees (%s) on %zu bytes: got %.17g, expected %.17g\n", what, text.size(), got,
        expected);
    std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const Expected expected = reference(text);

    double got = 0.0;
    try {
        got = ReadNumber(text);
    } catch (const RuntimeError& error) {
        if (expected.outcome != Outcome::Overflow || error.number() != 6 || std::strcmp(error.what(), "Overflow") != 0)
            disagree(text, "unexpected error", 0.0, expected.value);
        return 0;
    }

    switch (expected.outcome) {
    case Outcome::Overflow:
        disagree(text, "no Overflow", got, expected.value);
    case Outcome::Underflow:
        // Too small for a double: zero, or the very subnormal strtod found.
        if (got != 0.0 && !sameBits(got, expected.value))
            disagree(text, "underflow", got, expected.value);
        break;
    case Outcome::Value:
        // -0 and 0 are both zero here; elsewhere every bit counts.
        if (!(got == 0.0 && expected.value == 0.0) && !sameBits(got, expected.value))
            disagree(text, "value", got, expected.value);
        break;
    }
    return 0;
}
