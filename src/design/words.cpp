// SPDX-FileCopyrightText: 2026 tyrecalc developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "design/words.h"

#include "form/number_rules.h"

#include <cstddef>
#include <variant>
#include <vector>

namespace words {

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

std::string rowSaid(std::size_t index)
{
    return std::to_string(index + 1);
}

// "row 3", "rows 1 and 2", "rows 1, 2 and 5", from the rows' indexes.
std::string rowsSaid(const std::vector<std::size_t>& rows)
{
    std::string said = rows.size() == 1 ? "row " : "rows ";
    for (std::size_t i = 0; i < rows.size(); ++i) {
        if (i > 0)
            said += i + 1 == rows.size() ? " and " : ", ";
        said += rowSaid(rows[i]);
    }
    return said;
}

// Which of the two marked tyres counts as the first: the one whose toggle
// comes first in the selection code, which is not the order on screen.
std::string firstOfTwo()
{
    std::string order;
    for (const std::size_t index : RowsByToggle)
        order += (order.empty() ? "" : ", ") + rowSaid(index);
    return "The first is the one earlier in the row order " + order + ".\n";
}

} // namespace

std::string fixedWords(AnyControl control)
{
    for (std::size_t index = 0; index < Rows.size(); ++index) {
        const Row& row = Rows[index];
        const std::string said = "Row " + rowSaid(index) + ": ";
        for (std::size_t place = 0; place < row.inputs.size(); ++place) {
            if (control != AnyControl(row.inputs[place]))
                continue;
            const Input& input = InputsByNotation[static_cast<std::size_t>(row.notation)][place];
            return said + std::string(input.takes) + ".\n" + std::string(input.example);
        }
        if (control == AnyControl(row.toggle))
            return said
                + "marks this tyre, shown as + while marked.\n"
                  "Mark two tyres to compare them, then press compare.";
    }
    return {};
}

Standing standingOf(const Form1& form)
{
    Standing standing;
    for (std::size_t index = 0; index < Rows.size(); ++index) {
        standing.marked[index] = (form.*Rows[index].toggle).Value != 0;
        // The comparison reads the diameter back from the label, as here.
        standing.withoutDiameter[index]
            = standing.marked[index] && ReadNumber((form.*Rows[index].diameter).Caption) == 0;
    }
    for (std::size_t i = 0; i < Results.size(); ++i)
        standing.dashes[i] = (form.*Results[i]).Caption == "--";
    standing.liftUnit = form.Label12.Caption;
    return standing;
}

std::array<std::string, 3> resultWords(const Standing& standing)
{
    // Which tyres are marked now, and what to do next to get a comparison.
    std::vector<std::size_t> marked;
    std::vector<std::size_t> withoutDiameter;
    for (std::size_t index = 0; index < Rows.size(); ++index) {
        if (standing.marked[index])
            marked.push_back(index);
        if (standing.withoutDiameter[index])
            withoutDiameter.push_back(index);
    }
    std::string markedNow(Marked[marked.size()]);
    markedNow += " marked";
    if (!marked.empty())
        markedNow += ", " + rowsSaid(marked);
    if (marked.empty())
        markedNow += ": mark two, then press compare.";
    else if (marked.size() == 1)
        markedNow += ": mark one more, then press compare.";
    else if (marked.size() > 2)
        markedNow += ":\nleave two marked, then press compare.";
    else if (withoutDiameter.empty())
        markedNow += ": press compare.";
    else
        markedNow += ", but " + rowsSaid(withoutDiameter) + (withoutDiameter.size() == 1 ? " has" : " have")
            + " no diameter:\npress compute diam, then compare.";

    static const std::string ordered = firstOfTwo();
    std::array<std::string, 3> said {
        "The second marked tyre's diameter in percent of the first's.\n" + ordered,
        "The first marked tyre's diameter in percent of the second's.\n" + ordered,
        "The axle lift in steps of 0.05 " + standing.liftUnit
            + ":\nhow much higher the axle stands on the larger marked tyre,\n"
              "half the difference of the two diameters.\n",
    };
    for (std::size_t i = 0; i < said.size(); ++i) {
        if (standing.dashes[i])
            said[i] += "It shows -- because the last comparison did not find exactly\n"
                       "two marked tyres (set imperial and set metric compare too).\n";
        said[i] += markedNow;
    }
    return said;
}

std::string reportText(int number, std::string_view message)
{
    return "Run-time error '" + std::to_string(number) + "':\n\n" + std::string(message);
}

} // namespace words
