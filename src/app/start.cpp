// SPDX-FileCopyrightText: 2026 tyrecalc developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "app/start.h"

#include <QByteArray>
#include <QList>
#include <QRegularExpression>
#include <QScreen>
#include <QString>
#include <QStringList>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <utility>

namespace {

// Messages Qt gives while it opens the display. They are held back: if it
// fails, one line of ours says more than Qt's plugin diagnostics; if it
// succeeds, they are passed on.
struct HeldMessage {
    QtMsgType type;
    QByteArray category;
    QString text;
};
QList<HeldMessage>* held = nullptr;
QtMessageHandler passOn = nullptr;

bool named(const char* variable)
{
    const char* value = std::getenv(variable);
    return value && *value;
}

// Whether the user left the choice of platform to Qt, which then takes the
// desktop's display.
bool platformLeftToQt = true;

// Where the platform was chosen, for the line that says it does not exist.
const char* platformChosenBy = "QT_QPA_PLATFORM";

constexpr int BadSetting = 2;

// One line, the program's whole answer.
int refuse(const QString& line)
{
    std::fprintf(stderr, "tyrecalc: %s\n", qPrintable(line));
    std::fflush(stderr);
    return BadSetting;
}

// Where every platform asked for is one Qt has no plugin for, that is the
// reason, in one line with the ones it has, rather than "no display".
void refuseUnknownPlatforms(const QString& fatal)
{
    static const QRegularExpression notFound(QStringLiteral("^Could not find the Qt platform plugin \"([^\"]*)\""));
    QStringList unknown;
    bool otherwise = false;
    for (const HeldMessage& message : std::as_const(*held)) {
        const QRegularExpressionMatch match = notFound.match(message.text);
        if (match.hasMatch())
            unknown << match.captured(1);
        else if (message.category == "qt.qpa.plugin" || message.category == "qt.qpa.xcb")
            otherwise = true;
    }
    if (unknown.isEmpty() || otherwise)
        return;
    static const QRegularExpression available(QStringLiteral("Available platform plugins are: ([^\n]*[^.\n])"));
    const QRegularExpressionMatch has = available.match(fatal);
    std::_Exit(refuse(QStringLiteral("no platform named '%1' (%2)%3")
                          .arg(unknown.join(QStringLiteral("', '")), QString::fromLatin1(platformChosenBy),
                              has.hasMatch() ? QStringLiteral("; Qt has: ") + has.captured(1) : QString())));
}

void holdWhileOpening(QtMsgType type, const QMessageLogContext& context, const QString& text)
{
    if (type != QtFatalMsg) {
        held->append({type, QByteArray(context.category), text});
        return;
    }
    if (!platformLeftToQt)
        refuseUnknownPlatforms(text);
    // No platform would start. With a display named or a platform asked for,
    // what Qt said about it is the reason; with neither, it is only noise.
    if (!platformLeftToQt || named("DISPLAY") || named("WAYLAND_DISPLAY"))
        for (const HeldMessage& message : std::as_const(*held))
            std::fprintf(stderr, "%s\n", qPrintable(message.text));
    // An installed program has no make run; its source folder does, and that
    // is the way to the window on a machine with no display at all.
    std::fputs("tyrecalc: no display could be opened; set DISPLAY or WAYLAND_DISPLAY to a running one, or run "
               "`make run` in tyrecalc's source folder, which serves it as a web page where there is no display\n",
        stderr);
    std::fflush(stderr);
    std::_Exit(1);
}

} // namespace

std::unique_ptr<QApplication> openApplication(int& argc, char* argv[])
{
    platformLeftToQt = !named("QT_QPA_PLATFORM");
    for (int i = 1; i < argc; ++i)
        if (std::strcmp(argv[i], "-platform") == 0 || std::strcmp(argv[i], "--platform") == 0) {
            platformLeftToQt = false;
            platformChosenBy = "-platform";
        }
    QList<HeldMessage> messages;
    held = &messages;
    passOn = qInstallMessageHandler(holdWhileOpening);
    auto application = std::make_unique<QApplication>(argc, argv);
    qInstallMessageHandler(passOn);
    held = nullptr;
    for (const HeldMessage& message : std::as_const(messages)) {
        // A platform plugin Qt tried and passed over for the next one on its
        // list (wayland before xcb) is no news once a display is open.
        if (message.category == "qt.qpa.plugin")
            continue;
        const QMessageLogContext context(nullptr, 0, nullptr, message.category.constData());
        passOn(message.type, context, message.text);
    }
    QApplication::setApplicationName(QStringLiteral("tyrecalc"));
    QApplication::setApplicationVersion(QStringLiteral(TYRECALC_VERSION));
    // Lets the desktop match the window to its menu entry and icon: the
    // Wayland app id, and the X11 window's class through the name above.
    QGuiApplication::setDesktopFileName(QStringLiteral("io.github.tyrecalc.tyrecalc"));
    return application;
}

