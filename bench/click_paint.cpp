// SPDX-FileCopyrightText: 2026 tyrecalc developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Click to pixels: how long after the release of a click the changed labels
// reach the screen, for the calculator's "compute diam", "compare" and unit
// buttons, against a plain push button that changes a label (click_floor).
//
//   click_paint ROUNDS TYRECALC CLICK_FLOOR
//
// Both programs run side by side on the same X server. Before the rounds the
// calculator gets two rows typed and marked, through XTEST like a user; in
// every round the rim of row 1 is typed anew (15 and 16 by turns) so that each
// of the three clicks changes what the labels show. The two programs take
// turns going first. Before each press the harness waits until neither window
// has drawn for a while. From the release it collects the X damage of the
// window until every rectangle that the click changes has been covered.
//
// Prints one line a click: round=N program=NAME click=NAME first_ms=... shown_ms=...
// (first_ms: the first damage of any kind; shown_ms: all changed labels covered).
#include "x_session.h"

#include <string_view>
#include <thread>

namespace {

struct Box {
    int x, y, width, height;
    int centreX() const { return x + width / 2; }
    int centreY() const { return y + height / 2; }
};

// The calculator's controls, in pixels of its client area.
constexpr Box Command1 {32, 416, 185, 40};
constexpr Box Command3 {32, 464, 185, 40};
constexpr Box Command7 {312, 24, 201, 40};
constexpr Box Text1 {32, 88, 65, 41};
constexpr Box Text2 {112, 88, 57, 41};
constexpr Box Text3 {200, 88, 57, 41};
constexpr Box Text7 {32, 136, 65, 41};
constexpr Box Text8 {112, 136, 57, 41};
constexpr Box Text9 {200, 136, 57, 41};
constexpr Box Check1 {472, 88, 41, 41};
constexpr Box Check4 {472, 136, 41, 41};
// Diameters of rows 1 and 2, the unit labels of the six rows and of the lift,
// the two percentages and the lift.
constexpr Box Label4 {312, 88, 97, 41};
constexpr Box Label19 {312, 136, 97, 41};
constexpr Box UnitLabels[] = {
    {408, 88, 65, 41},
    {408, 136, 65, 41},
    {408, 192, 65, 41},
    {408, 240, 65, 41},
    {408, 296, 65, 41},
    {408, 344, 65, 41},
    {448, 464, 65, 41},
};
constexpr Box Label11 {312, 416, 81, 41};
constexpr Box Label6 {368, 464, 81, 41};

// click_floor's button and label.
constexpr Box FloorButton {32, 416, 185, 40};
constexpr Box FloorLabel {312, 88, 97, 41};

struct Click {
    std::string_view name;
    Box button;
    std::vector<Box> changes;
};

// Damage collected since the release, as a mask over the window.
class Coverage {
public:
    Coverage(int width, int height)
        : m_width(width)
        , m_height(height)
        , m_mask(static_cast<std::size_t>(width * height), false)
    {
    }
    void add(int x, int y, int width, int height)
    {
        const int right = std::min(x + width, m_width), bottom = std::min(y + height, m_height);
        for (int row = std::max(y, 0); row < bottom; ++row)
            for (int column = std::max(x, 0); column < right; ++column)
                m_mask[static_cast<std::size_t>(row * m_width + column)] = true;
    }
    // The box's inside: where a neighbour or an outline stands in front of
    // its edge, that edge is not the box's to draw.
    bool covers(const Box& box) const
    {
        for (int row = box.y + 2; row < box.y + box.height - 2; ++row)
            for (int column = box.x + 2; column < box.x + box.width - 2; ++column)
                if (!m_mask[static_cast<std::size_t>(row * m_width + column)])
                    return false;
        return true;
    }

private:
    int m_width, m_height;
    std::vector<bool> m_mask;
};

class Program {
public:
    Program(bench::Session& session, bench::Input& input, std::string_view name, char* path)
        : m_session(session)
        , m_input(input)
        , m_name(name)
    {
        char* argv[] = {path, nullptr};
        m_launched = bench::launchUntilPainted(session, argv, 20);
        quiet();
        m_origin = bench::origin(session, m_launched.window);
    }
    ~Program() { bench::stop(m_launched.pid); }

    xcb_window_t window() const { return m_launched.window; }
    int left() const { return m_origin.dst_x; }

    void quiet() { bench::waitQuiet(m_session, 150, 5000); }

