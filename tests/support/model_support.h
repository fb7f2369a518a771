// SPDX-FileCopyrightText: 2026 tyrecalc developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Helpers shared by the tests of the form and of the commands.
#pragma once

#include "events/events.h"
#include "form/float_chars.h"
#include "form/form1.h"
#include "form/modulo1.h"
#include "form/number_rules.h"
#include "typical_use.h"

#include <QString>
#include <QTest>

#include <charconv>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>

// The window as it stands once started: designed contents, then Form_Load.
inline Form1 loadedForm()
{
    Modulo1::CurrentUnit.clear();
    Form1 form;
    raiseEvent(form, "Form1", Event::Load);
    return form;
}

// The typical use typed, computed, both rows marked and compared: 98 % 102 and
// a lift of 0.65 on screen.
inline Form1 comparedForm()
{
    Form1 form = loadedForm();
    typicalUse::typeSizes(form);
    userClick(form, "Command1");
    for (const std::string_view toggle : typicalUse::Toggles)
        userClick(form, toggle);
    userClick(form, "Command3");
    return form;
}

// The label text of n hundredths, built with integer arithmetic only: the sign
// place, the whole part, then at most two decimals without trailing zeros.
inline std::string hundredthsText(long n)
{
    std::string text(1, n < 0 ? '-' : ' ');
    const long magnitude = std::labs(n);
    text += std::to_string(magnitude / 100);
    const long fraction = magnitude % 100;
    if (fraction != 0) {
        text += '.';
        text += static_cast<char>('0' + fraction / 10);
        if (fraction % 10 != 0)
            text += static_cast<char>('0' + fraction % 10);
    }
    return text;
}

// The hundredths that a label text in the form of HundredthsText names, or
// nothing for any other text.
inline std::optional<long> hundredthsOf(std::string_view text)
{
    if (text.size() < 2 || (text[0] != ' ' && text[0] != '-'))
        return std::nullopt;
    long whole = 0;
    long fraction = 0;
    std::size_t i = 1;
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i)
        whole = whole * 10 + (text[i] - '0');
    if (i < text.size() && text[i] == '.') {
        long scale = 10;
        for (++i; i < text.size() && text[i] >= '0' && text[i] <= '9' && scale > 0; ++i, scale /= 10)
            fraction += (text[i] - '0') * scale;
    }
    const long n = (text[0] == '-' ? -1 : 1) * (whole * 100 + fraction);
    if (hundredthsText(n) != text)
        return std::nullopt;
    return n;
}

// The double or single nearest to a decimal text, for expected values.
template <typename T> T nearestTo(std::string_view decimal)
{
    while (!decimal.empty() && decimal.front() == ' ')
        decimal.remove_prefix(1);
    T value {};
    const auto [end, error] = float_chars::fromChars(decimal.data(), decimal.data() + decimal.size(), value);
    if (error != std::errc() || end != decimal.data() + decimal.size())
        std::abort(); // a mistyped expected value
    return value;
}

// What a control holds, as one text.
inline std::string contentOf(const TextBox& field)
{
    return field.Text;
}
inline std::string contentOf(const Label& label)
{
    return label.Caption;
}
inline std::string contentOf(const CheckBox& toggle)
{
    return "value " + std::to_string(toggle.Value) + ", caption " + toggle.Caption;
}
inline std::string contentOf(const CommandButton& button)
{
    return button.Caption;
}
inline std::string contentOf(const Shape&)
{
    return {};
}

// Every control whose contents differ between the two windows, by name; empty
// when they agree. Gives a readable failure where operator== only says "no".
inline QString differences(const Form1& actual, const Form1& expected)
{
    QString out;
    const auto note = [&out](std::string_view name, const std::string& a, const std::string& e) {
        out += QStringLiteral("%1: \"%2\" instead of \"%3\"; ")
                   .arg(QString::fromUtf8(name.data(), qsizetype(name.size())), QString::fromStdString(a),
                       QString::fromStdString(e));
    };
    if (actual.Caption != expected.Caption)
        note("Form1", actual.Caption, expected.Caption);
    Form1::forEachControl([&](auto member) {
        const std::string a = contentOf(actual.*member);
        const std::string e = contentOf(expected.*member);
        if (a != e)
            note((actual.*member).Name, a, e);
    });
    return out;
}

// The whole window equal to the expected one, control by control.
#define COMPARE_FORMS(actual, expected)                                                                                \
    do {                                                                                                               \
        QCOMPARE(differences(actual, expected), QString());                                                            \
        QVERIFY((actual) == (expected));                                                                               \
    } while (false)

// The statement ends with run-time error 6, "Overflow".
#define VERIFY_OVERFLOW(statement)                                                                                     \
    do {                                                                                                               \
        bool thrown = false;                                                                                           \
        try {                                                                                                          \
            statement;                                                                                                 \
        } catch (const RuntimeError& error) {                                                                          \
            thrown = true;                                                                                             \
            QCOMPARE(error.number(), 6);                                                                               \
            QCOMPARE(std::string(error.what()), std::string("Overflow"));                                              \
        }                                                                                                              \
        QVERIFY2(thrown, "no Overflow from " #statement);                                                              \
    } while (false)