namespace {

// A scale factor as Qt reads it (QString::toDouble, "nan" and "inf" among
// what it takes); nothing where Qt would pass the text over.
std::optional<double> factorAsQtReadsIt(const QString& text)
{
    bool ok = false;
    const double factor = text.toDouble(&ok);
    return ok ? std::optional(factor) : std::nullopt;
}

} // namespace

std::optional<int> refuseScaleSettings()
{
    // Qt takes any number here, 0, negative or not one at all (NaN, inf),
    // and divides and multiplies every coordinate by it.
    if (qEnvironmentVariableIsSet("QT_SCALE_FACTOR")) {
        const QString text = qEnvironmentVariable("QT_SCALE_FACTOR");
        const std::optional<double> factor = factorAsQtReadsIt(text);
        if (factor && !(std::isfinite(*factor) && *factor > 0))
            return refuse(QStringLiteral("QT_SCALE_FACTOR=%1 leaves no window to show; it takes a number above 0, "
                                         "such as 1.5, or unset it")
                              .arg(text));
    }
    // "1.5;2" or "NAME=1.5;...": Qt passes over what is not above 0 itself,
    // but takes an infinite factor.
    if (qEnvironmentVariableIsSet("QT_SCREEN_SCALE_FACTORS")) {
        const QString text = qEnvironmentVariable("QT_SCREEN_SCALE_FACTORS");
        for (const QString& entry : text.split(QLatin1Char(';'))) {
            const std::optional<double> factor = factorAsQtReadsIt(entry.mid(entry.lastIndexOf(QLatin1Char('=')) + 1));
            if (factor && *factor > 0 && !std::isfinite(*factor))
                return refuse(QStringLiteral("QT_SCREEN_SCALE_FACTORS=%1 leaves no window to show; each factor is "
                                             "a number above 0, such as 1.5, or unset it")
                                  .arg(text));
        }
    }
    return std::nullopt;
}

std::optional<int> refuseUnshowableSize(const QSize& window)
{
    const QScreen* screen = QGuiApplication::primaryScreen();
    if (!screen)
        return std::nullopt;
    // The window in the screen's own pixels, which Qt keeps to 32767 a side.
    // A window merely taller than this screen is still drawn and can be
    // moved about, so only what no screen could show is refused.
    const double scale = screen->devicePixelRatio();
    const double width = window.width() * scale;
    const double height = window.height() * scale;
    constexpr double QtLimit = 32767;
    const bool none = std::lround(width) < 1 || std::lround(height) < 1;
    const bool tooLarge = !std::isfinite(width) || !std::isfinite(height) || width > QtLimit || height > QtLimit;
    if (!none && !tooLarge)
        return std::nullopt;
    QStringList settings;
    for (const char* variable : {"QT_SCALE_FACTOR", "QT_SCREEN_SCALE_FACTORS", "QT_FONT_DPI", "QT_USE_PHYSICAL_DPI",
             "QT_ENABLE_HIGHDPI_SCALING"})
        if (qEnvironmentVariableIsSet(variable))
            settings << QStringLiteral("%1=%2").arg(QString::fromLatin1(variable), qEnvironmentVariable(variable));
    const QString cause = settings.isEmpty() ? QStringLiteral("the display's scale of %1").arg(scale)
                                             : settings.join(QStringLiteral(", "));
    const QString pixels = QStringLiteral("%1x%2").arg(std::lround(width)).arg(std::lround(height));
    if (none)
        return refuse(
            QStringLiteral("%1 makes the window %2 pixels, too small to show; unset it or choose a larger value")
                .arg(cause, pixels));
    return refuse(QStringLiteral("%1 makes the window %2 pixels, larger than Qt's limit of 32767 a side; "
                                 "unset it or choose a smaller value")
                      .arg(cause, pixels));
}
