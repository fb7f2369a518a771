// SPDX-FileCopyrightText: 2026 tyrecalc developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Writes the browser's page of the window from the window's design: every
// control as an HTML element where the design places it, with its kind, font,
// alignment, caption, stacking, Tab order, reading order (the order of the
// elements), name and words; and the characters each font must carry.
//
//   tyrecalc_page_writer STYLE OUT
//
// writes OUT/index.html, OUT/tyrecalc.css (the rules of STYLE, the kinds'
// looks, followed by every control's place), OUT/bold.txt and OUT/regular.txt
// (the characters that the bold and the regular face show), and OUT/sizes.txt
// (the window's and the picture's sizes, for the pictures' cut). The page's script
// gives the elements life; it finds them by the controls' names and knows
// nothing of where they stand.
#include "design/layout.h"
#include "design/words.h"
#include "form/form1.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <set>
#include <sstream>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace {

std::string escaped(std::string_view text)
{
    std::string out;
    for (const char c : text) {
        switch (c) {
        case '&':
            out += "&amp;";
            break;
        case '<':
            out += "&lt;";
            break;
        case '>':
            out += "&gt;";
            break;
        case '"':
            out += "&quot;";
            break;
        case '\n':
            out += "&#10;";
            break;
        default:
            out += c;
        }
    }
    return out;
}

// The text with its runs of blanks made one and its ends trimmed, as a
// screen reader says a caption padded with blanks.
std::string simplified(std::string_view text)
{
    std::string out;
    for (const char c : text) {
        if (c != ' ')
            out += c;
        else if (!out.empty() && out.back() != ' ')
            out += c;
    }
    while (!out.empty() && out.back() == ' ')
        out.pop_back();
    return out;
}

std::string px(int twips)
{
    return std::to_string(twips / layout::TwipsPerPixel) + "px";
}

std::string nameOf(AnyControl control)
{
    static const Form1 form;
    return std::visit([](auto member) { return std::string((form.*member).Name); }, control);
}

// The caption a control shows before any handler runs.
std::string captionOf(AnyControl control)
{
    static const Form1 form;
    return std::visit(
        []<typename Control>(Control Form1::*member) -> std::string {
            if constexpr (std::is_same_v<Control,
                              Label> || std::is_same_v<Control, CommandButton> || std::is_same_v<Control, CheckBox>)
                return (form.*member).Caption;
            else
                return {};
        },
        control);
}

template <std::size_t N> int placeIn(const std::array<AnyControl, N>& order, AnyControl control)
{
    for (std::size_t i = 0; i < order.size(); ++i) {
        if (order[i] == control)
            return static_cast<int>(i);
    }
    return -1;
}

std::string fontFamily(const layout::Font& font)
{
    std::string quoted = "\"";
    quoted += font.family;
    quoted += '"';
    return quoted;
}

std::string element(const layout::Control& control, bool read)
{
    const std::string id = nameOf(control.control);
    const int focus = placeIn(layout::FocusOrder, control.control);
    // The window opens with the focus on the first control of the Tab order.
    const std::string tab
        = focus < 0 ? "" : " tabindex=\"" + std::to_string(focus + 1) + "\"" + (focus == 0 ? " autofocus" : "");
    const std::string words = words::fixedWords(control.control);
    const std::string title = words.empty() ? "" : " title=\"" + escaped(words) + "\"";
    const std::string name
        = control.accessibleName.empty() ? "" : " aria-label=\"" + escaped(control.accessibleName) + "\"";
    const std::string caption = escaped(captionOf(control.control));
    switch (control.kind) {
    case layout::Kind::InputField:
        return "<input id=\"" + id
            + "\" class=\"field\" type=\"text\" inputmode=\"text\" autocomplete=\"off\" "
              "autocapitalize=\"off\" spellcheck=\"false\" maxlength=\""
            + std::to_string(layout::InputMaxLength) + "\"" + tab + name + title + ">";
    case layout::Kind::Toggle:
        return "<button id=\"" + id + "\" class=\"toggle\" type=\"button\" aria-pressed=\"false\"" + tab + name + title
            + ">" + caption + "</button>";
    case layout::Kind::PushButton:
        return "<button id=\"" + id + "\" class=\"push\" type=\"button\"" + tab + ">" + caption + "</button>";
    case layout::Kind::Rectangle:
        return "<div id=\"" + id + "\" class=\"shape\" aria-hidden=\"true\"></div>";
    case layout::Kind::Label:
    case layout::Kind::TransparentLabel: {
        const std::string look = control.kind == layout::Kind::Label ? "label" : "label clear";
        const std::string hidden = read ? "" : " aria-hidden=\"true\"";
        // A named label is a result, or the unit of one: its name says what
        // it is and its text is the value, and a screen reader hears a new one.
        if (!control.accessibleName.empty())
            return "<output id=\"" + id + "\" class=\"" + look + "\"" + name + ">" + caption + "</output>";
        return "<div id=\"" + id + "\" class=\"" + look + "\"" + hidden + ">" + caption + "</div>";
    }
    }
    return {};
}

