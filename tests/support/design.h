// SPDX-FileCopyrightText: 2026 tyrecalc developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The window as it was designed, typed in here as literal data for the tests
// to hold the real widgets to. Nothing here is read from the program: a wrong
// place, font or order in the program then fails a test instead of passing
// it.
//
// Places are the designer's twips, divided by 15 for pixels at 96 dots per
// inch. Point sizes become pixel sizes at 96 dots per inch, rounded to the
// nearest pixel: 8.25 -> 11, 18 -> 24, 20.25 -> 27, 21.75 -> 29, 27.75 -> 37.
#pragma once

#include <QRect>

#include <array>
#include <string_view>

namespace design {

// The kind decides which order list a control belongs to. Input fields, toggles and push buttons
// (12 + 6 + 4 = 22) stand in FocusOrder and WindowedFrontToBack; the two label kinds and the
// rectangles (29 + 7 = 36) stand in LabelsFrontToBack. Together they make up the 58 entries of
// Controls, so a control that changes between these groups has to move between the lists too.
enum class Kind {
    InputField,
    OpaqueLabel, // filled with the button face colour
    TransparentLabel, // the picture shows around its glyphs
    Toggle, // a push button that stays down
    PushButton,
    Rectangle, // a one-pixel outline that lets clicks through
};

// None goes with the rectangles, which have no text to align. Left is used for the diameter labels
// of the six rows, the filler and the credit line; the rest of the texts are centred.
enum class Align { None, Left, Centre };

// Sizes are stored in pixels, already converted from points, so a test can compare them without
// knowing the screen's resolution: 21.75 points * 96 / 72 = 29 pixels.
struct Font {
    const char* family; // nullptr: the control shows no text
    int pixelSize;
    // 400 is normal and 700 is bold.
    int weight;
};

// For the rectangles. The family is a null pointer, so test it before making a string of it.
inline constexpr Font NoFont {nullptr, 0, 0};
inline constexpr Font Arial8 {"Arial", 11, 400};
inline constexpr Font Arial18Bold {"Arial", 24, 700};
// The names keep only the whole points: this is 20.25 points, hence 27 pixels and not the 26.67 of
// a plain 20. The toggles of rows 2 to 6 use it, while the toggle of row 1 has Arial21Bold; that
// difference is part of the design.
inline constexpr Font Arial20Bold {"Arial", 27, 700};
inline constexpr Font Arial21Bold {"Arial", 29, 700};
inline constexpr Font Arial27Bold {"Arial", 37, 700};
inline constexpr Font SansSerif8 {"MS Sans Serif", 11, 400};

// A twip is 1/1440 inch. Keeping the places in a type of their own, apart from QRect, means that
// they reach pixel code only through pixels().
struct Twips {
    int left;
    int top;
    int width;
    int height;
};

struct Control {
    // The key that find() looks up and that the order lists below repeat. It has to be unique in
    // the table, because find() stops at the first match.
    const char* name;
    const char* role;
    Kind kind;
    Twips place;
    Font font;
    Align align;
    // An empty string means a control that can show text but starts without any, such as an input
    // field; the null pointer means that there is no text at all.
    const char* caption; // at start; nullptr for a rectangle
};

// 1440 twips per inch / 96 pixels per inch = 15.
inline constexpr int TwipsPerPixel = 15;

constexpr QRect pixels(const Twips& t)
{
    // Integer division drops any remainder, which is harmless only because the assertion on
    // wholePixels() below admits no remainder in the table. The reset button's {480, 360, 3375,
    // 600} becomes x 32, y 24, width 225, height 40.
    return {t.left / TwipsPerPixel, t.top / TwipsPerPixel, t.width / TwipsPerPixel, t.height / TwipsPerPixel};
}

// The client area and the picture, in pixels.
inline constexpr int ClientWidth = 543;
// The lowest control, the credit line, ends at (8040 + 255) / 15 = 553, three pixels above this
// edge.
inline constexpr int ClientHeight = 556;
// The picture is 94 pixels wider than the client area and 4 pixels shorter, so neither size can
// stand in for the other.
inline constexpr int PictureWidth = 637;
inline constexpr int PictureHeight = 552;

// clang-format off
inline constexpr std::array<Control, 58> Controls {{
    {"Command5", "reset button",     Kind::PushButton, {480, 360, 3375, 600},  Arial18Bold, Align::Centre, "reset all values"},
    {"Command7", "unit button",      Kind::PushButton, {4680, 360, 3015, 600}, Arial18Bold, Align::Centre, "set imperial"},
    {"Command1", "compute button",   Kind::PushButton, {480, 6240, 2775, 600}, Arial18Bold, Align::Centre, "compute diam"},
    {"Command3", "compare button",   Kind::PushButton, {480, 6960, 2775, 600}, Arial18Bold, Align::Centre, "compare"},

    {"Text1",   "row 1 width field",    Kind::InputField,       {480, 1320, 975, 615},  Arial21Bold, Align::Centre, ""},
    {"Label34", "row 1 slash",          Kind::TransparentLabel, {1440, 1320, 255, 615}, Arial27Bold, Align::Centre, "/"},
    {"Text2",   "row 1 aspect field",   Kind::InputField,       {1680, 1320, 855, 615}, Arial21Bold, Align::Centre, ""},
    {"Label25", "row 1 R",              Kind::TransparentLabel, {2520, 1320, 495, 615}, Arial27Bold, Align::Centre, "R"},
    {"Text3",   "row 1 rim field",      Kind::InputField,       {3000, 1320, 855, 615}, Arial21Bold, Align::Centre, ""},
    {"Label4",  "row 1 diameter label", Kind::OpaqueLabel,      {4680, 1320, 1455, 615}, Arial21Bold, Align::Left, ""},
    {"Label5",  "row 1 unit label",     Kind::OpaqueLabel,      {6120, 1320, 975, 615}, Arial21Bold, Align::Centre, "cm"},
    {"Check1",  "row 1 toggle",         Kind::Toggle,           {7080, 1320, 615, 615}, Arial21Bold, Align::Centre, "-"},
    {"Shape5",  "row 1 frame",          Kind::Rectangle,        {4680, 1320, 2895, 615}, NoFont, Align::None, nullptr},

    {"Text7",   "row 2 width field",    Kind::InputField,       {480, 2040, 975, 615},  Arial21Bold, Align::Centre, ""},
    {"Label21", "row 2 slash",          Kind::TransparentLabel, {1440, 2040, 255, 615}, Arial27Bold, Align::Centre, "/"},
    {"Text8",   "row 2 aspect field",   Kind::InputField,       {1680, 2040, 855, 615}, Arial21Bold, Align::Centre, ""},
    {"Label17", "row 2 R",              Kind::TransparentLabel, {2520, 2040, 495, 615}, Arial27Bold, Align::Centre, "R"},
    {"Text9",   "row 2 rim field",      Kind::InputField,       {3000, 2040, 855, 615}, Arial21Bold, Align::Centre, ""},
    {"Label19", "row 2 diameter label", Kind::OpaqueLabel,      {4680, 2040, 1455, 615}, Arial21Bold, Align::Left, ""},
    {"Label20", "row 2 unit label",     Kind::OpaqueLabel,      {6120, 2040, 975, 615}, Arial21Bold, Align::Centre, "cm"},
    {"Check4",  "row 2 toggle",         Kind::Toggle,           {7080, 2040, 615, 615}, Arial20Bold, Align::Centre, "-"},
    {"Shape4",  "row 2 frame",          Kind::Rectangle,        {4680, 2040, 2895, 615}, NoFont, Align::None, nullptr},

    {"Text4",   "row 3 section field",  Kind::InputField,       {1560, 2880, 975, 615}, Arial21Bold, Align::Centre, ""},
    {"Label30", "row 3 R",              Kind::TransparentLabel, {2520, 2880, 495, 615}, Arial27Bold, Align::Centre, "R"},
    {"Text5",   "row 3 rim field",      Kind::InputField,       {3000, 2880, 855, 615}, Arial21Bold, Align::Centre, ""},
    {"Label8",  "row 3 diameter label", Kind::OpaqueLabel,      {4680, 2880, 1455, 615}, Arial21Bold, Align::Left, ""},
    {"Label9",  "row 3 unit label",     Kind::OpaqueLabel,      {6120, 2880, 975, 615}, Arial21Bold, Align::Centre, "cm"},
    {"Check2",  "row 3 toggle",         Kind::Toggle,           {7080, 2880, 615, 615}, Arial20Bold, Align::Centre, "-"},
    {"Shape6",  "row 3 frame",          Kind::Rectangle,        {4680, 2880, 2895, 615}, NoFont, Align::None, nullptr},

    {"Text10",  "row 4 section field",  Kind::InputField,       {1560, 3600, 975, 615}, Arial21Bold, Align::Centre, ""},
    {"Label29", "row 4 R",              Kind::TransparentLabel, {2520, 3600, 495, 615}, Arial27Bold, Align::Centre, "R"},
    {"Text11",  "row 4 rim field",      Kind::InputField,       {3000, 3600, 855, 615}, Arial21Bold, Align::Centre, ""},
    {"Label23", "row 4 diameter label", Kind::OpaqueLabel,      {4680, 3600, 1455, 615}, Arial21Bold, Align::Left, ""},
    {"Label24", "row 4 unit label",     Kind::OpaqueLabel,      {6120, 3600, 975, 615}, Arial21Bold, Align::Centre, "cm"},
    {"Check5",  "row 4 toggle",         Kind::Toggle,           {7080, 3600, 615, 615}, Arial20Bold, Align::Centre, "-"},
    {"Shape3",  "row 4 frame",          Kind::Rectangle,        {4680, 3600, 2895, 615}, NoFont, Align::None, nullptr},

    {"Text6",   "row 5 diameter field", Kind::InputField,       {2160, 4440, 1335, 615}, Arial21Bold, Align::Centre, ""},
    {"Label31", "row 5 inch mark",      Kind::TransparentLabel, {3600, 4440, 255, 615}, Arial27Bold, Align::Centre, "\""},
    {"Label13", "row 5 diameter label", Kind::OpaqueLabel,      {4680, 4440, 1455, 615}, Arial21Bold, Align::Left, ""},
    {"Label15", "row 5 unit label",     Kind::OpaqueLabel,      {6120, 4440, 975, 615}, Arial21Bold, Align::Centre, "cm"},
    {"Check3",  "row 5 toggle",         Kind::Toggle,           {7080, 4440, 615, 615}, Arial20Bold, Align::Centre, "-"},
    {"Shape1",  "row 5 frame",          Kind::Rectangle,        {4680, 4440, 2895, 615}, NoFont, Align::None, nullptr},

    {"Text12",  "row 6 diameter field", Kind::InputField,       {2160, 5160, 1335, 615}, Arial21Bold, Align::Centre, ""},
    {"Label32", "row 6 inch mark",      Kind::TransparentLabel, {3600, 5160, 255, 615}, Arial27Bold, Align::Centre, "\""},
    {"Label26", "row 6 diameter label", Kind::OpaqueLabel,      {4680, 5160, 1455, 615}, Arial21Bold, Align::Left, ""},
    {"Label27", "row 6 unit label",     Kind::OpaqueLabel,      {6120, 5160, 975, 615}, Arial21Bold, Align::Centre, "cm"},
    {"Check6",  "row 6 toggle",         Kind::Toggle,           {7080, 5160, 615, 615}, Arial20Bold, Align::Centre, "-"},
    {"Shape2",  "row 6 frame",          Kind::Rectangle,        {4680, 5160, 2895, 615}, NoFont, Align::None, nullptr},

    {"Shape7",  "comparison frame",     Kind::Rectangle,   {3360, 6240, 4335, 1335}, NoFont, Align::None, nullptr},
    {"Label2",  "ratio heading",        Kind::OpaqueLabel, {3360, 6240, 1335, 615}, Arial21Bold, Align::Centre, "ratio:"},
    {"Label11", "first percentage",     Kind::OpaqueLabel, {4680, 6240, 1215, 615}, Arial21Bold, Align::Centre, ""},
    {"Label28", "percent sign",         Kind::OpaqueLabel, {5880, 6240, 615, 615},  Arial27Bold, Align::Centre, "%"},
    {"Label10", "second percentage",    Kind::OpaqueLabel, {6480, 6240, 1215, 615}, Arial21Bold, Align::Centre, ""},
    {"Label7",  "filler between lines", Kind::OpaqueLabel, {3360, 6840, 4335, 135}, Arial8,      Align::Left,   ""},
    {"Label3",  "lift heading",         Kind::OpaqueLabel, {3360, 6960, 2175, 615}, Arial21Bold, Align::Centre, "axle lift:"},
    {"Label6",  "axle lift",            Kind::OpaqueLabel, {5520, 6960, 1215, 615}, Arial21Bold, Align::Centre, ""},
    {"Label12", "lift unit",            Kind::OpaqueLabel, {6720, 6960, 975, 615},  Arial21Bold, Align::Centre, "cm"},

    {"Label1",  "credit line",          Kind::OpaqueLabel, {0, 8040, 9495, 255},    SansSerif8,  Align::Left,   "  by  rq"},
}};

// The order does not follow the screen from top to bottom. After the buttons and four toggles, the
// fields go through row 1 (Text1 to Text3), row 3, row 5, then back to rows 2, 4 and 6; the
// toggles of rows 5 and 6 come last.
inline constexpr std::array<const char*, 22> FocusOrder {
    "Command1", "Command3", "Command5", "Check1", "Check2", "Check4", "Check5",
    "Text1", "Text2", "Text3", "Text4", "Text5", "Text6", "Text7", "Text8", "Text9", "Text10", "Text11", "Text12",
    "Command7", "Check3", "Check6",
};

// The order matters because neighbours overlap: Label4 ends at 4680 + 1455 = 6135 twips and Label5
// starts at 6120, so they share one pixel column, and Label5, listed earlier, shows there. The
// frames have to precede the opaque labels they surround, or the labels' fill would cover the
// outline.
inline constexpr std::array<const char*, 36> LabelsFrontToBack {
    "Shape7", "Label12", "Label3", "Label2", "Label7", "Label6",
    "Shape6", "Shape5", "Shape4", "Shape3", "Shape2", "Shape1",
    "Label1", "Label27", "Label26", "Label15", "Label13", "Label11", "Label9", "Label5",
    "Label34", "Label32", "Label31", "Label30", "Label29", "Label28", "Label25", "Label24",
    "Label23", "Label21", "Label20", "Label19", "Label17", "Label10", "Label8", "Label4",
};

// Exactly FocusOrder read backwards: the last control to get the focus is the front one. A control
// added to one list belongs at the mirrored position in the other.
inline constexpr std::array<const char*, 22> WindowedFrontToBack {
    "Check6", "Check3", "Command7",
    "Text12", "Text11", "Text10", "Text9", "Text8", "Text7", "Text6", "Text5", "Text4", "Text3", "Text2", "Text1",
    "Check5", "Check4", "Check2", "Check1", "Command5", "Command3", "Command1",
};
// clang-format on

// The control of that name, or nullptr.
constexpr const Control* find(std::string_view name)
{
    // The result points into the table itself, which lives as long as the program, so callers may
    // keep it and must not free it.
    for (const Control& control : Controls) {
        // The string_view on the right makes this compare characters, not pointer values; upper
        // and lower case count as different.
        if (control.name == name)
            return &control;
    }
    // Callers have to check for this before using the result, as box() does.
    return nullptr;
}

// Every place of the design is a whole number of pixels; a typing slip that
// breaks this would otherwise be rounded away.
constexpr bool wholePixels()
{
    for (const Control& control : Controls) {
        for (const int twips : {control.place.left, control.place.top, control.place.width, control.place.height}) {
            // With 3370 typed for 3375, the remainder is 10 and the check fails; unchecked, the
            // width would become 224 pixels instead of 225.
            if (twips % TwipsPerPixel != 0)
                return false;
        }
    }
    return true;
}
// Evaluated by the compiler, so a place that is not whole pixels stops the build of every test
// that includes this header. A slip by a multiple of 15 still passes, such as 3360 for 3375.
static_assert(wholePixels());

// A control's box in pixels; an empty box for a name the design does not have.
constexpr QRect box(std::string_view name)
{
    const Control* control = find(name);
    // QRect() has width and height 0, so a misspelt name raises no error here but gives a box that
    // no control of the table has. For "Label7" the result is x 224, y 456, width 289, height 9.
    return control != nullptr ? pixels(control->place) : QRect();
}

} // namespace design
