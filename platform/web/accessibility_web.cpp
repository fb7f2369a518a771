// SPDX-FileCopyrightText: 2026 tyrecalc developers
// SPDX-License-Identifier: GPL-3.0-or-later

// What a screen reader finds on the page. From Qt 6.8, the wasm platform
// mirrors the window's controls as hidden HTML elements once the visitor
// presses its hidden "Enable Screen Reader" button: a <button> per button,
// an <input> per field or toggle, a <textarea> per label. It names a field
// through the input's name attribute and a toggle by its inner HTML, neither
// of which a browser takes as an accessible name; it writes a field's text
// as the input's inner HTML, which an input does not show; a label's
// <textarea> holds the label's name, never what it shows; a toggle turned
// off keeps a "checked" attribute (set to "false"), which still means on.
// And it hears of any change only when QAccessible::isActive() says a screen
// reader is there, which this platform never sets.
//
// So this completes the field's, toggle's and label's elements after Qt has
// made or changed them: the name as aria-label, a toggle's state as its
// checked property and, for a field or a label, what it shows as the value,
// from the same interfaces that a desktop screen reader reads. Built only
// with a Qt that makes the elements (platform/web/CMakeLists.txt).

#include <QAccessible>
#include <QApplication>
#include <QCoreApplication>
#include <QString>
#include <QWidget>
#include <QtGui/private/qaccessiblebridgeutils_p.h>
#include <QtGui/private/qguiapplication_p.h>
#include <qpa/qplatformaccessibility.h>
#include <qpa/qplatformintegration.h>

#include <emscripten/bind.h>
#include <emscripten/val.h>

#include <string>

namespace {

using emscripten::val;

// Set once the visitor has turned the mirror on, which only the page sees.
bool mirrored = false;

QPlatformAccessibility* platformAccessibility()
{
    QPlatformIntegration* integration = QGuiApplicationPrivate::platformIntegration();
    return integration != nullptr ? integration->accessibility() : nullptr;
}

// Where Qt puts the mirror: the open shadow root inside the page's screen.
val mirrorRoot()
{
    const val host = val::global("document").call<val>("getElementById", std::string("qt-shadow-container"));
    return host.isNull() ? val::null() : host["shadowRoot"];
}

std::string utf8(const QString& text)
{
    return text.toUtf8().toStdString();
}

QString shownText(QAccessibleInterface& control)
{
    if (QAccessibleTextInterface* text = control.textInterface())
        return text->text(0, text->characterCount());
    return control.text(QAccessible::Value);
}

// Whether an element was completed.
bool complete(const val& root, QAccessibleInterface& control)
{
    const QAccessible::Role role = control.role();
    const bool hasValue = role == QAccessible::EditableText || role == QAccessible::StaticText;
    if (!hasValue && role != QAccessible::CheckBox)
        return false;
    val element = root.call<val>("getElementById", utf8(QAccessibleBridgeUtils::accessibleId(&control)));
    if (element.isNull())
        return false;
    element.call<void>("setAttribute", std::string("aria-label"), utf8(control.text(QAccessible::Name)));
    if (role == QAccessible::CheckBox)
        element.set("checked", bool(control.state().checked));
    // Written only when it changed: a new value puts the caret at its end,
    // under the visitor typing into the field's element.
    if (hasValue) {
        const std::string value = utf8(shownText(control));
        if (element["value"].as<std::string>() != value)
            element.set("value", value);
    }
    return true;
}

int completeAll(const val& root, QAccessibleInterface& control)
{
    int completed = complete(root, control) ? 1 : 0;
    for (int i = 0; i < control.childCount(); ++i) {
        if (QAccessibleInterface* child = control.child(i))
            completed += completeAll(root, *child);
    }
    return completed;
}

// Every click on the page, after Qt's own handler: the one on "Enable
// Screen Reader" has just made the mirror, and from then on a label's
// change is worth telling.
void pageClicked(val)
{
    if (mirrored)
        return;
    const val root = mirrorRoot();
    if (root.isNull() || root.isUndefined())
        return;
    int completed = 0;
    for (QWidget* window : QApplication::topLevelWidgets()) {
        if (QAccessibleInterface* control = QAccessible::queryAccessibleInterface(window))
            completed += completeAll(root, *control);
    }
    if (completed == 0)
        return;
    mirrored = true;
    if (QPlatformAccessibility* platform = platformAccessibility())
        platform->setActive(true);
}

void updated(QAccessibleEvent* event)
{
    if (QPlatformAccessibility* platform = platformAccessibility())
        platform->notifyAccessibilityUpdate(event);
    if (!mirrored)
        return;
    if (QAccessibleInterface* control = event->accessibleInterface())
        complete(mirrorRoot(), *control);
}

void install()
{
    QAccessible::installUpdateHandler(updated);
    val::global("document")
        .call<void>("addEventListener", std::string("click"), val::module_property("tyrecalcPageClicked"));
}

EMSCRIPTEN_BINDINGS(tyrecalc_accessibility)
{
    emscripten::function("tyrecalcPageClicked", &pageClicked);
}

} // namespace

Q_COREAPP_STARTUP_FUNCTION(install)
