// SPDX-FileCopyrightText: 2026 tyrecalc developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The core as the page's script sees it: one form, the events the page passes
// on, and the whole model back as JSON after each of them. The script finds
// every control by its name; nothing here knows how the page looks.
//
//   tc_start()              the form with its designed contents, loaded
//   tc_type(NAME, TEXT)     the text of an input field, as typed so far
//   tc_press(NAME)          a press of a toggle or a push button; gives the
//                           number of the error that ended its handler, or 0
//   tc_state()              the model: every field's text, label's caption,
//                           toggle's value and caption, button's caption, the
//                           results' words, and the last report, if any
//
// Texts go both ways as UTF-8 that the caller owns; tc_state's text is valid
// until the next call.
#include "design/words.h"
#include "events/events.h"
#include "form/form1.h"
#include "form/runtime_error.h"

#include <emscripten/emscripten.h>

#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <variant>

namespace {

// Made afresh by each start, in place.
std::optional<Form1> theForm;

Form1& form()
{
    return *theForm;
}

struct Report {
    int number;
    std::string text;
};
std::optional<Report> lastReport;

std::optional<AnyControl> controlNamed(std::string_view name)
{
    std::optional<AnyControl> found;
    Form1::forEachControl([&](auto member) {
        if ((form().*member).Name == name)
            found = member;
    });
    return found;
}

void appendJson(std::string& out, std::string_view text)
{
    static constexpr char Hex[] = "0123456789abcdef";
    out += '"';
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        if (c == '"' || c == '\\') {
            out += '\\';
            out += c;
        } else if (byte < 0x20) {
            out += "\\u00";
            out += Hex[byte >> 4];
            out += Hex[byte & 15];
        } else {
            out += c;
        }
    }
    out += '"';
}

void appendMember(std::string& out, std::string_view name)
{
    out += out.size() > 1 ? "," : "";
    appendJson(out, name);
    out += ':';
}

} // namespace

extern "C" {

EMSCRIPTEN_KEEPALIVE void tc_start()
{
    theForm.emplace();
    lastReport.reset();
    raiseEvent(form(), TheForm {}, Event::Load);
}

EMSCRIPTEN_KEEPALIVE void tc_type(const char* name, const char* text)
{
    if (!theForm)
        return;
    const std::optional<AnyControl> control = controlNamed(name);
    if (!control)
        return;
    if (const auto* field = std::get_if<TextBox Form1::*>(&*control))
        (form().**field).Text = text;
}

EMSCRIPTEN_KEEPALIVE int tc_press(const char* name)
{
    lastReport.reset();
    if (!theForm)
        return 0;
    const std::optional<AnyControl> control = controlNamed(name);
    if (!control)
        return 0;
    try {
        userClick(form(), *control);
    } catch (const RuntimeError& error) {
        // The model keeps what the handler wrote before it failed.
        lastReport = Report {error.number(), words::reportText(error.number(), error.what())};
        return error.number();
    }
    return 0;
}

EMSCRIPTEN_KEEPALIVE const char* tc_state()
{
    static std::string out;
    if (!theForm)
        return "{}";
    out = "{";
    Form1::forEachControl([]<typename Control>(Control Form1::*member) {
        const Control& control = form().*member;
        if constexpr (std::is_same_v<Control, TextBox>) {
            appendMember(out, control.Name);
            appendJson(out, control.Text);
        } else if constexpr (std::is_same_v<Control, CheckBox>) {
            appendMember(out, control.Name);
            out += "[" + std::to_string(control.Value) + ",";
            appendJson(out, control.Caption);
            out += "]";
        } else if constexpr (!std::is_same_v<Control, Shape>) {
            appendMember(out, control.Name);
            appendJson(out, control.Caption);
        }
    });
    appendMember(out, "words");
    out += "{";
    const auto said = words::resultWords(words::standingOf(form()));
    for (std::size_t i = 0; i < said.size(); ++i) {
        if (i > 0)
            out += ",";
        appendJson(out, (form().*words::Results[i]).Name);
        out += ":";
        appendJson(out, said[i]);
    }
    out += "}";
    if (lastReport) {
        appendMember(out, "report");
        appendJson(out, lastReport->text);
    }
    out += "}";
    return out.c_str();
}

} // extern "C"
