// SPDX-FileCopyrightText: 2026 tyrecalc developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "design/layout.h"

#include <string>

namespace layout {

namespace {

// One part of a row, placed by its role: every row element has the row's top
// and height, so only the left edge and the width differ. In the words, '#'
// stands for the row's number.
struct Role {
    // Twips from the client area's left edge. The top comes from RowTops and the height from
    // RowHeight, so moving a whole row never touches a Role.
    int left;
    int width;
    Font font;
    Align align;
    Kind kind;
    // Empty for a part that gets no accessible name; fromRole() then leaves out the row number
    // too.
    std::string_view words;
};

// In twips, 41 pixels at 15 twips each. Rows 1 and 2 start 720 apart, which leaves a gap of 105,
// or 7 pixels.
constexpr int RowHeight = 615;
// Top edge of each row, top to bottom as in the Rows table.
constexpr std::array<int, 6> RowTops {1320, 2040, 2880, 3600, 4440, 5160};

// The input fields and the separators of each notation, left to right.
struct NotationRoles {
    // A notation with fewer inputs pads the end with empty roles. build() stops at the row's own
    // number of inputs, so a padded role is not placed as long as the row has no more inputs than
    // its notation describes.
    std::array<Role, 3> inputs;
    std::array<Role, 2> separators;
};

// Spans 1440 to 1695, so it shares one pixel column with each neighbour: the width field ends at
// 1455 and the aspect field starts at 1680.
constexpr Role SlashRole {1440, 255, Arial27Bold, Align::Centre, Kind::TransparentLabel, {}};
constexpr Role RRole {2520, 495, Arial27Bold, Align::Centre, Kind::TransparentLabel, {}};
// Ends at 3855, exactly where RimRole ends (3000 + 855), so all notations finish on the same line.
constexpr Role InchMarkRole {3600, 255, Arial27Bold, Align::Centre, Kind::TransparentLabel, {}};
constexpr Role RimRole {3000, 855, Arial21Bold, Align::Centre, Kind::InputField, "row # rim in inches"};

// Indexed by Notation.
constexpr std::array<NotationRoles, 3> ByNotation {{
    {{{
         {480, 975, Arial21Bold, Align::Centre, Kind::InputField, "row # width in millimetres"},
         {1680, 855, Arial21Bold, Align::Centre, Kind::InputField, "row # aspect ratio in percent"},
         RimRole,
     }},
        {{SlashRole, RRole}}},
    {{{
         {1560, 975, Arial21Bold, Align::Centre, Kind::InputField, "row # section in hundredths of an inch"},
         RimRole,
         {},
     }},
        {{RRole, {}}}},
    {{{
         {2160, 1335, Arial21Bold, Align::Centre, Kind::InputField, "row # overall diameter in inches"},
         {},
         {},
     }},
        {{InchMarkRole, {}}}},
}};

constexpr Role DiameterRole {4680, 1455, Arial21Bold, Align::Left, Kind::Label, "row # diameter"};
constexpr Role UnitRole {6120, 975, Arial21Bold, Align::Centre, Kind::Label, "row # unit"};
constexpr Role ToggleRole {7080, 615, Arial20Bold, Align::Centre, Kind::Toggle, "mark row # for comparison"};
// Row 1's toggle, Check1, has the larger font of the fields.
constexpr Role FirstToggleRole {7080, 615, Arial21Bold, Align::Centre, Kind::Toggle, "mark row # for comparison"};
// Outlines the diameter and the unit. Its right edge, at 7575, runs behind the toggle, which
// covers 7080 to 7695 and is stacked in front.
constexpr Role FrameRole {4680, 2895, Arial8, Align::Left, Kind::Rectangle, {}};

// Controls with a place of their own. The words name a result label.
struct Fixed {
    AnyControl control;
    Kind kind;
    // A complete rectangle in twips, with its own top and height, unlike a Role.
    Place place;
    Font font;
    Align align;
    std::string_view words;
};

// The right-hand button ends at 7695 (4680 + 3015), in line with the toggles below it.
constexpr std::array<Fixed, 4> PushButtons {{
    {&Form1::Command5, Kind::PushButton, {480, 360, 3375, 600}, Arial18Bold, Align::Centre, {}},
    {&Form1::Command7, Kind::PushButton, {4680, 360, 3015, 600}, Arial18Bold, Align::Centre, {}},
    {&Form1::Command1, Kind::PushButton, {480, 6240, 2775, 600}, Arial18Bold, Align::Centre, {}},
    {&Form1::Command3, Kind::PushButton, {480, 6960, 2775, 600}, Arial18Bold, Align::Centre, {}},
}};

// The comparison area at the lower right, and the credit line along the bottom.
constexpr std::array<Fixed, 10> Others {{
    {&Form1::Shape7, Kind::Rectangle, {3360, 6240, 4335, 1335}, Arial8, Align::Left, {}},
    {&Form1::Label2, Kind::Label, {3360, 6240, 1335, 615}, Arial21Bold, Align::Centre, {}},
    {&Form1::Label11, Kind::Label, {4680, 6240, 1215, 615}, Arial21Bold, Align::Centre,
        "percentage of the second tyre against the first"},
    {&Form1::Label28, Kind::Label, {5880, 6240, 615, 615}, Arial27Bold, Align::Centre, {}},
    {&Form1::Label10, Kind::Label, {6480, 6240, 1215, 615}, Arial21Bold, Align::Centre,
        "percentage of the first tyre against the second"},
    {&Form1::Label7, Kind::Label, {3360, 6840, 4335, 135}, Arial8, Align::Left, {}},
    {&Form1::Label3, Kind::Label, {3360, 6960, 2175, 615}, Arial21Bold, Align::Centre, {}},
    {&Form1::Label6, Kind::Label, {5520, 6960, 1215, 615}, Arial21Bold, Align::Centre, "axle lift"},
    {&Form1::Label12, Kind::Label, {6720, 6960, 975, 615}, Arial21Bold, Align::Centre, "axle lift unit"},
    {&Form1::Label1, Kind::Label, {0, 8040, 9495, 255}, SansSerif8, Align::Left, {}},
}};

// Replaces only the first '#': "row # diameter" with 3 is cut at index 4 and becomes "row 3
// diameter".
std::string rowWords(std::string_view words, int row)
{
    const auto hash = words.find('#');
    // Without this return, npos + 1 would wrap to 0 and the words would appear twice, with the
    // number between them.
    if (hash == std::string_view::npos)
        return std::string(words);
    std::string text(words.substr(0, hash));
    text += std::to_string(row);
    text += words.substr(hash + 1);
    return text;
}

// Takes the 0-based row index, which picks the top edge, while the spoken number is one higher.
// DiameterRole at index 2 gives {4680, 2880, 1455, 615} and "row 3 diameter".
Control fromRole(AnyControl control, const Role& role, int rowIndex)
{
    return {control, role.kind, {role.left, RowTops[rowIndex], role.width, RowHeight}, role.font, role.align,
        role.words.empty() ? std::string() : rowWords(role.words, rowIndex + 1)};
}

// The order of this list is neither the stacking nor the Tab order, which have tables of their own
// in the header. The 14 fixed controls and four parts for each of six rows make 38 of the 58;
// inputs and separators are the rest.
std::vector<Control> build()
{
    std::vector<Control> controls;
    for (const Fixed& fixed : PushButtons)
        controls.push_back({fixed.control, fixed.kind, fixed.place, fixed.font, fixed.align, {}});
    // RowTops is indexed with the same i, so another row in Rows needs a top edge there as well.
    for (std::size_t i = 0; i < Rows.size(); ++i) {
        const Row& row = Rows[i];
        const int index = static_cast<int>(i);
        // The enumerator's value is the index, so reordering Notation means reordering ByNotation
        // too; otherwise it still builds, with fields in the wrong places and wrongly named.
        const NotationRoles& roles = ByNotation[static_cast<std::size_t>(row.notation)];
        for (std::size_t k = 0; k < row.inputs.size(); ++k)
            controls.push_back(fromRole(row.inputs[k], roles.inputs[k], index));
        for (std::size_t k = 0; k < row.separators.size(); ++k)
            controls.push_back(fromRole(row.separators[k], roles.separators[k], index));
        controls.push_back(fromRole(row.diameter, DiameterRole, index));
        controls.push_back(fromRole(row.unit, UnitRole, index));
        controls.push_back(fromRole(row.toggle, i == 0 ? FirstToggleRole : ToggleRole, index));
        controls.push_back(fromRole(row.frame, FrameRole, index));
    }
    for (const Fixed& fixed : Others)
        controls.push_back({fixed.control, fixed.kind, fixed.place, fixed.font, fixed.align, std::string(fixed.words)});
    return controls;
}

} // namespace

// Built on the first call and kept until the program ends, so references into the list stay valid
// and later calls cost nothing. C++ makes the initialisation of a local static happen once, even
// with several threads.
const std::vector<Control>& controls()
{
    static const std::vector<Control> all = build();
    return all;
}

} // namespace layout
