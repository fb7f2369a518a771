// SPDX-FileCopyrightText: 2026 tyrecalc developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "app/start.h"

#include <QByteArray>
#include <QList>
#include <QString>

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

void holdWhileOpening(QtMsgType type, const QMessageLogContext& context, const QString& text)
{
    if (type != QtFatalMsg) {
        held->append({type, QByteArray(context.category), text});
        return;
    }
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
        if (std::strcmp(argv[i], "-platform") == 0 || std::strcmp(argv[i], "--platform") == 0)
            platformLeftToQt = false;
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
