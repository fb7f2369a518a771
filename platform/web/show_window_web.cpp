// SPDX-FileCopyrightText: 2026 tyrecalc developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The window as the page: Arial's metric twin in Arial's place, as a Linux
// desktop has it; no frame of Qt's drawn around it, the canvas the
// size of the window, the caption as the page's title, and the browser's
// light or dark preference as the palette, followed as it changes. The page
// (index.html.in) scales the canvas to a narrow screen's width.

#include "app/show_window.h"

#include <QApplication>
#include <QColor>
#include <QCoreApplication>
#include <QDialog>
#include <QEvent>
#include <QFont>
#include <QFontDatabase>
#include <QMouseEvent>
#include <QPalette>
#include <QRect>
#include <QStyle>
#include <QTimer>

#include <emscripten.h>
#include <emscripten/bind.h>
#include <emscripten/val.h>

#include <string>

namespace {

using emscripten::val;

// A desktop's dark scheme as it hands it to Qt (Breeze Dark's window, button,
// view and text colours); the edge shades follow from the button colour.
QPalette darkPalette()
{
    QPalette palette(QColor(0x31, 0x36, 0x3b), QColor(0x2a, 0x2e, 0x32));
    const QColor text(0xfc, 0xfc, 0xfc);
    for (const QPalette::ColorRole role : {QPalette::WindowText, QPalette::ButtonText, QPalette::Text})
        palette.setColor(role, text);
    palette.setColor(QPalette::Base, QColor(0x1b, 0x1e, 0x20));
    return palette;
}

void useScheme(bool dark)
{
    QApplication::setPalette(dark ? darkPalette() : QApplication::style()->standardPalette());
}

// The page calls this when the browser's preference changes.
void colourSchemeChanged(bool dark)
{
    useScheme(dark);
}

EMSCRIPTEN_BINDINGS(tyrecalc_page)
{
    emscripten::function("tyrecalcColourSchemeChanged", &colourSchemeChanged);
}

// clang-format off
EM_JS(int, watchColourScheme, (), {
    const query = window.matchMedia("(prefers-color-scheme: dark)");
    query.addEventListener("change", event => Module.tyrecalcColourSchemeChanged(event.matches));
    return query.matches ? 1 : 0;
});
// clang-format on

// The fonts the page carries (platform/web/CMakeLists.txt), in place of the
// two the window asks for: registered as the application starts, before any
// widget looks a font up.
void useCarriedFonts()
{
    for (const char* file : {"LiberationSans-Regular.ttf", "LiberationSans-Bold.ttf"})
        QFontDatabase::addApplicationFont(QStringLiteral(":/tyrecalc/fonts/") + QLatin1String(file));
    for (const char* family : {"Arial", "MS Sans Serif"})
        QFont::insertSubstitution(QLatin1String(family), QStringLiteral("Liberation Sans"));
}
Q_COREAPP_STARTUP_FUNCTION(useCarriedFonts)

// The reports the window opens, put over the window at their own size. Qt
// opens a window-modal report as a sheet, and its wasm platform shows every
// window but a dialog or a popup full screen: over the whole page.
class ReportPlacement : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() != QEvent::Show)
            return false;
        auto* dialog = qobject_cast<QDialog*>(watched);
        if (!dialog || !dialog->isWindow() || !(dialog->windowState() & Qt::WindowFullScreen))
            return false;
        QTimer::singleShot(0, dialog, [dialog] {
            dialog->setWindowState(Qt::WindowNoState);
            QRect place(QPoint(), dialog->sizeHint());
            if (const QWidget* parent = dialog->parentWidget())
                place.moveCenter(parent->window()->geometry().center());
            dialog->setGeometry(place);
        });
        return false;
    }
};

// A right press on a control that offers a menu of its own (a result's
// Copy), taken as the press that opens the menu. A control that only shows
// something leaves a press to its window, and Qt's wasm platform closes every
// open popup after a press that nothing took: the menu the press had just
// opened closed again at once.
class MenuPressTaken : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() != QEvent::MouseButtonPress)
            return false;
        auto* widget = qobject_cast<QWidget*>(watched);
        if (!widget || static_cast<QMouseEvent*>(event)->button() != Qt::RightButton
            || widget->contextMenuPolicy() != Qt::CustomContextMenu)
            return false;
        event->accept();
        return true;
    }
};

std::string pixels(int length)
{
    return std::to_string(length) + "px";
}

} // namespace

void showWindow(QWidget& window)
{
    // Light is Qt's own palette: only dark needs setting, which restyles
    // every control.
    if (watchColourScheme() != 0)
        useScheme(true);
    qApp->installEventFilter(new ReportPlacement(&window));
    qApp->installEventFilter(new MenuPressTaken(&window));

    val document = val::global("document");
    document.set("title", window.windowTitle().toStdString());
    QObject::connect(&window, &QWidget::windowTitleChanged,
        [](const QString& title) { val::global("document").set("title", title.toStdString()); });

    // The screen Qt draws on (the canvas, or from Qt 6.5 the page's <div>
    // that holds Qt's own): made the window's size, it holds the window
    // alone, and a report opens over the window.
#if QT_VERSION >= QT_VERSION_CHECK(6, 5, 0)
    val canvas = document.call<val>("getElementById", std::string("qtscreen"));
#else
    val canvas = document.call<val>("getElementById", std::string("qtcanvas"));
#endif
    canvas["style"].set("width", pixels(window.width()));
    canvas["style"].set("height", pixels(window.height()));
    val::module_property("qtResizeContainerElement")(canvas);

    // A phone lays the page out at the window's width and scales that to its
    // screen; a desktop browser ignores this.
    document.call<val>("querySelector", std::string("meta[name=viewport]"))
        .call<void>("setAttribute", std::string("content"), "width=" + std::to_string(window.width()));

    // Qt draws a title bar for any window that asks for a title, whatever
    // else it asks: this one asks for none.
    window.setWindowFlags(Qt::Window | Qt::FramelessWindowHint);
    window.move(0, 0);
    // Not show(): on this platform that means full screen.
    window.setVisible(true);
}
