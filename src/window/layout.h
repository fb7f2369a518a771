// SPDX-FileCopyrightText: 2026 tyrecalc developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Where every control of the window stands, how it looks, in which order it
// is stacked and visited by Tab, and in which order a screen reader meets it.
// The window builds its widgets from these tables in one loop, and the tests
// read the same tables, so each fact lives here once.
//
// Places are in twips, the unit the layout was designed in; at 15 twips a pixel
// every one of them is a whole number of pixels.
#pragma once

#include <array>
#include <string>
#include <string_view>
#include <vector>

namespace layout {

inline constexpr int TwipsPerPixel = 15;

// The client area, in pixels: fixed, the window cannot be resized.
inline constexpr int ClientWidth = 8145 / TwipsPerPixel;
inline constexpr int ClientHeight = 8340 / TwipsPerPixel;

// The background picture, in logical pixels, drawn unscaled from the top-left
// corner. It is wider than the client area and 4 pixels shorter.
inline constexpr int PictureWidth = 637;
inline constexpr int PictureHeight = 552;

enum class Kind {
    InputField,
    Label, // opaque: filled with the button face colour
    TransparentLabel, // the picture shows around its glyphs
    Toggle,
    PushButton,
    Rectangle, // a one-pixel outline that takes no mouse input
};

enum class Align { Left, Centre };

struct Font {
    std::string_view family;
    int pixelSize; // the design's points at 96 dots per inch
    bool bold;
};

// The fonts in use, by their size in points.
inline constexpr Font Arial8 = {"Arial", 11, false};
inline constexpr Font Arial18Bold = {"Arial", 24, true};
inline constexpr Font Arial20Bold = {"Arial", 27, true};
inline constexpr Font Arial21Bold = {"Arial", 29, true};
inline constexpr Font Arial27Bold = {"Arial", 37, true};
inline constexpr Font SansSerif8 = {"MS Sans Serif", 11, false};

// A rectangle in twips.
struct Place {
    int left;
    int top;
    int width;
    int height;
};

struct Control {
    std::string_view name; // the control's name on the form and its widget's objectName
    Kind kind;
    Place place;
    Font font;
    Align align;
    // What a screen reader calls it: the role of a field, a toggle or a
    // result label ("row 1 diameter"), whose shown value is then read as its
    // text. Empty where the caption says it all.
    std::string accessibleName;
};

// All 58 controls: the push buttons, the six rows, the comparison area and the
// credit line.
const std::vector<Control>& controls();

// The control with that name, or nullptr.
const Control* find(std::string_view name);

// Front to back. The input fields, toggles and push buttons do not overlap one
// another and all stand in front of the labels and rectangles.
inline constexpr std::array<std::string_view, 22> WindowedFrontToBack {
    "Check6",
    "Check3",
    "Command7",
    "Text12",
    "Text11",
    "Text10",
    "Text9",
    "Text8",
    "Text7",
    "Text6",
    "Text5",
    "Text4",
    "Text3",
    "Text2",
    "Text1",
    "Check5",
    "Check4",
    "Check2",
    "Check1",
    "Command5",
    "Command3",
    "Command1",
};
// Every rectangle stands in front of the labels it outlines.
inline constexpr std::array<std::string_view, 36> LabelsFrontToBack {
    "Shape7",
    "Label12",
    "Label3",
    "Label2",
    "Label7",
    "Label6",
    "Shape6",
    "Shape5",
    "Shape4",
    "Shape3",
    "Shape2",
    "Shape1",
    "Label1",
    "Label27",
    "Label26",
    "Label15",
    "Label13",
    "Label11",
    "Label9",
    "Label5",
    "Label34",
    "Label32",
    "Label31",
    "Label30",
    "Label29",
    "Label28",
    "Label25",
    "Label24",
    "Label23",
    "Label21",
    "Label20",
    "Label19",
    "Label17",
    "Label10",
    "Label8",
    "Label4",
};

// The Tab order. The input fields come row 1, 3, 5, 2, 4, 6, and two toggles
// come last.
inline constexpr std::array<std::string_view, 22> FocusOrder {
    "Command1",
    "Command3",
    "Command5",
    "Check1",
    "Check2",
    "Check4",
    "Check5",
    "Text1",
    "Text2",
    "Text3",
    "Text4",
    "Text5",
    "Text6",
    "Text7",
    "Text8",
    "Text9",
    "Text10",
    "Text11",
    "Text12",
    "Command7",
    "Check3",
    "Check6",
};

// The order in which a screen reader walks the window: the two buttons at the
// top, each row left to right from top to bottom, the two buttons at the lower
// left, then the comparison line by line and the credit line. The rectangles
// and the filler between the comparison's lines only draw, and are left out.
inline constexpr std::array<std::string_view, 50> ReadingOrder {
    "Command5",
    "Command7",
    "Text1",
    "Label34",
    "Text2",
    "Label25",
    "Text3",
    "Label4",
    "Label5",
    "Check1",
    "Text7",
    "Label21",
    "Text8",
    "Label17",
    "Text9",
    "Label19",
    "Label20",
    "Check4",
    "Text4",
    "Label30",
    "Text5",
    "Label8",
    "Label9",
    "Check2",
    "Text10",
    "Label29",
    "Text11",
    "Label23",
    "Label24",
    "Check5",
    "Text6",
    "Label31",
    "Label13",
    "Label15",
    "Check3",
    "Text12",
    "Label32",
    "Label26",
    "Label27",
    "Check6",
    "Command1",
    "Command3",
    "Label2",
    "Label11",
    "Label28",
    "Label10",
    "Label3",
    "Label6",
    "Label12",
    "Label1",
};

} // namespace layout
