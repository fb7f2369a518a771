// SPDX-FileCopyrightText: 2026 tyrecalc developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The conversions for a C++ library without the floating-point from_chars and
// to_chars (libc++ up to 18, which emscripten uses), worked out exactly in
// whole numbers: a text's value against the binary fractions around it, and a
// binary fraction's decimal digits as "%.*e" writes them. The C library's
// strtod and printf would do both as exactly, but carry a 128-bit
// floating-point emulation that the page would have to download, and
// fast_float's tables would weigh more still. Around them is what the C++
// functions do: from_chars takes no leading blank, "+" or hexadecimal, and
// leaves the value alone on an error, which a finite text that rounds to zero
// or to an infinity is; to_chars writes the shortest digits, in fixed or
// scientific notation, whichever is shorter, and a whole number in fixed
// notation with all its digits.

#include "form/float_chars.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <optional>
#include <string>
#include <system_error>
#include <type_traits>
#include <vector>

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

// A whole number in base 2^32, lowest word first, with just what writing a
// double's exact value in decimal takes. A double's exact value, scaled to
// lie between 1 and 10, needs some 2 200 bits.
class Natural {
public:
    explicit Natural(std::uint64_t value)
    {
        for (; value != 0; value >>= 32)
            m_words.push_back(std::uint32_t(value));
    }

    void add(std::uint32_t term)
    {
        for (std::size_t i = 0; term != 0; ++i) {
            if (i == m_words.size())
                m_words.push_back(0);
            const std::uint64_t sum = std::uint64_t(m_words[i]) + term;
            m_words[i] = std::uint32_t(sum);
            term = std::uint32_t(sum >> 32);
        }
    }

    void multiply(std::uint32_t factor)
    {
        std::uint64_t carry = 0;
        for (std::uint32_t& word : m_words) {
            const std::uint64_t product = std::uint64_t(word) * factor + carry;
            word = std::uint32_t(product);
            carry = product >> 32;
        }
        if (carry != 0)
            m_words.push_back(std::uint32_t(carry));
        trim();
    }

    void multiplyByPowerOfTen(long long count)
    {
        for (; count >= 9; count -= 9)
            multiply(1000000000);
        for (; count > 0; --count)
            multiply(10);
    }

    void shiftLeft(int bits)
    {
        if (m_words.empty())
            return;
        m_words.insert(m_words.begin(), std::size_t(bits / 32), 0);
        bits %= 32;
        if (bits > 0 && !m_words.empty())
            multiply(std::uint32_t(1) << bits);
    }

    void halve()
    {
        std::uint32_t carry = 0;
        for (std::size_t i = m_words.size(); i-- > 0;) {
            const std::uint32_t word = m_words[i];
            m_words[i] = (word >> 1) | (carry << 31);
            carry = word & 1;
        }
        trim();
    }

    // Only where other is not the larger.
    void subtract(const Natural& other)
    {
        std::int64_t borrow = 0;
        for (std::size_t i = 0; i < m_words.size(); ++i) {
            std::int64_t difference = std::int64_t(m_words[i]) - borrow;
            if (i < other.m_words.size())
                difference -= other.m_words[i];
            borrow = difference < 0 ? 1 : 0;
            m_words[i] = std::uint32_t(difference + (borrow << 32));
        }
        trim();
    }

    // The number of binary digits.
    int bits() const
    {
        if (m_words.empty())
            return 0;
        int top = 0;
        for (std::uint32_t word = m_words.back(); word != 0; word >>= 1)
            ++top;
        return int(m_words.size() - 1) * 32 + top;
    }

    friend int compare(const Natural& a, const Natural& b)
    {
        if (a.m_words.size() != b.m_words.size())
            return a.m_words.size() < b.m_words.size() ? -1 : 1;
        for (std::size_t i = a.m_words.size(); i-- > 0;) {
            if (a.m_words[i] != b.m_words[i])
                return a.m_words[i] < b.m_words[i] ? -1 : 1;
        }
        return 0;
    }

private:
    void trim()
    {
        while (!m_words.empty() && m_words.back() == 0)
            m_words.pop_back();
    }

    std::vector<std::uint32_t> m_words;
};

