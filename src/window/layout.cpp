// SPDX-FileCopyrightText: 2026 tyrecalc developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "window/layout.h"

#include "form/form1.h"

#include <string>

namespace layout {

namespace {

// One part of a row, placed by its role: every row element has the row's top
// and height, so only the left edge and the width differ. In the words, '#'
// stands for the row's number.
struct Role {
    int left;
    int width;
    Font font;
    Align align;
    Kind kind;
    std::string_view words;
};

// In twips: 615 / 15 is 41 pixels. Tops 720 apart leave a gap of 105 twips, 7 pixels, within a
// pair of rows; tops 840 apart leave 225, 15 pixels, between pairs.
constexpr int RowHeight = 615;
// Top edge of each row, top to bottom as in the Rows table.
constexpr std::array<int, 6> RowTops {1320, 2040, 2880, 3600, 4440, 5160};

// The input fields and the separators of each notation, left to right.
struct NotationRoles {
    // build() matches these to a row's controls by position, so a row can hold at most three
    // inputs and two separators, listed in the same left to right order.
    std::array<Role, 3> inputs;
    std::array<Role, 2> separators;
};

// Neighbouring parts share one pixel column: the width field ends at 480 + 975 = 1455 and the
// slash starts at 1440, 15 twips earlier. Changing one left edge or width means adjusting its
// neighbours.
constexpr Role SlashRole {1440, 255, Arial27Bold, Align::Centre, Kind::TransparentLabel, {}};
// Fits two notations, because the field before it ends at 2535 in both: 1680 + 855 and 1560 + 975.
constexpr Role RRole {2520, 495, Arial27Bold, Align::Centre, Kind::TransparentLabel, {}};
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
// Ends at 4680 + 2895 = 7575, inside the toggle that spans 7080 to 7695. The toggle stands in
// front, so it covers the frame's right edge.
constexpr Role FrameRole {4680, 2895, Arial8, Align::Left, Kind::Rectangle, {}};

// Controls with a place of their own. The words name a result label.
struct Fixed {
    std::string_view name;
    Kind kind;
    Place place;
    Font font;
    Align align;
    std::string_view words;
};

constexpr std::array<Fixed, 4> PushButtons {{
    {"Command5", Kind::PushButton, {480, 360, 3375, 600}, Arial18Bold, Align::Centre, {}},
    {"Command7", Kind::PushButton, {4680, 360, 3015, 600}, Arial18Bold, Align::Centre, {}},
    {"Command1", Kind::PushButton, {480, 6240, 2775, 600}, Arial18Bold, Align::Centre, {}},
    {"Command3", Kind::PushButton, {480, 6960, 2775, 600}, Arial18Bold, Align::Centre, {}},
}};

// The comparison area at the lower right, and the credit line along the bottom.
constexpr std::array<Fixed, 10> Others {{
    {"Shape7", Kind::Rectangle, {3360, 6240, 4335, 1335}, Arial8, Align::Left, {}},
    {"Label2", Kind::Label, {3360, 6240, 1335, 615}, Arial21Bold, Align::Centre, {}},
    {"Label11", Kind::Label, {4680, 6240, 1215, 615}, Arial21Bold, Align::Centre,
        "percentage of the second tyre against the first"},
    {"Label28", Kind::Label, {5880, 6240, 615, 615}, Arial27Bold, Align::Centre, {}},
    {"Label10", Kind::Label, {6480, 6240, 1215, 615}, Arial21Bold, Align::Centre,
        "percentage of the first tyre against the second"},
    {"Label7", Kind::Label, {3360, 6840, 4335, 135}, Arial8, Align::Left, {}},
    {"Label3", Kind::Label, {3360, 6960, 2175, 615}, Arial21Bold, Align::Centre, {}},
    {"Label6", Kind::Label, {5520, 6960, 1215, 615}, Arial21Bold, Align::Centre, "axle lift"},
    {"Label12", Kind::Label, {6720, 6960, 975, 615}, Arial21Bold, Align::Centre, "axle lift unit"},
    {"Label1", Kind::Label, {0, 8040, 9495, 255}, SansSerif8, Align::Left, {}},
}};

// Replaces the first '#' only: "row # diameter" with row 3 gives "row 3 diameter". Words without
// one come back unchanged.
std::string rowWords(std::string_view words, int row)
{
    const auto hash = words.find('#');
    if (hash == std::string_view::npos)
        return std::string(words);
    std::string text(words.substr(0, hash));
    text += std::to_string(row);
    text += words.substr(hash + 1);
    return text;
}

Control fromRole(std::string_view name, const Role& role, int rowIndex)
{
    return {name, role.kind, {role.left, RowTops[rowIndex], role.width, RowHeight}, role.font, role.align,
        role.words.empty() ? std::string() : rowWords(role.words, rowIndex + 1)};
}

std::vector<Control> build()
{
    // The names come from the model, so the rows here are the model's rows.
    static const Form1 names;
    std::vector<Control> controls;
    for (const Fixed& fixed : PushButtons)
        controls.push_back({fixed.name, fixed.kind, fixed.place, fixed.font, fixed.align, {}});
    for (std::size_t i = 0; i < Rows.size(); ++i) {
        const Row& row = Rows[i];
        const int index = static_cast<int>(i);
        const NotationRoles& roles = ByNotation[static_cast<std::size_t>(row.notation)];
        for (std::size_t k = 0; k < row.inputs.size(); ++k)
            controls.push_back(fromRole((names.*row.inputs[k]).Name, roles.inputs[k], index));
        for (std::size_t k = 0; k < row.separators.size(); ++k)
            controls.push_back(fromRole((names.*row.separators[k]).Name, roles.separators[k], index));
        controls.push_back(fromRole((names.*row.diameter).Name, DiameterRole, index));
        controls.push_back(fromRole((names.*row.unit).Name, UnitRole, index));
        controls.push_back(fromRole((names.*row.toggle).Name, i == 0 ? FirstToggleRole : ToggleRole, index));
        controls.push_back(fromRole((names.*row.frame).Name, FrameRole, index));
    }
    for (const Fixed& fixed : Others)
        controls.push_back({fixed.name, fixed.kind, fixed.place, fixed.font, fixed.align, std::string(fixed.words)});
    return controls;
}

} // namespace

const std::vector<Control>& controls()
{
    // Built on the first call and kept, so later calls return the same vector and references into
    // it stay valid between them.
    static const std::vector<Control> all = build();
    return all;
}

const Control* find(std::string_view name)
{
    for (const Control& control : controls()) {
        if (control.name == name)
            return &control;
    }
    return nullptr;
}

} // namespace layout
