// SPDX-FileCopyrightText: 2026 tyrecalc developers
// SPDX-License-Identifier: GPL-3.0-or-later

// A long paste into a field: how long until the field shows it, how much
// anonymous memory it adds, and how much CPU the program then takes while
// nobody types and the field keeps the focus: first at once, while the cursor
// blinks, then once the last input is RESTED seconds old.
//
//   long_text [--field X,Y,WIDTH,HEIGHT] [--idle SECONDS] [--rested SECONDS] MEGABYTES CLIPBOARD_OWNER PROGRAM
//
// The field (default: the calculator's Text1) is clicked through XTEST, the
// clipboard is taken by CLIPBOARD_OWNER with MEGABYTES of digits, and Ctrl+V
// is sent; 0 megabytes leaves the field empty and pastes nothing. "Shown" is
// the first damage after the Ctrl+V that covers the field's inside (the
// cursor's blinking covers only a sliver of it), so the clipboard transfer
// counts in it as it does for a user. The rested measurement starts once
// RESTED (default 10) seconds have passed without input and the window has then
// drawn nothing for 2 s.
//
// Prints one line: megabytes=... shown_ms=... added_kb=... idle_cpu_percent=... rested_after_s=...
// rested_cpu_percent=...
#include "x_session.h"

#include <cstring>
#include <thread>

namespace {

struct Field {
    int x = 32, y = 88, width = 65, height = 41;
};

// Starts the owner and waits until it says it owns the clipboard.
pid_t startOwner(char* path, const char* megabytes)
{
    int pipeEnds[2];
    if (pipe(pipeEnds) != 0)
        bench::fail("pipe failed");
    const pid_t pid = fork();
    if (pid == 0) {
        dup2(pipeEnds[1], STDOUT_FILENO);
        close(pipeEnds[0]);
        execl(path, path, megabytes, static_cast<char*>(nullptr));
        _exit(127);
    }
    close(pipeEnds[1]);
    char line[16] = {};
    if (read(pipeEnds[0], line, sizeof line - 1) <= 0 || std::strncmp(line, "ready", 5) != 0)
        bench::fail("the clipboard owner did not start");
    close(pipeEnds[0]);
    return pid;
}

} // namespace

int main(int argc, char** argv)
{
    Field field;
    double idleSeconds = 5;
    double restedSeconds = 10;
    int next = 1;
    for (; next + 1 < argc && argv[next][0] == '-'; next += 2) {
        if (std::strcmp(argv[next], "--field") == 0)
            std::sscanf(argv[next + 1], "%d,%d,%d,%d", &field.x, &field.y, &field.width, &field.height);
        else if (std::strcmp(argv[next], "--idle") == 0)
            idleSeconds = std::atof(argv[next + 1]);
        else if (std::strcmp(argv[next], "--rested") == 0)
            restedSeconds = std::atof(argv[next + 1]);
        else
            break;
    }
    if (argc - next != 3)
        bench::fail("usage: long_text [--field X,Y,WIDTH,HEIGHT] [--idle SECONDS] [--rested SECONDS] MEGABYTES "
                    "CLIPBOARD_OWNER PROGRAM");
    const char* megabytes = argv[next];
    char* owner = argv[next + 1];
    char* programArgv[] = {argv[next + 2], nullptr};

    bench::Session session;
    bench::Input input(session);
    const bench::Launched launched = bench::launchUntilPainted(session, programArgv, 20);
    bench::waitQuiet(session, 150, 5000);
    const auto origin = bench::origin(session, launched.window);

    input.moveTo(origin.dst_x + field.x + field.width / 2, origin.dst_y + field.y + field.height / 2);
    input.button(true);
    input.button(false);
    // The focused field blinks its cursor: quiet for less than a blink.
    bench::waitQuiet(session, 200, 3000);
    const long before = bench::kilobytes(launched.pid, "status", "RssAnon");

    bench::Clock::time_point lastInput = bench::Clock::now();
    double shownMs = -1;
    if (std::atof(megabytes) > 0) {
        const pid_t ownerPid = startOwner(owner, megabytes);
        input.chord(bench::Input::ControlL, 'v');
        const bench::Clock::time_point pasted = bench::Clock::now();
        lastInput = pasted;
        const std::uint16_t mark = session.mark();

        // The field's inside, without its frame.
        const int insideX = field.x + 4, insideY = field.y + 4;
        const int insideRight = field.x + field.width - 4, insideBottom = field.y + field.height - 4;
        const bench::Clock::time_point deadline = pasted + std::chrono::seconds(60);
        while (shownMs < 0) {
            const auto area = session.nextDamage(launched.window, mark, deadline);
            if (!area)
                break;
            const auto& a = *area;
            if (a.x <= insideX && a.y <= insideY && a.x + a.width >= insideRight && a.y + a.height >= insideBottom)
                shownMs = bench::millisecondsBetween(pasted, bench::Clock::now());
        }
        bench::stop(ownerPid);
    } else {
        shownMs = 0;
    }

    // Let whatever the paste left pending settle, then watch it idle.
    bench::waitQuiet(session, 1e9, 1500);
    const long after = bench::kilobytes(launched.pid, "status", "RssAnon");
    const auto idleCpuPercent = [&] {
        const long long ticksBefore = bench::cpuTicks(launched.pid);
        const bench::Clock::time_point idleStart = bench::Clock::now();
        bench::waitQuiet(session, 1e9, idleSeconds * 1000);
        const long long ticks = bench::cpuTicks(launched.pid) - ticksBefore;
        const double idleMs = bench::millisecondsBetween(idleStart, bench::Clock::now());
        return 100.0 * (static_cast<double>(ticks) / static_cast<double>(sysconf(_SC_CLK_TCK))) / (idleMs / 1000.0);
    };
    const double cpuPercent = idleCpuPercent();
    // Past the timeout, the one repaint that stopping the blink takes can last
    // a second with a long text; what counts is the quiet after it. A window
    // that keeps drawing is measured all the same, after at most 20 s more.
    const double sinceInputMs = bench::millisecondsBetween(lastInput, bench::Clock::now());
    bench::waitQuiet(session, 1e9, std::max(0.0, restedSeconds * 1000 - sinceInputMs));
    bench::waitQuiet(session, 2000, 20000);
    const double restedAfterS = bench::millisecondsBetween(lastInput, bench::Clock::now()) / 1000;
    const double restedPercent = idleCpuPercent();
    bench::stop(launched.pid);

    std::printf(
        "megabytes=%s shown_ms=%.1f added_kb=%ld idle_cpu_percent=%.2f rested_after_s=%.1f rested_cpu_percent=%.2f\n",
        megabytes, shownMs, after - before, cpuPercent, restedAfterS, restedPercent);
    return shownMs < 0 ? 1 : 0;
}
