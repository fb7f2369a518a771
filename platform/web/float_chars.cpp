// SPDX-FileCopyrightText: 2026 tyrecalc developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The conversions for a C++ library without the floating-point from_chars and
// to_chars (libc++ up to 18, which emscripten uses), built on the C library's
// strtod, strtof and snprintf: the browser build's C library (musl) rounds
// both ways exactly and knows no locale but C. Around them is what the C
// functions do differently from the C++ ones: from_chars takes no leading
// blank, "+" or hexadecimal, and leaves the value alone on an error, which a
// finite text that rounds to zero or to an infinity is; to_chars writes the
// shortest digits, in fixed or scientific notation, whichever is shorter,
// and a whole number in fixed notation with all its digits.

#include "form/float_chars.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>
#include <system_error>
#include <type_traits>

namespace float_chars {

namespace {

bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}

char lower(char c)
{
    return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c;
}

// Whether [first, last) starts with the lower-case word, in any case.
bool startsWith(const char* first, const char* last, const char* word)
{
    for (; *word; ++word, ++first)
        if (first == last || lower(*first) != *word)
            return false;
    return true;
}

template <typename T> T parse(const char* text);
template <> double parse<double>(const char* text)
{
    return std::strtod(text, nullptr);
}
template <> float parse<float>(const char* text)
{
    return std::strtof(text, nullptr);
}

template <typename T> std::from_chars_result fromCharsOf(const char* first, const char* last, T& value)
{
    const char* p = first;
    const bool negative = p != last && *p == '-';
    if (negative)
        ++p;

    // An infinity or a NaN, with NaN's optional (letters, digits, _).
    if (startsWith(p, last, "inf")) {
        p += startsWith(p, last, "infinity") ? 8 : 3;
        value = negative ? -HUGE_VAL : HUGE_VAL;
        return {p, std::errc()};
    }
    if (startsWith(p, last, "nan")) {
        p += 3;
        if (p != last && *p == '(') {
            const char* q = p + 1;
            while (q != last && (isDigit(*q) || (lower(*q) >= 'a' && lower(*q) <= 'z') || *q == '_'))
                ++q;
            if (q != last && *q == ')')
                p = q + 1;
        }
        value = negative ? -std::nan("") : std::nan("");
        return {p, std::errc()};
    }

    // Digits with at most one point, at least one digit, then an exponent
    // only when a digit follows its letter and sign.
    bool seenDigit = false;
    bool nonZero = false;
    bool seenPoint = false;
    for (; p != last; ++p) {
        if (isDigit(*p)) {
            seenDigit = true;
            nonZero = nonZero || *p != '0';
        } else if (*p == '.' && !seenPoint) {
            seenPoint = true;
        } else {
            break;
        }
    }
    if (!seenDigit)
        return {first, std::errc::invalid_argument};
    if (p != last && (*p == 'e' || *p == 'E')) {
        const char* q = p + 1;
        if (q != last && (*q == '+' || *q == '-'))
            ++q;
        if (q != last && isDigit(*q)) {
            while (q != last && isDigit(*q))
                ++q;
            p = q;
        }
    }

    const std::string text(first, p);
    const T result = parse<T>(text.c_str());
    if (std::isinf(result) || (result == 0 && nonZero))
        return {p, std::errc::result_out_of_range};
    value = result;
    return {p, std::errc()};
}

std::to_chars_result put(char* first, char* last, const std::string& text)
{
    if (last - first < std::ptrdiff_t(text.size()))
        return {last, std::errc::value_too_large};
    std::memcpy(first, text.data(), text.size());
    return {first + text.size(), std::errc()};
}

// The significant digits and the decimal exponent of the first, as "%.*e"
// writes them: value = d.ddd x 10^exponent.
struct Decimal {
    std::string digits;
    int exponent = 0;
};

Decimal scientific(double magnitude, int precision)
{
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%.*e", precision, magnitude);
    Decimal d;
    const char* p = buffer;
    for (; *p != 'e'; ++p)
        if (isDigit(*p))
            d.digits += *p;
    d.exponent = std::atoi(p + 1);
    return d;
}

template <typename T> bool readsBackAs(const Decimal& d, T magnitude)
{
    const std::string text = d.digits + "e" + std::to_string(d.exponent - int(d.digits.size()) + 1);
    return parse<T>(text.c_str()) == magnitude;
}

// The same number of digits, one unit more in the last.
Decimal nextUp(Decimal d)
{
    std::size_t i = d.digits.size();
    while (i > 0 && d.digits[i - 1] == '9')
        d.digits[--i] = '0';
    if (i == 0) {
        d.digits.insert(d.digits.begin(), '1');
        d.digits.pop_back();
        ++d.exponent;
    } else {
        ++d.digits[i - 1];
    }
    return d;
}

// The decimal of precision + 1 digits nearest to the magnitude that reads
// back as it, if there is one. Only the two that bracket the magnitude can:
// the correctly rounded one, or, if that lies below, the next one up (the
// gap to the next double above is never the narrower one).
template <typename T> std::optional<Decimal> readingBack(T magnitude, int precision)
{
    const Decimal nearest = scientific(magnitude, precision);
    if (readsBackAs(nearest, magnitude))
        return nearest;
    if (const Decimal up = nextUp(nearest); readsBackAs(up, magnitude))
        return up;
    return std::nullopt;
}

// The fewest digits that read back as the magnitude, the nearest of them to
// it. A decimal of n digits is one of n + 1 digits too, so whether some
// decimal of n digits reads back grows with n, and a halving search finds
// the fewest: 9 digits always do for a single, 17 for a double.
template <typename T> Decimal shortest(T magnitude)
{
    int low = 0;
    int high = std::is_same_v<T, float> ? 8 : 16;
    while (low < high) {
        const int middle = (low + high) / 2;
        if (readingBack(magnitude, middle))
            high = middle;
        else
            low = middle + 1;
    }
    return *readingBack(magnitude, low);
}

// A whole number written out in full, every digit exact, as the C++
// library writes one too large for its shortest digits to reach the point.
std::string wholeNumber(double magnitude)
{
    char buffer[400];
    const int size = std::snprintf(buffer, sizeof buffer, "%.0f", magnitude);
    return std::string(buffer, std::size_t(size));
}

template <typename T> std::to_chars_result toCharsOf(char* first, char* last, T value)
{
    std::string text = std::signbit(value) ? "-" : "";
    if (std::isnan(value))
        return put(first, last, text + "nan");
    if (std::isinf(value))
        return put(first, last, text + "inf");
    if (value == 0)
        return put(first, last, text + "0");

    Decimal d = shortest(std::fabs(value));
    while (d.digits.size() > 1 && d.digits.back() == '0')
        d.digits.pop_back();
    const int n = int(d.digits.size());
    const int e = d.exponent;

    std::string sci = d.digits.substr(0, 1);
    if (n > 1)
        sci += "." + d.digits.substr(1);
    char exponent[16];
    std::snprintf(exponent, sizeof exponent, "e%c%02d", e < 0 ? '-' : '+', std::abs(e));
    sci += exponent;

    std::string fixed;
    if (e < 0)
        fixed = "0." + std::string(std::size_t(-e - 1), '0') + d.digits;
    else if (e + 1 >= n)
        fixed = wholeNumber(std::fabs(value));
    else
        fixed = d.digits.substr(0, std::size_t(e + 1)) + "." + d.digits.substr(std::size_t(e + 1));

    return put(first, last, text + (fixed.size() <= sci.size() ? fixed : sci));
}

} // namespace

std::from_chars_result fromChars(const char* first, const char* last, double& value)
{
    return fromCharsOf(first, last, value);
}

std::from_chars_result fromChars(const char* first, const char* last, float& value)
{
    return fromCharsOf(first, last, value);
}

std::to_chars_result toChars(char* first, char* last, double value)
{
    return toCharsOf(first, last, value);
}

std::to_chars_result toChars(char* first, char* last, float value)
{
    return toCharsOf(first, last, value);
}

std::to_chars_result toScientific(char* first, char* last, float value, int precision)
{
    char buffer[128];
    const int size = std::snprintf(buffer, sizeof buffer, "%.*e", precision, double(value));
    if (size < 0 || std::size_t(size) >= sizeof buffer)
        return {last, std::errc::value_too_large};
    return put(first, last, std::string(buffer, std::size_t(size)));
}

} // namespace float_chars
