// SPDX-FileCopyrightText: 2026 tyrecalc developers
// SPDX-License-Identifier: GPL-3.0-or-later

// float_chars_dump [COUNT]: writes what the float_chars conversions make of
// COUNT pseudo-random doubles, singles and texts (the same ones on every
// machine), one line each. Built natively against the standard library and
// for the browser against the replacement, the two outputs must be the same
// bytes (platform/web/tests/float_chars.sh).

#include "form/float_chars.h"

#include <array>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

// xorshift64*: the same sequence everywhere.
std::uint64_t state = 0x9e3779b97f4a7c15u;
std::uint64_t next()
{
    state ^= state >> 12;
    state ^= state << 25;
    state ^= state >> 27;
    return state * 0x2545f4914f6cdd1du;
}

std::string toText(double value)
{
    std::array<char, 64> buffer {};
    const auto [end, error] = float_chars::toChars(buffer.data(), buffer.data() + buffer.size(), value);
    return error == std::errc() ? std::string(buffer.data(), end) : "error";
}

std::string toText(float value)
{
    std::array<char, 64> buffer {};
    const auto [end, error] = float_chars::toChars(buffer.data(), buffer.data() + buffer.size(), value);
    return error == std::errc() ? std::string(buffer.data(), end) : "error";
}

std::string scientificText(float value, int precision)
{
    std::array<char, 64> buffer {};
    const auto [end, error] = float_chars::toScientific(buffer.data(), buffer.data() + buffer.size(), value, precision);
    return error == std::errc() ? std::string(buffer.data(), end) : "error";
}

// Random bits with any NaN made a quiet one: WebAssembly may quiet a
// signalling NaN on its way through a call, and the value would differ
// before it reached the conversions.
std::uint64_t quiet(std::uint64_t bits)
{
    const bool nan = (bits & 0x7ff0000000000000u) == 0x7ff0000000000000u && (bits & 0x000fffffffffffffu);
    return nan ? bits | 0x0008000000000000u : bits;
}

std::uint32_t quiet(std::uint32_t bits)
{
    const bool nan = (bits & 0x7f800000u) == 0x7f800000u && (bits & 0x007fffffu);
    return nan ? bits | 0x00400000u : bits;
}

// A double of any class: random bits, most of them; values near the shown
// range; hundredths and their neighbours; subnormals; powers of two.
double someDouble()
{
    const std::uint64_t r = next();
    double value = 0;
    switch (r % 6) {
    case 0:
    case 1: {
        const std::uint64_t bits = quiet(next());
        std::memcpy(&value, &bits, sizeof value);
        return value;
    }
    case 2:
        return double(std::int64_t(next() % 6553600) - 3276800) / 100.0;
    case 3: {
        // One call a statement: the order of a call's arguments is the
        // compiler's choice.
        const double mantissa = double(next() >> 11);
        return std::ldexp(mantissa, int(next() % 2100) - 1100);
    }
    case 4: {
        const std::uint64_t bits = next() % 0x0010000000000000u;
        std::memcpy(&value, &bits, sizeof value);
        return value;
    }
    default: {
        const double power = std::ldexp(1.0, int(next() % 2098) - 1074);
        return (next() & 1) ? power : -power;
    }
    }
}

float someFloat()
{
    const std::uint64_t r = next();
    float value = 0;
    switch (r % 4) {
    case 0:
    case 1: {
        const std::uint32_t bits = quiet(std::uint32_t(next()));
        std::memcpy(&value, &bits, sizeof value);
        return value;
    }
    case 2:
        return float(std::int64_t(next() % 6553600) - 3276800) / 100.0f;
    default:
        return std::ldexp(1.0f, int(next() % 277) - 149);
    }
}

