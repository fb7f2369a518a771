// SPDX-FileCopyrightText: 2026 tyrecalc developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "app/command_line.h"

#include <QCommandLineParser>
#include <QCoreApplication>

#include <cstdio>

namespace {

constexpr int BadUsage = 2;

void print(std::FILE* stream, const QString& text)
{
    std::fputs(text.toLocal8Bit().constData(), stream);
    std::fflush(stream);
}

} // namespace

std::optional<int> answerOwnOptions(int argc, char* argv[])
{
    // The program's name alone asks nothing: no parser is needed to see that.
    if (argc < 2)
        return std::nullopt;
    QStringList arguments;
    for (int i = 0; i < argc; ++i)
        arguments << QString::fromLocal8Bit(argv[i]);

    QCommandLineParser parser;
    // As Qt's own options are single-dash words (-platform, -style), ours
    // may be written -help and -version too.
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    parser.setApplicationDescription(
        QStringLiteral("Tyre size calculator: overall diameters, comparison and axle lift.\n\n"
                       "Every other option goes to Qt, such as -platform, -style or -reverse; Qt's documentation "
                       "lists them,\nat https://doc.qt.io/qt-6/qguiapplication.html#QGuiApplication and "
                       "https://doc.qt.io/qt-6/qapplication.html#QApplication."));
    // Not addHelpOption(): its --help-all would have to list Qt's options,
    // which only Qt knows, and only once it has a display.
    const QCommandLineOption help({QStringLiteral("h"), QStringLiteral("help")}, QStringLiteral("Displays this help."));
    parser.addOption(help);
    const QCommandLineOption version = parser.addVersionOption();

    // The parser knows none of Qt's options and would count them as errors;
    // those are Qt's to judge, after this.
    parser.parse(arguments);
    if (parser.isSet(help)) {
        // A core application, not a GUI one, so that the help names the program
        // as it was called without needing a display.
        QCoreApplication core(argc, argv);
        print(stdout, parser.helpText());
        return 0;
    }
    if (parser.isSet(version)) {
        print(stdout, QStringLiteral("tyrecalc %1\n").arg(QStringLiteral(TYRECALC_VERSION)));
        return 0;
    }
    return std::nullopt;
}

std::optional<int> refuseLeftovers(const QStringList& arguments)
{
    if (arguments.size() < 2)
        return std::nullopt;
    const QString& first = arguments.at(1);
    if (first.startsWith(QLatin1Char('-')))
        print(stderr, QStringLiteral("tyrecalc: unknown option '%1' (see tyrecalc --help)\n").arg(first));
    else
        print(stderr, QStringLiteral("tyrecalc: takes no arguments, got '%1' (see tyrecalc --help)\n").arg(first));
    return BadUsage;
}
