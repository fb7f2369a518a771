// SPDX-FileCopyrightText: 2026 tyrecalc developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "commands/comparison.h"

#include "form/handlers.h"
#include "form/number_rules.h"

#include <array>
#include <cmath>
#include <cstdint>
#include <optional>
#include <string>
#include <utility>

namespace {

// The selection codes of exactly two marked toggles, in the order in which they
// are tried, with the toggle numbers (0-based) of P and Q.
struct Pair {
    std::int32_t code;
    std::size_t p;
    std::size_t q;
};

constexpr std::array<Pair, 15> AcceptedPairs {{
    {11, 0, 1},
    {101, 0, 2},
    {110, 1, 2},
    {1001, 0, 3},
    {1010, 1, 3},
    {1100, 2, 3},
    {10001, 0, 4},
    {10010, 1, 4},
    {10100, 2, 4},
    {11000, 3, 4},
    {100001, 0, 5},
    {100010, 1, 5},
    {100100, 2, 5},
    {101000, 3, 5},
    {110000, 4, 5},
}};

std::int32_t selectionCode(const Form1& form)
{
    std::int32_t code = 0;
    for (const std::size_t row : RowsByToggle)
        code += (form.*Rows[row].toggle).Value * Rows[row].weight;
    return code;
}

std::optional<Pair> acceptedPair(std::int32_t code)
{
    for (const Pair& pair : AcceptedPairs) {
        if (pair.code == code)
            return pair;
    }
    return std::nullopt;
}

std::string percentage(double of, double against)
{
    return NumberText(RoundToInteger((of / against) * 100));
}

} // namespace

void CompareSelected(Form1& form)
{
    const std::int32_t code = selectionCode(form);

    // Diameters in toggle order, as shown: the labels are their only store.
    std::array<double, 6> diameters {};
    for (std::size_t toggle = 0; toggle < RowsByToggle.size(); ++toggle)
        diameters[toggle] = ReadNumber((form.*Rows[RowsByToggle[toggle]].diameter).Caption);

    const std::optional<Pair> pair = acceptedPair(code);
    if (!pair) {
        for (const std::size_t row : RowsByToggle)
            setValue(form, form.*Rows[row].toggle, 0);
        form.Label10.Caption = "--";
        form.Label11.Caption = "--";
        form.Label6.Caption = "--";
        return;
    }

    const double p = diameters[pair->p];
    const double q = diameters[pair->q];
    if (p * q == 0)
        return;

    // Quotient first, then times 100: the other order moves results that lie
    // near a halfway point (56.28 against 56 is 100.50000000000001 percent).
    std::string pOfQ = percentage(p, q);
    std::string qOfP = percentage(q, p);
    // The difference is rounded to tenths before it is halved, so the lift is
    // always a multiple of 0.05.
    const std::int16_t tenths = RoundToInteger(std::fabs(p - q) * 10);
    std::string lift = NumberText(static_cast<float>(tenths) / 20.0f);

    form.Label10.Caption = std::move(pOfQ);
    form.Label11.Caption = std::move(qOfP);
    form.Label6.Caption = std::move(lift);
}

void Command3_Click(Form1& form)
{
    CompareSelected(form);
}
