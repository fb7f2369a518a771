// SPDX-FileCopyrightText: 2026 tyrecalc developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "window/command_line.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QStringList>

#include <cstdio>

namespace {

// The options that QGuiApplication and QApplication read from argv. Kept out
// of the help, where they would only repeat Qt's documentation.
const QStringList QtOptionsWithValue {"platform", "platformpluginpath", "platformtheme", "plugin", "qwindowgeometry",
    "qwindowicon", "qwindowtitle", "session", "display", "geometry", "style", "stylesheet", "name", "title", "visual",
    "fontengine", "dialogs", "qmljsdebugger"};
// These stand alone: a word after one of them is not taken as its value.
const QStringList QtFlags {"reverse", "widgetcount", "nograb", "dograb", "sync", "testability"};

// The text is converted to the local 8-bit encoding that the terminal expects, and flushed at
// once.
void print(std::FILE* stream, const QString& text)
{
    std::fputs(text.toLocal8Bit().constData(), stream);
    std::fflush(stream);
}

} // namespace

// Errors are settled first, then help, then version: a bad option beside --help still gives 2, and
// --help beside --version prints only the help.
std::optional<int> readCommandLine(int argc, char* argv[])
{
    // Decoded by hand, because QCoreApplication::arguments() needs an application object. The
    // program's name stays in front, where the parser expects and skips it.
    QStringList arguments;
    for (int i = 0; i < argc; ++i)
        arguments << QString::fromLocal8Bit(argv[i]);

    QCommandLineParser parser;
    // Qt's options are single-dash words: -platform, not -p -l -a ...
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    parser.setApplicationDescription(
        QStringLiteral("Tyre size calculator: overall diameters, comparison and axle lift.\n"
                       "Qt's own options, such as -platform and -style, are accepted too."));
    const QCommandLineOption help = parser.addHelpOption();
    const QCommandLineOption version = parser.addVersionOption();
    // The value name makes the parser take the next word as the option's value. Without it,
    // "-platform offscreen" would leave "offscreen" as a positional argument and be refused below.
    for (const QString& name : QtOptionsWithValue) {
        QCommandLineOption option(name, QString(), QStringLiteral("value"));
        option.setFlags(QCommandLineOption::HiddenFromHelp);
        parser.addOption(option);
    }
    for (const QString& name : QtFlags) {
        QCommandLineOption option(name);
        option.setFlags(QCommandLineOption::HiddenFromHelp);
        parser.addOption(option);
    }

    // parse() only reports failure, whereas process() would print and end the program itself. That
    // leaves the message and the exit code to this function.
    if (!parser.parse(arguments)) {
        print(stderr, QStringLiteral("tyrecalc: %1 (see tyrecalc --help)\n").arg(parser.errorText()));
        return 2;
    }
    if (!parser.positionalArguments().isEmpty()) {
        print(stderr,
            QStringLiteral("tyrecalc: takes no arguments, got '%1' (see tyrecalc --help)\n")
                .arg(parser.positionalArguments().constFirst()));
        return 2;
    }
    // addHelpOption() also adds help-all but returns only the help option, so help-all has to be
    // asked for by name.
    if (parser.isSet(help) || parser.isSet(QStringLiteral("help-all"))) {
        // A core application, not a GUI one, so that the help names the program
        // as it was called without needing a display.
        QCoreApplication core(argc, argv);
        // The Qt options are hidden from this text, so help-all appends them from the same two
        // lists that registered them.
        QString text = parser.helpText();
        if (parser.isSet(QStringLiteral("help-all"))) {
            text += QStringLiteral("\nQt options, as QApplication documents them:\n");
            for (const QString& name : QtOptionsWithValue)
                text += QStringLiteral("  -%1 <value>\n").arg(name);
            for (const QString& name : QtFlags)
                text += QStringLiteral("  -%1\n").arg(name);
        }
        print(stdout, text);
        return 0;
    }
    if (parser.isSet(version)) {
        print(stdout, QStringLiteral("tyrecalc %1\n").arg(QStringLiteral(TYRECALC_VERSION)));
        return 0;
    }
    // No application object has been made on this path, so argv still holds every option for
    // QApplication.
    return std::nullopt;
}
