// SPDX-FileCopyrightText: 2026 tyrecalc developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Timings of the core: number reading and writing against the standard
// library's own conversions, the two commands that do the most work, and
// number reading on very long texts. Not a test; run by hand (see README.md).
#include "commands/diameter.h"
#include "commands/unit_switch.h"
#include "form/form1.h"
#include "form/modulo1.h"
#include "form/number_rules.h"

#include <benchmark/benchmark.h>

#include <array>
#include <charconv>
#include <cstddef>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace {

// Texts as the diameter labels and the fields hold them.
constexpr std::array<std::string_view, 4> TypicalTexts {" 64.75", "205", "15.5", "-327.68"};

void BM_ReadNumber(benchmark::State& state)
{
    const std::string_view text = TypicalTexts[static_cast<std::size_t>(state.range(0))];
    state.SetLabel(std::string(text));
    for (auto _ : state) {
        benchmark::DoNotOptimize(text.data());
        benchmark::DoNotOptimize(ReadNumber(text));
    }
}
BENCHMARK(BM_ReadNumber)->DenseRange(0, TypicalTexts.size() - 1);

// std::from_chars reads no blanks, so it is given the text from its first
// digit or sign: the same number, with less work.
void BM_FromChars(benchmark::State& state)
{
    std::string_view text = TypicalTexts[static_cast<std::size_t>(state.range(0))];
    state.SetLabel(std::string(text));
    text.remove_prefix(text.find_first_not_of(' '));
    for (auto _ : state) {
        benchmark::DoNotOptimize(text.data());
        double value = 0;
        std::from_chars(text.data(), text.data() + text.size(), value);
        benchmark::DoNotOptimize(value);
    }
}
BENCHMARK(BM_FromChars)->DenseRange(0, TypicalTexts.size() - 1);

constexpr std::array<float, 4> TypicalValues {64.75f, 25.49f, -327.68f, 7.0f};

void BM_NumberText(benchmark::State& state)
{
    float value = TypicalValues[static_cast<std::size_t>(state.range(0))];
    state.SetLabel(NumberText(value));
    for (auto _ : state) {
        benchmark::DoNotOptimize(value);
        benchmark::DoNotOptimize(NumberText(value));
    }
}
BENCHMARK(BM_NumberText)->DenseRange(0, TypicalValues.size() - 1);

// The shortest text that reads back, into a std::string as NumberText returns.
void BM_ToChars(benchmark::State& state)
{
    float value = TypicalValues[static_cast<std::size_t>(state.range(0))];
    state.SetLabel(NumberText(value));
    for (auto _ : state) {
        benchmark::DoNotOptimize(value);
        std::array<char, 32> buffer {};
        const auto result = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value);
        std::string text(buffer.data(), result.ptr);
        benchmark::DoNotOptimize(text);
    }
}
BENCHMARK(BM_ToChars)->DenseRange(0, TypicalValues.size() - 1);

// All six rows filled with ordinary sizes, in the reading order of the row
// table: 205/65 R 15, 195/65 R 15, 750 R 16, 1050 R 15, 31, 33.
constexpr std::array<std::string_view, 12> RowTexts {
    "205", "65", "15", "195", "65", "15", "750", "16", "1050", "15", "31", "33"};

Form1 filledForm()
{
    Form1 form;
    std::size_t next = 0;
    for (const Row& row : Rows) {
        for (const auto input : row.inputs)
            (form.*input).Text = RowTexts[next++];
    }
    return form;
}

void BM_Command1_Click(benchmark::State& state)
{
    Modulo1::CurrentUnit = "cm";
    Form1 form = filledForm();
    for (auto _ : state) {
        Command1_Click(form);
        benchmark::DoNotOptimize(form);
    }
}
BENCHMARK(BM_Command1_Click);

// What Command1_Click cannot avoid: its twelve ReadNumber calls on the same
// texts and its six NumberText(RoundHundredths) on the same diameters.
void BM_Command1_SumOfParts(benchmark::State& state)
{
    Modulo1::CurrentUnit = "cm";
    Form1 form = filledForm();
    Command1_Click(form);
    std::array<double, 6> diameters {};
    for (std::size_t i = 0; i < Rows.size(); ++i)
        diameters[i] = ReadNumber((form.*Rows[i].diameter).Caption);

    for (auto _ : state) {
        for (const std::string_view text : RowTexts)
            benchmark::DoNotOptimize(ReadNumber(text));
        for (const double diameter : diameters)
            benchmark::DoNotOptimize(NumberText(RoundHundredths(diameter)));
    }
}
BENCHMARK(BM_Command1_SumOfParts);

// Six diameters shown. Every press switches the direction, so the loop
// alternates between inches and centimetres; after the first round trip the
// texts are stable and no press overflows.
void BM_Command7_Click(benchmark::State& state)
{
    Modulo1::CurrentUnit = "cm";
    Form1 form = filledForm();
    Command1_Click(form);
    for (auto _ : state) {
        Command7_Click(form);
        benchmark::DoNotOptimize(form);
    }
}
BENCHMARK(BM_Command7_Click);

// "0." and then digits: a number below 1 however long, so it never overflows.
void BM_ReadNumber_Long(benchmark::State& state)
{
    const auto size = static_cast<std::size_t>(state.range(0));
    std::string text = "0.";
    while (text.size() < size)
        text += static_cast<char>('1' + text.size() % 9);
    for (auto _ : state)
        benchmark::DoNotOptimize(ReadNumber(text));
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * static_cast<std::int64_t>(size));
}
BENCHMARK(BM_ReadNumber_Long)->Arg(1 << 10)->Arg(1 << 20)->Arg(10 << 20)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
