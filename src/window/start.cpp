// SPDX-FileCopyrightText: 2026 tyrecalc developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "window/start.h"

#include <QByteArray>
#include <QList>
#include <QString>

#include <array>
#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <langinfo.h>
#include <string>
#include <utility>

namespace {

bool isUtf8(const char* codeset)
{
    return codeset && (std::strcmp(codeset, "UTF-8") == 0 || std::strcmp(codeset, "utf8") == 0);
}

// Qt sets the locale from the environment once more when it starts, so the
// choice goes into the environment. LC_ALL would override LC_CTYPE there: it
// is replaced by each category's own value.
void setCharacterTypeInEnvironment(const std::string& ctype)
{
    if (const char* all = std::getenv("LC_ALL"); all && *all) {
        static constexpr std::array<std::pair<int, const char*>, 12> categories {{
            {LC_NUMERIC, "LC_NUMERIC"},
            {LC_TIME, "LC_TIME"},
            {LC_COLLATE, "LC_COLLATE"},
            {LC_MONETARY, "LC_MONETARY"},
            {LC_MESSAGES, "LC_MESSAGES"},
            {LC_PAPER, "LC_PAPER"},
            {LC_NAME, "LC_NAME"},
            {LC_ADDRESS, "LC_ADDRESS"},
            {LC_TELEPHONE, "LC_TELEPHONE"},
            {LC_MEASUREMENT, "LC_MEASUREMENT"},
            {LC_IDENTIFICATION, "LC_IDENTIFICATION"},
            {LC_CTYPE, "LC_CTYPE"},
        }};
        for (const auto& [category, name] : categories)
            if (const char* value = std::setlocale(category, nullptr))
                setenv(name, value, 1);
        unsetenv("LC_ALL");
    }
    setenv("LC_CTYPE", ctype.c_str(), 1);
}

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
    std::fputs("tyrecalc: no display could be opened; set DISPLAY or WAYLAND_DISPLAY to a running one, or "
               "start it with `make run`, which serves the window over VNC where there is no display\n",
        stderr);
    std::fflush(stderr);
    std::_Exit(1);
}

} // namespace

void useUtf8CharacterType()
{
    // A locale that is not installed counts as C.
    if (!std::setlocale(LC_ALL, ""))
        std::setlocale(LC_ALL, "C");
    if (isUtf8(nl_langinfo(CODESET)))
        return;
    std::string base = std::setlocale(LC_CTYPE, nullptr);
    base = base.substr(0, base.find_first_of(".@"));
    for (const std::string& candidate : {base + ".UTF-8", std::string("C.UTF-8")}) {
        if (std::setlocale(LC_CTYPE, candidate.c_str()) && isUtf8(nl_langinfo(CODESET))) {
            setCharacterTypeInEnvironment(candidate);
            return;
        }
    }
}

std::unique_ptr<QApplication> openApplication(int& argc, char* argv[])
{
    platformLeftToQt = !named("QT_QPA_PLATFORM");
    for (int i = 1; i < argc; ++i)
        if (std::strncmp(argv[i], "-platform", 9) == 0 || std::strncmp(argv[i], "--platform", 10) == 0)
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
    QGuiApplication::setDesktopFileName(QStringLiteral("io.github.tyrecalc.Tyrecalc"));
    return application;
}