std::string rule(const layout::Control& control)
{
    const layout::Place& place = control.place;
    std::string css = "#";
    css += nameOf(control.control) + "{left:" + px(place.left) + ";top:" + px(place.top) + ";width:" + px(place.width)
        + ";height:" + px(place.height);
    if (control.kind != layout::Kind::Rectangle) {
        css += ";font:" + std::string(control.font.bold ? "700 " : "400 ") + std::to_string(control.font.pixelSize)
            + "px/" + "var(--line) " + fontFamily(control.font);
        css += std::string(";text-align:") + (control.align == layout::Align::Left ? "left" : "center");
        // The desktop draws a caption in the largest face a pixel lower than
        // the browser sets it from the top of its box.
        const bool label = control.kind == layout::Kind::Label || control.kind == layout::Kind::TransparentLabel;
        if (label && control.font.pixelSize == layout::Arial27Bold.pixelSize)
            css += ";padding-top:1px";
    }
    // Labels and rectangles stack among themselves; the fields, toggles and
    // buttons all stand in front of them.
    const int label = placeIn(layout::LabelsFrontToBack, control.control);
    const int windowed = placeIn(layout::WindowedFrontToBack, control.control);
    const int z = label >= 0 ? static_cast<int>(layout::LabelsFrontToBack.size()) - label
                             : 100 + static_cast<int>(layout::WindowedFrontToBack.size()) - windowed;
    css += ";z-index:" + std::to_string(z) + "}\n";
    return css;
}

bool write(const std::filesystem::path& path, const std::string& text)
{
    std::ofstream out(path, std::ios::binary);
    out << text;
    out.close();
    if (!out) {
        std::cerr << "tyrecalc_page_writer: cannot write " << path.string() << "\n";
        return false;
    }
    return true;
}

