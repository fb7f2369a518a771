// SPDX-FileCopyrightText: 2026 tyrecalc developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "commands/unit_switch.h"

#include "commands/comparison.h"
#include "form/modulo1.h"
#include "form/number_rules.h"

#include <array>
#include <optional>
#include <string>

void Command7_Click(Form1& form)
{
    // Slots follow RowsByToggle, so slot 1 holds the diameter of Rows[2]; the write-back below
    // must use the same order.
    std::array<double, 6> shown {};
    for (std::size_t i = 0; i < RowsByToggle.size(); ++i)
        shown[i] = ReadNumber((form.*Rows[RowsByToggle[i]].diameter).Caption);

    // When CurrentUnit is neither unit, as it is before Form_Load, nothing is converted, yet the
    // relabelling and the comparison still run.
    const bool toMetric = Modulo1::CurrentUnit == "in";
    const bool toImperial = !toMetric && Modulo1::CurrentUnit == "cm";

    if (toMetric || toImperial) {
        // A label that reads as 0 is left as it is: empty stays empty.
        std::array<std::optional<std::string>, 6> converted;
        for (std::size_t i = 0; i < shown.size(); ++i) {
            // Going there and back can shift the last digit: 65.39 cm gives 25.744, shown as
            // 25.74, and 25.74 in gives 65.3796, shown as 65.38.
            if (shown[i] != 0)
                converted[i] = NumberText(RoundHundredths(toMetric ? shown[i] * 2.54 : shown[i] / 2.54));
        }

        Modulo1::CurrentUnit = toMetric ? "cm" : "in";
        form.Command7.Caption = toMetric ? "set imperial" : "set metric";
        for (std::size_t i = 0; i < converted.size(); ++i) {
            if (converted[i])
                (form.*Rows[RowsByToggle[i]].diameter).Caption = std::move(*converted[i]);
        }
    }

    for (const auto unit : UnitLabels)
        (form.*unit).Caption = Modulo1::CurrentUnit;

    CompareSelected(form);
}
