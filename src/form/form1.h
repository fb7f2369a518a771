// SPDX-FileCopyrightText: 2026 tyrecalc developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The calculator's one window as a model: every control by its name, holding
// the text, caption or value that the window shows, with its designed contents.
//
// The fields of Form1 and Modulo1::CurrentUnit are the whole state of the
// program. Nothing here knows how the window is drawn; the window binds a
// widget to each of these controls and shows whatever it holds.
//
// Every table in the program names a control by its member, &Form1::Check6,
// so that a misspelt control does not build. The name as a string, "Check6",
// is written once, below; it is for the world outside: the widget's
// objectName, and a test's message.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <variant>

struct TextBox {
    std::string_view Name;
    std::string Text = {};

    bool operator==(const TextBox&) const = default;
};

struct Label {
    std::string_view Name;
    std::string Caption = {};

    bool operator==(const Label&) const = default;
};

// A two-state button. Value is 0 (released) or 1 (pressed); its Click handler
// keeps the caption in step with it.
struct CheckBox {
    std::string_view Name;
    std::int16_t Value = 0;
    std::string Caption = "-";

    bool operator==(const CheckBox&) const = default;
};

struct CommandButton {
    std::string_view Name;
    std::string Caption = {};

    bool operator==(const CommandButton&) const = default;
};

// A rectangle outline: it has a name and a place, nothing a handler can change.
struct Shape {
    std::string_view Name;

    bool operator==(const Shape&) const = default;
};

class Form1 {
public:
    std::string Caption
        = std::string(17, ' ') + "QUELLMARSH" + std::string(41, ' ') + "courtesy of KDZ" + std::string(8, ' ');

    TextBox Text1 {"Text1"}, Text2 {"Text2"}, Text3 {"Text3"}, Text4 {"Text4"}, Text5 {"Text5"}, Text6 {"Text6"},
        Text7 {"Text7"}, Text8 {"Text8"}, Text9 {"Text9"}, Text10 {"Text10"}, Text11 {"Text11"}, Text12 {"Text12"};

    // Diameters, one per row.
    Label Label4 {"Label4"}, Label19 {"Label19"}, Label8 {"Label8"}, Label23 {"Label23"}, Label13 {"Label13"},
        Label26 {"Label26"};
    // Units, one per row, and the unit of the axle lift.
    Label Label5 {"Label5", "cm"}, Label20 {"Label20", "cm"}, Label9 {"Label9", "cm"}, Label24 {"Label24", "cm"},
        Label15 {"Label15", "cm"}, Label27 {"Label27", "cm"}, Label12 {"Label12", "cm"};
    // Comparison results: left of the percent sign, right of it, the axle lift.
    Label Label11 {"Label11"}, Label10 {"Label10"}, Label6 {"Label6"};
    // Captions that no handler touches.
    Label Label1 {"Label1", "  by  rq"}, Label2 {"Label2", "ratio:"}, Label3 {"Label3", "axle lift:"},
        Label7 {"Label7"}, Label28 {"Label28", "%"}, Label34 {"Label34", "/"}, Label21 {"Label21", "/"},
        Label25 {"Label25", "R"}, Label17 {"Label17", "R"}, Label30 {"Label30", "R"}, Label29 {"Label29", "R"},
        Label31 {"Label31", "\""}, Label32 {"Label32", "\""};

    CheckBox Check1 {"Check1"}, Check2 {"Check2"}, Check3 {"Check3"}, Check4 {"Check4"}, Check5 {"Check5"},
        Check6 {"Check6"};

    CommandButton Command1 {"Command1", "compute diam"}, Command3 {"Command3", "compare"},
        Command5 {"Command5", "reset all values"}, Command7 {"Command7", "set imperial"};

    Shape Shape1 {"Shape1"}, Shape2 {"Shape2"}, Shape3 {"Shape3"}, Shape4 {"Shape4"}, Shape5 {"Shape5"},
        Shape6 {"Shape6"}, Shape7 {"Shape7"};

    // Calls visit(member) with the member pointer of every control, kind by
    // kind, each kind in the order of the lists below. Whatever goes over all
    // the controls, here or in the window, walks those lists.
    template <typename Visitor> static constexpr void forEachControl(Visitor&& visit);

    bool operator==(const Form1&) const = default;
};

// Every control of one kind, in the order of their numbers.
inline constexpr std::array TextBoxes {&Form1::Text1, &Form1::Text2, &Form1::Text3, &Form1::Text4, &Form1::Text5,
    &Form1::Text6, &Form1::Text7, &Form1::Text8, &Form1::Text9, &Form1::Text10, &Form1::Text11, &Form1::Text12};
inline constexpr std::array Labels {&Form1::Label1, &Form1::Label2, &Form1::Label3, &Form1::Label4, &Form1::Label5,
    &Form1::Label6, &Form1::Label7, &Form1::Label8, &Form1::Label9, &Form1::Label10, &Form1::Label11, &Form1::Label12,
    &Form1::Label13, &Form1::Label15, &Form1::Label17, &Form1::Label19, &Form1::Label20, &Form1::Label21,
    &Form1::Label23, &Form1::Label24, &Form1::Label25, &Form1::Label26, &Form1::Label27, &Form1::Label28,
    &Form1::Label29, &Form1::Label30, &Form1::Label31, &Form1::Label32, &Form1::Label34};
inline constexpr std::array CheckBoxes {
    &Form1::Check1, &Form1::Check2, &Form1::Check3, &Form1::Check4, &Form1::Check5, &Form1::Check6};
