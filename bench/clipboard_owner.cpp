// SPDX-FileCopyrightText: 2026 tyrecalc developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Owns the clipboard with a text of the given size, so that a paste into the
// calculator's field can be timed: digits, as a user would paste a long number.
//
//   clipboard_owner MEGABYTES
//
// Prints "ready" once it owns the clipboard, and serves it until ended.
#include <QClipboard>
#include <QGuiApplication>
#include <QTimer>

#include <cstdio>
#include <cstdlib>

int main(int argc, char* argv[])
{
    QGuiApplication app(argc, argv);
    const double megabytes = argc > 1 ? std::atof(argv[1]) : 1.0;
    const auto size = static_cast<qsizetype>(megabytes * 1024 * 1024);
    QString text(size, Qt::Uninitialized);
    for (qsizetype i = 0; i < size; ++i)
        text[i] = QLatin1Char(static_cast<char>('0' + i % 10));
    QGuiApplication::clipboard()->setText(text);
    // Ownership is taken on the X server once the event loop runs.
    QTimer::singleShot(0, [] {
        std::puts("ready");
        std::fflush(stdout);
    });
    return app.exec();
}