// A text that may or may not start with a number: signs, points, exponents
// of any size, the words, and characters that end a number.
std::string someText()
{
    static const char* const words[] = {"inf", "INFINITY", "nan", "NaN(x_1)", "nan(", "infin", "0x1p3"};
    static const char pieces[] = "0123456789012345678900000.eE+-  xa";
    std::string text;
    // Past the few hundred digits that can decide a double, with any order.
    if (next() % 64 == 0) {
        text = next() & 1 ? "0." : "";
        const std::size_t length = 1 + next() % 1500;
        for (std::size_t i = 0; i < length; ++i)
            text += char('0' + next() % 10);
        return text + "e" + std::to_string(std::int64_t(next() % 650) - 330);
    }
    if (next() % 8 == 0) {
        if (next() & 1)
            text += '-';
        text += words[next() % (sizeof words / sizeof *words)];
        return text;
    }
    const std::size_t length = 1 + next() % 40;
    for (std::size_t i = 0; i < length; ++i)
        text += pieces[next() % (sizeof pieces - 1)];
    if (next() % 4 == 0)
        text += "e" + std::to_string(std::int64_t(next() % 800) - 400);
    return text;
}

std::string bitsOf(double value)
{
    std::uint64_t bits = 0;
    std::memcpy(&bits, &value, sizeof bits);
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%016llx", static_cast<unsigned long long>(bits));
    return buffer;
}

std::string bitsOf(float value)
{
    std::uint32_t bits = 0;
    std::memcpy(&bits, &value, sizeof bits);
    char buffer[16];
    std::snprintf(buffer, sizeof buffer, "%08lx", static_cast<unsigned long>(bits));
    return buffer;
}

// The error by name: the C libraries number them differently.
const char* nameOf(std::errc error)
{
    if (error == std::errc())
        return "ok";
    if (error == std::errc::invalid_argument)
        return "invalid";
    if (error == std::errc::result_out_of_range)
        return "range";
    return "other";
}

template <typename T> std::string readText(const std::string& text)
{
    T value = T(42);
    const auto [end, error] = float_chars::fromChars(text.data(), text.data() + text.size(), value);
    return std::string(nameOf(error)) + " " + std::to_string(end - text.data()) + " " + bitsOf(value);
}

} // namespace

// Exactly halfway between two neighbours, where the even one wins: 1 + 2^-53,
// 1 + 3 x 2^-53 and half the smallest subnormal double, each as a mantissa and
// its exponent. Each is read as written, and with a last digit past the
// halfway point, where the upper one wins.
const char* const Halfway[][2] = {
    {"1.00000000000000011102230246251565404236316680908203125", ""},
    {"1.00000000000000033306690738754696212708950042724609375", ""},
    {"2.4703282292062327208828439643411068618252990130716238221279284125033775363510437593264991818081799618989828234"
     "772285886546332835517796989819938739800539093906315035659515570226392290858392449105184435931802849936536152500"
     "319370457678249219365623669863658480757001585769269903706311928279558551332927834338409351978015531246597263579"
     "574622766465272827220056374006485499977096599470454020828166226237857393450736339007967761930577506740176324673"
     "600968951340535537458516661134223766678604162159680461914467291840300530057530849048765391711386591646239524912"
     "623653881879636239373280423891018672348497668235089863388587925628302755995657524455507255189313690836254779186"
     "948667994968324049705821028513185451396213837722826145437693412532098591327667236328125",
        "e-324"},
};
// And a hair below 1 + 3 x 2^-53, where the lower one wins.
const char* const BelowHalfway
    = "1.0000000000000003330669073875469621270895004272460937499999999999999999999999999999999";

void printRead(const std::string& text)
{
    std::printf("[%s] %s %s\n", text.c_str(), readText<double>(text).c_str(), readText<float>(text).c_str());
}

int main(int argc, char** argv)
{
    const long count = argc > 1 ? std::atol(argv[1]) : 100000;
    for (const auto& [mantissa, exponent] : Halfway) {
        printRead(std::string(mantissa) + exponent);
        printRead(std::string(mantissa) + "0000000000000000000000000000001" + exponent);
    }
    printRead(BelowHalfway);
    for (long i = 0; i < count; ++i) {
        const double d = someDouble();
        const float f = someFloat();
        const std::string shortestDouble = toText(d);
        const std::string text = someText();
        const int precision = int(next() % 12);
        std::printf("%s %s | %s %s %s %s | [%s] %s %s | %s\n", bitsOf(d).c_str(), shortestDouble.c_str(),
            bitsOf(f).c_str(), toText(f).c_str(), scientificText(f, 6).c_str(), scientificText(f, precision).c_str(),
            text.c_str(), readText<double>(text).c_str(), readText<float>(text).c_str(),
            readText<double>(shortestDouble).c_str());
    }
}
