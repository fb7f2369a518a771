// SPDX-FileCopyrightText: 2026 tyrecalc developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The calculator's everyday path: 205/65 R15 in row 1 and 195/65 R15 in row 2,
// computed in centimetres, both rows marked and compared, then switched to
// inches. The figures are the worked example's, typed in here once.
#pragma once

#include "form/form1.h"
#include "named.h"

#include <array>
#include <string_view>

namespace typicalUse {

struct Typed {
    std::string_view field;
    std::string_view text;
};

inline constexpr std::array<Typed, 6> Sizes {{
    {"Text1", "205"},
    {"Text2", "65"},
    {"Text3", "15"},
    {"Text7", "195"},
    {"Text8", "65"},
    {"Text9", "15"},
}};

// The toggles of rows 1 and 2.
inline constexpr std::array<std::string_view, 2> Toggles {"Check1", "Check4"};

// What the labels show once computed and compared.
struct Shown {
    std::string_view row1; // Label4
    std::string_view row2; // Label19
    std::string_view leftOfPercent; // Label11: row 2 as a percentage of row 1
    std::string_view rightOfPercent; // Label10: row 1 as a percentage of row 2
    std::string_view lift; // Label6
};

inline constexpr Shown InCentimetres {" 64.75", " 63.45", " 98", " 102", " 0.65"};
inline constexpr Shown InInches {" 25.49", " 24.98", " 98", " 102", " 0.25"};

inline void typeSizes(Form1& form)
{
    for (const Typed& typed : Sizes)
        (form.*named<TextBox>(typed.field)).Text = typed.text;
}

// The diameters alone, as "compute diam" leaves them.
inline void showDiameters(Form1& form, const Shown& shown)
{
    form.Label4.Caption = shown.row1;
    form.Label19.Caption = shown.row2;
}

inline void showComparison(Form1& form, const Shown& shown)
{
    showDiameters(form, shown);
    form.Label11.Caption = shown.leftOfPercent;
    form.Label10.Caption = shown.rightOfPercent;
    form.Label6.Caption = shown.lift;
}

} // namespace typicalUse
