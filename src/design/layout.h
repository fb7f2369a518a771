// SPDX-FileCopyrightText: 2026 tyrecalc developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Where every control of the window stands, how it looks, in which order it
// is stacked and visited by Tab, and in which order a screen reader meets it.
// The window builds its widgets from these tables in one loop, and the
// browser's page is written from them, so each fact lives here once. Every table names a control by its model's member,
// so a misspelt control does not build.
//
// Places are in twips, the unit the layout was designed in; at 15 twips a pixel
// every one of them is a whole number of pixels.
#pragma once

#include "form/form1.h"

#include <array>
#include <limits>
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

// How many characters an input field takes: as many as a text can hold, since
// the design sets no limit.
inline constexpr int InputMaxLength = std::numeric_limits<int>::max();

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
    AnyControl control; // the control of the model that its widget shows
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

// Front to back. The input fields, toggles and push buttons do not overlap one
// another and all stand in front of the labels and rectangles.
inline constexpr std::array<AnyControl, 22> WindowedFrontToBack {
    &Form1::Check6,
    &Form1::Check3,
    &Form1::Command7,
    &Form1::Text12,
    &Form1::Text11,
    &Form1::Text10,
    &Form1::Text9,
    &Form1::Text8,
    &Form1::Text7,
    &Form1::Text6,
    &Form1::Text5,
    &Form1::Text4,
    &Form1::Text3,
    &Form1::Text2,
    &Form1::Text1,
    &Form1::Check5,
    &Form1::Check4,
    &Form1::Check2,
    &Form1::Check1,
    &Form1::Command5,
    &Form1::Command3,
    &Form1::Command1,
};
// Every rectangle stands in front of the labels it outlines.
inline constexpr std::array<AnyControl, 36> LabelsFrontToBack {
    &Form1::Shape7,
    &Form1::Label12,
    &Form1::Label3,
    &Form1::Label2,
    &Form1::Label7,
    &Form1::Label6,
    &Form1::Shape6,
    &Form1::Shape5,
    &Form1::Shape4,
    &Form1::Shape3,
    &Form1::Shape2,
    &Form1::Shape1,
    &Form1::Label1,
    &Form1::Label27,
    &Form1::Label26,
    &Form1::Label15,
    &Form1::Label13,
    &Form1::Label11,
    &Form1::Label9,
    &Form1::Label5,
    &Form1::Label34,
    &Form1::Label32,
    &Form1::Label31,
    &Form1::Label30,
    &Form1::Label29,
    &Form1::Label28,
    &Form1::Label25,
    &Form1::Label24,
    &Form1::Label23,
    &Form1::Label21,
    &Form1::Label20,
    &Form1::Label19,
    &Form1::Label17,
    &Form1::Label10,
    &Form1::Label8,
    &Form1::Label4,
};

// The Tab order. The input fields come row 1, 3, 5, 2, 4, 6, and two toggles
// come last.
inline constexpr std::array<AnyControl, 22> FocusOrder {
    &Form1::Command1,
    &Form1::Command3,
    &Form1::Command5,
    &Form1::Check1,
    &Form1::Check2,
    &Form1::Check4,
    &Form1::Check5,
    &Form1::Text1,
    &Form1::Text2,
    &Form1::Text3,
    &Form1::Text4,
    &Form1::Text5,
    &Form1::Text6,
    &Form1::Text7,
    &Form1::Text8,
    &Form1::Text9,
    &Form1::Text10,
    &Form1::Text11,
    &Form1::Text12,
    &Form1::Command7,
    &Form1::Check3,
    &Form1::Check6,
};

// The order in which a screen reader walks the window: the two buttons at the
// top, each row left to right from top to bottom, the two buttons at the lower
// left, then the comparison line by line and the credit line. The rectangles
// and the filler between the comparison's lines only draw, and are left out.
inline constexpr std::array<AnyControl, 50> ReadingOrder {
    &Form1::Command5,
    &Form1::Command7,
    &Form1::Text1,
    &Form1::Label34,
    &Form1::Text2,
    &Form1::Label25,
    &Form1::Text3,
    &Form1::Label4,
    &Form1::Label5,
    &Form1::Check1,
    &Form1::Text7,
    &Form1::Label21,
    &Form1::Text8,
    &Form1::Label17,
    &Form1::Text9,
    &Form1::Label19,
    &Form1::Label20,
    &Form1::Check4,
    &Form1::Text4,
    &Form1::Label30,
    &Form1::Text5,
    &Form1::Label8,
    &Form1::Label9,
    &Form1::Check2,
    &Form1::Text10,
    &Form1::Label29,
    &Form1::Text11,
    &Form1::Label23,
    &Form1::Label24,
    &Form1::Check5,
    &Form1::Text6,
    &Form1::Label31,
    &Form1::Label13,
    &Form1::Label15,
    &Form1::Check3,
    &Form1::Text12,
    &Form1::Label32,
    &Form1::Label26,
    &Form1::Label27,
    &Form1::Check6,
    &Form1::Command1,
    &Form1::Command3,
    &Form1::Label2,
    &Form1::Label11,
    &Form1::Label28,
    &Form1::Label10,
    &Form1::Label3,
    &Form1::Label6,
    &Form1::Label12,
    &Form1::Label1,
};

} // namespace layout
