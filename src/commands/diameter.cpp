// SPDX-FileCopyrightText: 2026 tyrecalc developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "commands/diameter.h"

#include "form/modulo1.h"
#include "form/number_rules.h"

#include <cmath>
#include <optional>

namespace {

// An arithmetic result that left the finite range ends the command like any
// other overflow.
double checked(double value)
{
    if (!std::isfinite(value))
        throw RuntimeError::Overflow();
    return value;
}

double fieldValue(Form1& form, const Row& row, std::size_t index)
{
    return ReadNumber((form.*row.inputs[index]).Text);
}

// The row's overall diameter in the current unit, or nothing when the row is
// not usable. The operations are done one at a time in exactly this order: a
// fused or reordered form moves the hundredfold value across a halfway point
// (205/65 R 15.25 in cm must show 65.39, not 65.38).
std::optional<double> rowDiameter(Form1& form, const Row& row)
{
    const std::string& unit = Modulo1::CurrentUnit;
    switch (row.notation) {
    case Notation::Metric: {
        const double width = checked(fieldValue(form, row, 0) / 10.0); // cm
        const double aspect = checked(fieldValue(form, row, 1) / 100.0); // fraction
        const double rim = fieldValue(form, row, 2); // in
        if (checked(checked(width * aspect) * rim) == 0)
            return std::nullopt;
        if (unit == "in")
            return checked(checked(checked(checked(2 * width) * aspect) / 2.54) + rim);
        if (unit == "cm")
            return checked(checked(checked(2 * width) * aspect) + checked(2.54 * rim));
        return std::nullopt;
    }
    case Notation::Section: {
        const double section = checked(fieldValue(form, row, 0) / 100.0); // in
        const double rim = fieldValue(form, row, 1); // in
        if (checked(section * rim) == 0)
            return std::nullopt;
        if (unit == "in")
            return checked(checked(2 * section) + rim);
        if (unit == "cm")
            return checked(checked(5.08 * section) + checked(2.54 * rim));
        return std::nullopt;
    }
    case Notation::Diameter: {
        const double diameter = fieldValue(form, row, 0); // in
        if (diameter == 0)
            return std::nullopt;
        if (unit == "in")
            return diameter;
        if (unit == "cm")
            return checked(2.54 * diameter);
        return std::nullopt;
    }
    }
    return std::nullopt;
}

} // namespace

void Command1_Click(Form1& form)
{
    for (const Row& row : Rows) {
        if (const std::optional<double> diameter = rowDiameter(form, row))
            (form.*row.diameter).Caption = NumberText(RoundHundredths(*diameter));
    }
}
