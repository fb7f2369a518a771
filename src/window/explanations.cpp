// SPDX-FileCopyrightText: 2026 tyrecalc developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "window/explanations.h"

#include "form/number_rules.h"
#include "window/shown_text.h"

#include <QWidget>

#include <array>
#include <cstddef>
#include <string_view>
#include <type_traits>
#include <vector>

namespace explanations {

namespace {

// What one input field takes, and an example of a tyre written as on its side.
struct Input {
    std::string_view takes;
    std::string_view example;
};

// Indexed by Notation; each notation's inputs in reading order, left to right.
constexpr std::array<std::array<Input, 3>, 3> InputsByNotation {{
    {{
        {"the tyre's width in millimetres", "For 205/65 R 15, type 205."},
        {"the aspect ratio, the sidewall's height in percent of the width", "For 205/65 R 15, type 65."},
        {"the rim diameter in inches", "For 205/65 R 15, type 15."},
    }},
    {{
        {"the section in hundredths of an inch", "For 7.50 R 16, type 750 (7.50 inches)."},
        {"the rim diameter in inches", "For 7.50 R 16, type 16."},
        {},
    }},
    {{
        {"the tyre's overall diameter in inches", "For a tyre 31 inches high, type 31; decimals take a point: 28.5."},
        {},
        {},
    }},
}};

// The number of tyres marked, said as a count of them.
constexpr std::array<std::string_view, 7> Marked {"No tyre is", "One tyre is", "Two tyres are", "Three tyres are",
    "Four tyres are", "Five tyres are", "Six tyres are"};

// The row's number on screen, counted from 1 at the top.
int rowNumber(const Row& row)
{
    return static_cast<int>(&row - Rows.data()) + 1;
}

// "row 3", "rows 1 and 2", "rows 1, 2 and 5".
std::string rowsSaid(const std::vector<const Row*>& rows)
{
    std::string said = rows.size() == 1 ? "row " : "rows ";
    for (std::size_t i = 0; i < rows.size(); ++i) {
        if (i > 0)
            said += i + 1 == rows.size() ? " and " : ", ";
        said += std::to_string(rowNumber(*rows[i]));
    }
    return said;
}

// Which tyres are marked now, and what to do next to get a comparison.
std::string markedNow(const Form1& form)
{
    std::vector<const Row*> marked;
    std::vector<const Row*> withoutDiameter;
    for (const Row& row : Rows) {
        if ((form.*row.toggle).Value != 0) {
            marked.push_back(&row);
            // The comparison reads the diameter back from the label, as here.
            if (ReadNumber((form.*row.diameter).Caption) == 0)
                withoutDiameter.push_back(&row);
        }
    }
    std::string said(Marked[marked.size()]);
    said += " marked";
    if (!marked.empty())
        said += ", " + rowsSaid(marked);
    switch (marked.size()) {
    case 0:
        return said + ": mark two, then press compare.";
    case 1:
        return said + ": mark one more, then press compare.";
    case 2:
        if (withoutDiameter.empty())
            return said + ": press compare.";
        return said + ", but " + rowsSaid(withoutDiameter) + (withoutDiameter.size() == 1 ? " has" : " have")
            + " no diameter: press compute diam, then compare.";
    default:
        return said + ": leave two marked, then press compare.";
    }
}

// Which of the two marked tyres counts as the first: the one whose toggle
// comes first in the selection code, which is not the order on screen.
std::string firstOfTwo()
{
    std::vector<const Row*> byToggle;
    for (const std::size_t index : RowsByToggle)
        byToggle.push_back(&Rows[index]);
    std::string order;
    for (std::size_t i = 0; i < byToggle.size(); ++i)
        order += (i > 0 ? ", " : "") + std::to_string(rowNumber(*byToggle[i]));
    return "Of the two, the first is the one that comes first in the row order " + order + ".";
}

std::string comparisonResult(const Form1& form, const Label& result, std::string_view shows)
{
    std::string said(shows);
    said += '\n';
    if (result.Caption == "--")
        said += "It shows -- because the last comparison did not find exactly two marked tyres; "
                "set imperial and set metric compare again as well.\n";
    return said + markedNow(form);
}

template <typename Control> const Row* rowOf(Control Form1::*member)
{
    for (const Row& row : Rows) {
        if constexpr (std::is_same_v<Control, TextBox>) {
            for (const auto input : row.inputs) {
                if (input == member)
                    return &row;
            }
        } else if (row.toggle == member) {
            return &row;
        }
    }
    return nullptr;
}

void showIn(QWidget* widget, const std::string& words)
{
    if (widget == nullptr)
        return;
    const QString text = toQString(words);
    if (widget->toolTip() != text)
        widget->setToolTip(text);
    if (widget->accessibleDescription() != text)
        widget->setAccessibleDescription(text);
}

} // namespace

std::string of(const Form1&, TextBox Form1::*field)
{
    const Row* row = rowOf(field);
    if (row == nullptr)
        return {};
    std::size_t place = 0;
    while (row->inputs[place] != field)
        ++place;
    const Input& input = InputsByNotation[static_cast<std::size_t>(row->notation)][place];
    return "Row " + std::to_string(rowNumber(*row)) + ": " + std::string(input.takes) + ".\n"
        + std::string(input.example);
}

std::string of(const Form1&, CheckBox Form1::*toggle)
{
    const Row* row = rowOf(toggle);
    if (row == nullptr)
        return {};
    return "Row " + std::to_string(rowNumber(*row))
        + ": marks this tyre, shown as + while marked.\n"
          "Mark two tyres to compare them, then press compare.";
}

std::string of(const Form1& form, Label Form1::*label)
{
    if (label == &Form1::Label11)
        return comparisonResult(
            form, form.Label11, "The second marked tyre's diameter in percent of the first's. " + firstOfTwo());
    if (label == &Form1::Label10)
        return comparisonResult(
            form, form.Label10, "The first marked tyre's diameter in percent of the second's. " + firstOfTwo());
    if (label == &Form1::Label6)
        return comparisonResult(form, form.Label6,
            "The axle lift: how much higher the axle stands on the larger of the two marked tyres, half the "
            "difference of their diameters, in steps of 0.05 "
                + form.Label12.Caption + ".");
    return {};
}

void show(QWidget& window, const Form1& form)
{
    Form1::forEachControl([&window, &form]<typename Control>(Control Form1::*member) {
        // Push buttons and rectangles have no words of their own.
        if constexpr (requires { of(form, member); }) {
            const std::string words = of(form, member);
            if (!words.empty())
                showIn(window.findChild<QWidget*>(toQString((form.*member).Name), Qt::FindDirectChildrenOnly), words);
        }
    });
}

} // namespace explanations
