// SPDX-FileCopyrightText: 2026 tyrecalc developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Starts one program and reports, from the X server's own events, how long it
// took to map its first top-level window and to put the first pixels into it,
// and how much memory the process held once it had painted.
//
//   first_paint [--timeout SECONDS] PROGRAM [ARGUMENTS...]
//
// Prints one line: map_ms=... paint_ms=... rss_anon_kb=... rss_kb=... pss_kb=...
// The program is ended afterwards.
#include "x_session.h"

#include <cstring>

int main(int argc, char** argv)
{
    double timeoutSeconds = 20;
    int first = 1;
    if (argc > 2 && std::strcmp(argv[1], "--timeout") == 0) {
        timeoutSeconds = std::atof(argv[2]);
        first = 3;
    }
    if (first >= argc)
        bench::fail("usage: first_paint [--timeout SECONDS] PROGRAM [ARGUMENTS...]");

    bench::Session session;
    const bench::Launched launched = bench::launchUntilPainted(session, argv + first, timeoutSeconds);
    // Memory once the first paint is over (Qt sends the first image twice),
    // not in the middle of it.
    bench::waitQuiet(session, 100, 2000);
    const long rssAnon = bench::kilobytes(launched.pid, "status", "RssAnon");
    const long rss = bench::kilobytes(launched.pid, "status", "VmRSS");
    const long pss = bench::kilobytes(launched.pid, "smaps_rollup", "Pss");
    bench::stop(launched.pid);

    std::printf("map_ms=%.2f paint_ms=%.2f rss_anon_kb=%ld rss_kb=%ld pss_kb=%ld\n", launched.mapMs, launched.paintMs,
        rssAnon, rss, pss);
    return 0;
}