// The value nearest to digits x 10^exponent, halfway to the even one, for a
// string of decimal digits that is not all zeros; an infinity beyond the
// range. The quotient of the exact value by a power of two is taken to as
// many bits as the type holds, and the remainder rounds it.
template <typename T> T nearest(const std::string& digits, long long exponent)
{
    constexpr int precision = std::numeric_limits<T>::digits;
    constexpr int lowest = std::numeric_limits<T>::min_exponent - precision;
    // Far outside the range either way, the order alone decides.
    const long long order = (long long)(digits.size()) + exponent;
    if (order > std::numeric_limits<T>::max_exponent10 + 1)
        return std::numeric_limits<T>::infinity();
    if (order < std::numeric_limits<T>::min_exponent10 - precision)
        return 0;

    // Nine digits at a time.
    Natural numerator(0);
    for (std::size_t i = 0; i < digits.size();) {
        std::uint32_t chunk = 0;
        std::uint32_t scale = 1;
        for (; i < digits.size() && scale < 1000000000; ++i, scale *= 10)
            chunk = chunk * 10 + std::uint32_t(digits[i] - '0');
        numerator.multiply(scale);
        numerator.add(chunk);
    }
    Natural denominator(1);
    if (exponent >= 0)
        numerator.multiplyByPowerOfTen(exponent);
    else
        denominator.multiplyByPowerOfTen(-exponent);

    // value = numerator / denominator; the quotient by 2^shift has at most
    // precision bits, fewer below the normal range.
    int shift = numerator.bits() - denominator.bits() - precision;
    for (;;) {
        if (shift < lowest)
            shift = lowest;
        Natural n = numerator;
        Natural d = denominator;
        if (shift >= 0)
            d.shiftLeft(shift);
        else
            n.shiftLeft(-shift);
        std::uint64_t quotient = 0;
        Natural part = d;
        part.shiftLeft(precision + 1);
        for (int bit = precision + 1; bit >= 0; --bit, part.halve()) {
            if (compare(n, part) >= 0) {
                n.subtract(part);
                quotient |= std::uint64_t(1) << bit;
            }
        }
        if (quotient >> precision != 0) {
            ++shift;
            continue;
        }
        n.multiply(2);
        const int half = compare(n, d);
        if (half > 0 || (half == 0 && quotient % 2 == 1))
            ++quotient;
        return std::ldexp(T(quotient), shift);
    }
}

// A text already checked to hold a decimal number (an optional "-", digits
// with at most one point, an optional exponent), read as the magnitude
// nearest to it.
template <typename T> T parse(const char* first, const char* last)
{
    // Past 800 significant digits only whether any is not zero counts: the
    // midpoint between two doubles has fewer.
    constexpr std::size_t keptDigits = 800;
    const char* p = first;
    if (p != last && *p == '-')
        ++p;
    std::string digits;
    long long exponent = 0;
    bool seenPoint = false;
    bool droppedNonZero = false;
    for (; p != last && *p != 'e' && *p != 'E'; ++p) {
        if (*p == '.') {
            seenPoint = true;
        } else if (digits.size() == keptDigits) {
            droppedNonZero = droppedNonZero || *p != '0';
            if (!seenPoint)
                ++exponent;
        } else {
            if (*p != '0' || !digits.empty())
                digits += *p;
            if (seenPoint)
                --exponent;
        }
    }
    if (digits.empty())
        return 0;
    if (droppedNonZero) {
        digits += '1';
        --exponent;
    }
    if (p != last) {
        ++p;
        const bool negative = *p == '-';
        if (*p == '-' || *p == '+')
            ++p;
        // Far past the range already; more digits change nothing.
        long long written = 0;
        for (; p != last; ++p)
            written = std::min(written * 10 + (*p - '0'), 100000000LL);
        exponent += negative ? -written : written;
    }
    return nearest<T>(digits, exponent);
}
template <typename T> T parse(const std::string& text)
{
    return parse<T>(text.data(), text.data() + text.size());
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

    const T result = parse<T>(first, p);
    if (std::isinf(result) || (result == 0 && nonZero))
        return {p, std::errc::result_out_of_range};
    value = negative ? -result : result;
    return {p, std::errc()};
}

std::to_chars_result put(char* first, char* last, const std::string& text)
{
    if (last - first < std::ptrdiff_t(text.size()))
        return {last, std::errc::value_too_large};
    std::memcpy(first, text.data(), text.size());
    return {first + text.size(), std::errc()};
}

// The significant digits and the decimal exponent of a positive finite
// magnitude, as "%.*e" writes them: value = d.ddd x 10^exponent, the exact
// value rounded to precision + 1 digits, a tie to the even last digit.
struct Decimal {
    std::string digits;
    int exponent = 0;
};