    void clickUntimed(const Box& box)
    {
        m_input.moveTo(m_origin.dst_x + box.centreX(), m_origin.dst_y + box.centreY());
        m_input.button(true);
        m_input.button(false);
        quiet();
    }
    void type(const Box& field, std::string_view text)
    {
        clickUntimed(field);
        m_input.key(bench::Input::End, true);
        m_input.key(bench::Input::End, false);
        for (int i = 0; i < 4; ++i)
            m_input.tap(0xff08); // BackSpace
        for (char c : text)
            m_input.tap(static_cast<xcb_keysym_t>(c));
        quiet();
    }

    // Times one click; -1 when the changes never all showed.
    void click(int round, const Click& click)
    {
        m_input.moveTo(m_origin.dst_x + click.button.centreX(), m_origin.dst_y + click.button.centreY());
        quiet();
        m_input.button(true);
        // A press as a hand makes it; the button draws itself down meanwhile.
        bench::waitQuiet(m_session, 40, 40);
        m_input.button(false);
        const bench::Clock::time_point release = bench::Clock::now();
        const std::uint16_t mark = m_session.mark();

        Coverage coverage(543, 556);
        double firstMs = -1, shownMs = -1;
        const bench::Clock::time_point deadline = release + std::chrono::seconds(2);
        while (shownMs < 0) {
            const auto area = m_session.nextDamage(m_launched.window, mark, deadline);
            if (!area)
                break;
            const double ms = bench::millisecondsBetween(release, bench::Clock::now());
            if (firstMs < 0)
                firstMs = ms;
            if (std::getenv("BENCH_TRACE"))
                std::fprintf(stderr, "%.*s %.3f ms: %d,%d %dx%d\n", static_cast<int>(click.name.size()),
                    click.name.data(), ms, area->x, area->y, area->width, area->height);
            coverage.add(area->x, area->y, area->width, area->height);
            if (std::all_of(click.changes.begin(), click.changes.end(),
                    [&coverage](const Box& box) { return coverage.covers(box); }))
                shownMs = ms;
        }
        std::printf("round=%d program=%.*s click=%.*s first_ms=%.3f shown_ms=%.3f\n", round,
            static_cast<int>(m_name.size()), m_name.data(), static_cast<int>(click.name.size()), click.name.data(),
            firstMs, shownMs);
        std::fflush(stdout);
    }

private:
    bench::Session& m_session;
    bench::Input& m_input;
    std::string_view m_name;
    bench::Launched m_launched;
    xcb_translate_coordinates_reply_t m_origin {};
};

} // namespace

int main(int argc, char** argv)
{
    if (argc != 4)
        bench::fail("usage: click_paint ROUNDS TYRECALC CLICK_FLOOR");
    const int rounds = std::atoi(argv[1]);

    bench::Session session;
    bench::Input input(session);
    Program tyrecalc(session, input, "tyrecalc", argv[2]);
    Program floor(session, input, "floor", argv[3]);
    if (floor.left() + 543 > tyrecalc.left() && tyrecalc.left() + 543 > floor.left())
        bench::fail("the two windows overlap");

    tyrecalc.type(Text1, "205");
    tyrecalc.type(Text2, "65");
    tyrecalc.type(Text3, "15");
    tyrecalc.type(Text7, "195");
    tyrecalc.type(Text8, "65");
    tyrecalc.type(Text9, "15");
    tyrecalc.clickUntimed(Command1);
    tyrecalc.clickUntimed(Check1);
    tyrecalc.clickUntimed(Check4);

    std::vector<Box> unitChanges {Label4, Label19, Label6, Command7};
    unitChanges.insert(unitChanges.end(), std::begin(UnitLabels), std::end(UnitLabels));
    const Click compute {"compute", Command1, {Label4}};
    const Click compare {"compare", Command3, {Label11, Label6}};
    const Click unit {"unit", Command7, unitChanges};
    const Click floorClick {"button", FloorButton, {FloorLabel}};

    for (int round = 0; round < rounds; ++round) {
        auto measureTyrecalc = [&] {
            tyrecalc.type(Text3, round % 2 == 0 ? "16" : "15");
            tyrecalc.click(round, compute);
            tyrecalc.click(round, compare);
            tyrecalc.click(round, unit);
        };
        auto measureFloor = [&] {
            for (int i = 0; i < 3; ++i)
                floor.click(round, floorClick);
        };
        if (round % 2 == 0) {
            measureTyrecalc();
            measureFloor();
        } else {
            measureFloor();
            measureTyrecalc();
        }
    }
    return 0;
}