std::string characters(const std::set<char>& shown)
{
    return std::string(shown.begin(), shown.end()) + "\n";
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 3) {
        std::cerr << "usage: tyrecalc_page_writer STYLE OUT\n";
        return 2;
    }
    std::ifstream styleFile(argv[1], std::ios::binary);
    std::stringstream style;
    style << styleFile.rdbuf();
    if (!styleFile) {
        std::cerr << "tyrecalc_page_writer: cannot read " << argv[1] << "\n";
        return 1;
    }
    const std::filesystem::path out = argv[2];
    const Form1 form;

    std::string css = style.str();
    css += "#Form1{width:" + std::to_string(layout::ClientWidth) + "px;height:" + std::to_string(layout::ClientHeight)
        + "px"
        // Centred, with its left edge on a whole device pixel at the usual
        // ratios (multiples of 0.25): at half a pixel the picture is drawn
        // resampled, blurred.
        + ";margin-left:max(0px,round(down,(100% - " + std::to_string(layout::ClientWidth)
        + "px) / 2,4px))"
        // The pictures are cut to the window's width: scaled to their height,
        // each keeps one of its pixels to a logical pixel of the window.
        + ";background-size:auto " + std::to_string(layout::PictureHeight) + "px;font:400 "
        + std::to_string(layout::Arial8.pixelSize) + "px " + fontFamily(layout::Arial8) + "}\n";

    // The elements in reading order; what only draws comes after, unread.
    std::vector<const layout::Control*> ordered;
    for (const AnyControl control : layout::ReadingOrder) {
        for (const layout::Control& c : layout::controls()) {
            if (c.control == control)
                ordered.push_back(&c);
        }
    }
    const std::size_t read = ordered.size();
    for (const layout::Control& c : layout::controls()) {
        if (placeIn(layout::ReadingOrder, c.control) < 0)
            ordered.push_back(&c);
    }

    std::set<char> bold;
    std::set<char> regular;
    // A field shows whatever is typed into it; the page's faces carry every
    // printable ASCII character, and the browser's own fonts the rest.
    for (char c = ' '; c <= '~'; ++c)
        bold.insert(c);
    std::string body;
    for (std::size_t i = 0; i < ordered.size(); ++i) {
        const layout::Control& control = *ordered[i];
        body += element(control, i < read) + "\n";
        css += rule(control);
        if (!control.font.bold) {
            for (const char c : captionOf(control.control))
                regular.insert(c);
        }
    }

    const std::string caption = escaped(form.Caption);
    std::string html = "<!doctype html>\n"
                       "<html lang=\"en\">\n"
                       "<head>\n"
                       "<meta charset=\"utf-8\">\n"
                       "<meta name=\"viewport\" content=\"width="
        + std::to_string(layout::ClientWidth)
        + "\">\n"
          "<meta name=\"color-scheme\" content=\"light dark\">\n"
          "<title>"
        + caption
        + "</title>\n"
          "<link rel=\"stylesheet\" href=\"tyrecalc.css\">\n"
          // What the window's first paint waits for, asked for at once rather
          // than once the stylesheet is applied: both faces, and the picture
          // for the scheme and the screen's ratio.
          "<link rel=\"preload\" href=\"LiberationSans-Bold.woff2\" as=\"font\" type=\"font/woff2\" crossorigin>\n"
          "<link rel=\"preload\" href=\"LiberationSans-Regular.woff2\" as=\"font\" type=\"font/woff2\" crossorigin>\n"
          "<link rel=\"preload\" as=\"image\" imagesrcset=\"background.jpg 1x, background@2x.jpg 2x\" "
          "media=\"(prefers-color-scheme: light)\">\n"
          "<link rel=\"preload\" as=\"image\" imagesrcset=\"background-dark.jpg 1x, background-dark@2x.jpg 2x\" "
          "media=\"(prefers-color-scheme: dark)\">\n"
          "<link rel=\"manifest\" href=\"tyrecalc.webmanifest\">\n"
          "<link rel=\"icon\" href=\"icon.png\">\n"
          "<script type=\"module\" src=\"tyrecalc.js\"></script>\n"
          "</head>\n"
          "<body>\n"
          "<main id=\"Form1\" aria-label=\""
        + escaped(simplified(form.Caption)) + "\">\n" + body
        + "</main>\n"
          "<dialog id=\"report\" role=\"alertdialog\" aria-modal=\"true\" aria-labelledby=\"reportTitle\" "
          "aria-describedby=\"reportText\">\n"
          "<h1 id=\"reportTitle\">"
        + escaped(words::ReportTitle)
        + "</h1>\n"
          "<p id=\"reportText\"></p>\n"
          "<form method=\"dialog\"><button id=\"reportOk\" autofocus>OK</button></form>\n"
          "</dialog>\n"
          "</body>\n"
          "</html>\n";

    const std::string sizes = std::to_string(layout::ClientWidth) + " " + std::to_string(layout::ClientHeight) + " "
        + std::to_string(layout::PictureWidth) + " " + std::to_string(layout::PictureHeight) + "\n";
    if (!write(out / "index.html", html) || !write(out / "tyrecalc.css", css)
        || !write(out / "bold.txt", characters(bold)) || !write(out / "regular.txt", characters(regular))
        || !write(out / "sizes.txt", sizes))
        return 1;
    return 0;
}