// A positive finite magnitude as numerator / denominator x 10^exponent
// exactly, with the fraction in [1, 10).
struct Scaled {
    Natural numerator {0};
    Natural denominator {1};
    int exponent = 0;
};

Scaled scaled(double magnitude)
{
    // magnitude = mantissa x 2^power exactly.
    int power = 0;
    const double fraction = std::frexp(magnitude, &power);
    const auto mantissa = std::uint64_t(std::ldexp(fraction, 53));
    power -= 53;
    Scaled s {Natural(mantissa), Natural(1), 0};
    if (power > 0)
        s.numerator.shiftLeft(power);
    else
        s.denominator.shiftLeft(-power);

    // The logarithm's guess of the power of ten is off by at most one.
    s.exponent = int(std::floor(std::log10(magnitude)));
    if (s.exponent > 0)
        s.denominator.multiplyByPowerOfTen(s.exponent);
    else
        s.numerator.multiplyByPowerOfTen(-s.exponent);
    if (compare(s.numerator, s.denominator) < 0) {
        s.numerator.multiply(10);
        --s.exponent;
    } else {
        Natural tenfold = s.denominator;
        tenfold.multiply(10);
        if (compare(s.numerator, tenfold) >= 0) {
            s.denominator = tenfold;
            ++s.exponent;
        }
    }
    return s;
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

Decimal scientific(Scaled value, int precision)
{
    auto& [numerator, denominator, exponent] = value;
    Decimal d;
    d.exponent = exponent;
    for (int i = 0; i <= precision; ++i) {
        if (i > 0)
            numerator.multiply(10);
        char digit = '0';
        while (compare(numerator, denominator) >= 0) {
            numerator.subtract(denominator);
            ++digit;
        }
        d.digits += digit;
    }

    // What is left against half a unit of the last digit.
    numerator.multiply(2);
    const int half = compare(numerator, denominator);
    if (half > 0 || (half == 0 && (d.digits.back() - '0') % 2 == 1))
        return nextUp(d);
    return d;
}

// As "%.*e" writes it: d.ddd, then e, the sign and at least two digits.
std::string scientificText(const Decimal& d)
{
    std::string text = d.digits.substr(0, 1);
    if (d.digits.size() > 1)
        text += "." + d.digits.substr(1);
    text += d.exponent < 0 ? "e-" : "e+";
    const int e = std::abs(d.exponent);
    if (e < 10)
        text += '0';
    text += std::to_string(e);
    return text;
}

template <typename T> bool readsBackAs(const Decimal& d, T magnitude)
{
    const std::string text = d.digits + "e" + std::to_string(d.exponent - int(d.digits.size()) + 1);
    return parse<T>(text) == magnitude;
}

// The decimal of precision + 1 digits nearest to the magnitude that reads
// back as it, if there is one. Only the two that bracket the magnitude can:
// the correctly rounded one, or, if that lies below, the next one up (the
// gap to the next double above is never the narrower one).
template <typename T> std::optional<Decimal> readingBack(T magnitude, const Scaled& exact, int precision)
{
    const Decimal nearest = scientific(exact, precision);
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
    const Scaled exact = scaled(magnitude);
    int low = 0;
    int high = std::is_same_v<T, float> ? 8 : 16;
    while (low < high) {
        const int middle = (low + high) / 2;
        if (readingBack(magnitude, exact, middle))
            high = middle;
        else
            low = middle + 1;
    }
    return *readingBack(magnitude, exact, low);
}

// A whole number written out in full, every digit exact, as the C++
// library writes one too large for its shortest digits to reach the point.
std::string wholeNumber(double magnitude)
{
    const Scaled exact = scaled(magnitude);
    return scientific(exact, exact.exponent).digits;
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

    const std::string sci = scientificText(d);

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
    const std::string sign = std::signbit(value) ? "-" : "";
    if (std::isnan(value))
        return put(first, last, sign + "nan");
    if (std::isinf(value))
        return put(first, last, sign + "inf");
    if (value == 0) {
        const std::string zeros = precision > 0 ? "." + std::string(std::size_t(precision), '0') : "";
        return put(first, last, sign + "0" + zeros + "e+00");
    }
    return put(first, last, sign + scientificText(scientific(scaled(std::fabs(double(value))), precision)));
}

} // namespace float_chars