inline constexpr std::array CommandButtons {&Form1::Command1, &Form1::Command3, &Form1::Command5, &Form1::Command7};
inline constexpr std::array Shapes {
    &Form1::Shape1, &Form1::Shape2, &Form1::Shape3, &Form1::Shape4, &Form1::Shape5, &Form1::Shape6, &Form1::Shape7};

// The list of a kind: controlsOf<Label>() is Labels.
template <typename Control> constexpr const auto& controlsOf()
{
    if constexpr (std::is_same_v<Control, TextBox>)
        return TextBoxes;
    else if constexpr (std::is_same_v<Control, Label>)
        return Labels;
    else if constexpr (std::is_same_v<Control, CheckBox>)
        return CheckBoxes;
    else if constexpr (std::is_same_v<Control, CommandButton>)
        return CommandButtons;
    else
        return Shapes;
}

template <typename Visitor> constexpr void Form1::forEachControl(Visitor&& visit)
{
    for (const auto member : TextBoxes)
        visit(member);
    for (const auto member : Labels)
        visit(member);
    for (const auto member : CheckBoxes)
        visit(member);
    for (const auto member : CommandButtons)
        visit(member);
    for (const auto member : Shapes)
        visit(member);
}

// One control of any kind, as a table that lists controls of several kinds
// holds it: {&Form1::Text1, &Form1::Label34, &Form1::Check1}.
using AnyControl
    = std::variant<TextBox Form1::*, Label Form1::*, CheckBox Form1::*, CommandButton Form1::*, Shape Form1::*>;

// Where a control stands in the list of its kind.
template <typename Control> constexpr std::size_t kindIndex(Control Form1::*member)
{
    const auto& members = controlsOf<Control>();
    std::size_t index = 0;
    while (index < members.size() && members[index] != member)
        ++index;
    return index;
}

enum class Notation {
    Metric, // width in millimetres / aspect ratio in percent R rim in inches
    Section, // section in hundredths of an inch R rim in inches
    Diameter, // overall diameter in inches
};

// One tyre slot of the window: the one reference for which control belongs to
// which row. Control numbers do not follow the rows.
struct Row {
    Notation notation;
    std::span<TextBox Form1::*const> inputs; // in reading order
    std::span<Label Form1::*const> separators; // the "/", "R" or inch mark between and after the inputs
    Label Form1::*diameter;
    Label Form1::*unit;
    CheckBox Form1::*toggle;
    Shape Form1::*frame;
    // The toggle's place value in the comparison's selection code. It follows
    // the toggle's number, not the row.
    std::int32_t weight;
};

namespace rowControls {
inline constexpr std::array Inputs1 {&Form1::Text1, &Form1::Text2, &Form1::Text3};
inline constexpr std::array Inputs2 {&Form1::Text7, &Form1::Text8, &Form1::Text9};
inline constexpr std::array Inputs3 {&Form1::Text4, &Form1::Text5};
inline constexpr std::array Inputs4 {&Form1::Text10, &Form1::Text11};
inline constexpr std::array Inputs5 {&Form1::Text6};
inline constexpr std::array Inputs6 {&Form1::Text12};
inline constexpr std::array Separators1 {&Form1::Label34, &Form1::Label25};
inline constexpr std::array Separators2 {&Form1::Label21, &Form1::Label17};
inline constexpr std::array Separators3 {&Form1::Label30};
inline constexpr std::array Separators4 {&Form1::Label29};
inline constexpr std::array Separators5 {&Form1::Label31};
inline constexpr std::array Separators6 {&Form1::Label32};
} // namespace rowControls

// The six rows, top to bottom as on screen.
inline constexpr std::array<Row, 6> Rows {{
    {Notation::Metric, rowControls::Inputs1, rowControls::Separators1, &Form1::Label4, &Form1::Label5, &Form1::Check1,
        &Form1::Shape5, 1},
    {Notation::Metric, rowControls::Inputs2, rowControls::Separators2, &Form1::Label19, &Form1::Label20, &Form1::Check4,
        &Form1::Shape4, 1000},
    {Notation::Section, rowControls::Inputs3, rowControls::Separators3, &Form1::Label8, &Form1::Label9, &Form1::Check2,
        &Form1::Shape6, 10},
    {Notation::Section, rowControls::Inputs4, rowControls::Separators4, &Form1::Label23, &Form1::Label24,
        &Form1::Check5, &Form1::Shape3, 10000},
    {Notation::Diameter, rowControls::Inputs5, rowControls::Separators5, &Form1::Label13, &Form1::Label15,
        &Form1::Check3, &Form1::Shape1, 100},
    {Notation::Diameter, rowControls::Inputs6, rowControls::Separators6, &Form1::Label26, &Form1::Label27,
        &Form1::Check6, &Form1::Shape2, 100000},
}};

// The rows in the order of their toggles' numbers, Check1 to Check6 (rows 1, 3,
// 5, 2, 4, 6). The comparison, the unit switch and the reset walk the diameter
// labels in this order.
inline constexpr std::array<std::size_t, 6> RowsByToggle {0, 2, 4, 1, 3, 5};

// The seven unit labels, in the order in which the unit switch relabels them.
inline constexpr std::array UnitLabels {&Form1::Label5, &Form1::Label9, &Form1::Label12, &Form1::Label15,
    &Form1::Label20, &Form1::Label24, &Form1::Label27};
