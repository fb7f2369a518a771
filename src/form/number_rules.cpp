// SPDX-FileCopyrightText: 2026 tyrecalc developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "form/number_rules.h"

#include "form/float_chars.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <limits>
#include <optional>
#include <system_error>

namespace {

bool isSkipped(char c)
{
    return c == ' ' || c == '\t' || c == '\n';
}

bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}

// Reads the text one significant character at a time, stepping over the
// characters that ReadNumber ignores.
class Scanner {
public:
    explicit Scanner(std::string_view text)
        : m_text(text)
    {
        skip();
    }

    bool atEnd() const { return m_pos == m_text.size(); }
    char peek() const { return m_text[m_pos]; }
    void next()
    {
        ++m_pos;
        skip();
    }

private:
    void skip()
    {
        while (m_pos < m_text.size() && isSkipped(m_text[m_pos]))
            ++m_pos;
    }

    std::string_view m_text;
    std::size_t m_pos = 0;
};

// Adds one digit to a decimal exponent, saturating far beyond any exponent that
// could still give a finite, non-zero double.
void addExponentDigit(long long& exponent, char digit)
{
    constexpr long long saturation = 1'000'000'000'000LL;
    if (exponent < saturation)
        exponent = exponent * 10 + (digit - '0');
}

// Most texts hold a short number as it stands, perhaps after blanks; those go
// to from_chars directly, whose grammar is the same once a "+" and the
// skipped characters are out of the way. Anything else takes the general
// path: a "+", a blank or an exponent letter where the number stopped (it may
// go on past it), a long number, a result out of range.
std::optional<double> readPlainNumber(std::string_view text)
{
    constexpr std::ptrdiff_t longest = 64;
    const char* const end = text.data() + text.size();
    const char* start = text.data();
    while (start != end && isSkipped(*start))
        ++start;
    const char* first = start != end && *start == '-' ? start + 1 : start;
    if (first == end || !(isDigit(*first) || *first == '.'))
        return std::nullopt;

    double value = 0.0;
    const auto [stop, error] = float_chars::fromChars(start, end, value);
    if (error != std::errc() || stop - start > longest)
        return std::nullopt;
    if (stop != end && (isSkipped(*stop) || *stop == 'e' || *stop == 'E'))
        return std::nullopt;
    return value;
}

} // namespace

double ReadNumber(std::string_view text)
{
    if (const std::optional<double> plain = readPlainNumber(text))
        return *plain;

    Scanner scan(text);

    bool negative = false;
    if (!scan.atEnd() && (scan.peek() == '+' || scan.peek() == '-')) {
        negative = scan.peek() == '-';
        scan.next();
    }

    // The significant digits, from the first non-zero one, and the decimal
    // order of the number: it is 0.digits times ten to the order. Passing
    // from_chars this normalised form keeps its exponent small however
    // many zeros or exponent digits the text holds.
    // Digits past the first few hundred cannot change the nearest double except
    // through being non-zero, so only that fact is kept of them.
    constexpr std::size_t keptDigits = 800;
    std::string digits;
    bool droppedNonZero = false;
    long long order = 0;
    bool seenPoint = false;
    bool seenDigit = false;
    while (!scan.atEnd()) {
        const char c = scan.peek();
        if (isDigit(c)) {
            seenDigit = true;
            if (digits.size() == keptDigits)
                droppedNonZero = droppedNonZero || c != '0';
            else if (c != '0' || !digits.empty())
                digits += c;
            if (!seenPoint && !digits.empty())
                ++order;
            else if (seenPoint && digits.empty())
                --order;
        } else if (c == '.' && !seenPoint) {
            seenPoint = true;
        } else {
            break;
        }
        scan.next();
    }
    if (!seenDigit)
        return 0.0;

    // The exponent belongs to the number only when at least one digit follows
    // the letter and its sign; otherwise the number ends before the letter.
    long long exponent = 0;
    bool negativeExponent = false;
    bool seenExponentDigit = false;
    if (!scan.atEnd() && (scan.peek() == 'e' || scan.peek() == 'E')) {
        Scanner rest = scan;
        rest.next();
        if (!rest.atEnd() && (rest.peek() == '+' || rest.peek() == '-')) {
            negativeExponent = rest.peek() == '-';
            rest.next();
        }
        while (!rest.atEnd() && isDigit(rest.peek())) {
            addExponentDigit(exponent, rest.peek());
            seenExponentDigit = true;
            rest.next();
        }
    }
    if (seenExponentDigit)
        order += negativeExponent ? -exponent : exponent;

    const double zero = negative ? -0.0 : 0.0;
    if (digits.empty())
        return zero; // a zero mantissa is zero whatever its exponent

    // Far outside the double range either way (which ends below 1e309 and
    // above 1e-325), so the order alone decides.
    constexpr long long beyondRange = 400;
    if (order > beyondRange)
        throw RuntimeError::Overflow();
    if (order < -beyondRange)
        return zero;

    if (droppedNonZero)
        digits += '1';
    const std::string number = "0." + digits + "e" + std::to_string(order);
    double magnitude = 0.0;
    const auto [end, error] = float_chars::fromChars(number.data(), number.data() + number.size(), magnitude);
    if (error == std::errc::result_out_of_range) {
        if (order > 0)
            throw RuntimeError::Overflow();
        return zero;
    }
    return negative ? -magnitude : magnitude;
}

std::int16_t RoundToInteger(double x)
{
    // Exactly the arguments whose nearest integer, halves to even, fits; NaN
    // fails every comparison and so is refused too.
    if (!(x >= -32768.5 && x < 32767.5))
        throw RuntimeError::Overflow();

    double whole = std::floor(x);
    const double fraction = x - whole; // exact for magnitudes this small
    if (fraction > 0.5 || (fraction == 0.5 && std::fmod(whole, 2.0) != 0.0))
        whole += 1.0;
    return static_cast<std::int16_t>(whole);
}

float RoundHundredths(double x)
{
    const double hundredfold = x * 100.0;
    const std::int16_t n = RoundToInteger(hundredfold);
    return static_cast<float>(n) / 100.0f;
}

std::string NumberText(std::int16_t value)
{
    std::array<char, 8> digits {};
    const auto [end, error] = std::to_chars(digits.data(), digits.data() + digits.size(), value);
    std::string text(digits.data(), end);
    if (value >= 0)
        text.insert(text.begin(), ' ');
    return text;
}

std::string NumberText(float value)
{
    if (!std::isfinite(value))
        return std::isnan(value) ? " NaN" : (value < 0 ? "-Inf" : " Inf");

    // Seven significant digits, correctly rounded from the single's exact value,
    // then moved into plain decimal notation.
    std::array<char, 32> buffer {};
    const auto [end, error]
        = float_chars::toScientific(buffer.data(), buffer.data() + buffer.size(), std::fabs(value), 6);
    const std::string_view scientific(buffer.data(), static_cast<std::size_t>(end - buffer.data()));
    const std::size_t e = scientific.find('e');
    std::string digits;
    digits += scientific[0];
    digits += scientific.substr(2, e - 2); // the six digits after the point
    int exponent = 0;
    std::from_chars(scientific.data() + e + 1 + (scientific[e + 1] == '+'), end, exponent);

    std::string text;
    if (std::fabs(value) == 0.0f) {
        text = "0";
    } else if (exponent < 0) {
        text = "0." + std::string(static_cast<std::size_t>(-exponent - 1), '0') + digits;
    } else if (static_cast<std::size_t>(exponent) + 1 >= digits.size()) {
        text = digits + std::string(static_cast<std::size_t>(exponent) + 1 - digits.size(), '0');
    } else {
        text = digits.substr(0, static_cast<std::size_t>(exponent) + 1) + "." + digits.substr(exponent + 1);
    }
    if (text.find('.') != std::string::npos) {
        text.erase(text.find_last_not_of('0') + 1);
        if (text.back() == '.')
            text.pop_back();
    }
    text.insert(text.begin(), value < 0 ? '-' : ' ');
    return text;
}
