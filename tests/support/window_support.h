// SPDX-FileCopyrightText: 2026 tyrecalc developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Helpers shared by the window's widget tests.
#pragma once

#include "typical_use.h"
#include "window/form1_window.h"

#include <QLineEdit>
#include <QPoint>
#include <QPushButton>
#include <QString>
#include <QTest>
#include <QWidget>

#include <memory>
#include <string_view>

inline QString toQString(std::string_view name)
{
    return QString::fromUtf8(name.data(), static_cast<qsizetype>(name.size()));
}

// The widget of that control; nullptr when there is none of that type.
template <typename Widget> Widget* findControl(Form1Window& window, std::string_view name)
{
    return window.findChild<Widget*>(toQString(name), Qt::FindDirectChildrenOnly);
}

// A fresh window, shown and exposed, with the model just loaded.
inline std::unique_ptr<Form1Window> shownWindow()
{
    auto window = std::make_unique<Form1Window>();
    window->show();
    if (!QTest::qWaitForWindowExposed(window.get()))
        return nullptr;
    return window;
}

// Clicks into the field first, as a user does, then types.
inline void typeInto(Form1Window& window, std::string_view field, const QString& text)
{
    QLineEdit* edit = findControl<QLineEdit>(window, field);
    QVERIFY(edit);
    QTest::mouseClick(edit, Qt::LeftButton);
    QTest::keyClicks(edit, text);
}

inline void pressButton(Form1Window& window, std::string_view button)
{
    QPushButton* push = findControl<QPushButton>(window, button);
    QVERIFY(push);
    QTest::mouseClick(push, Qt::LeftButton);
}

// The sizes of the typical use, typed field by field.
inline void typeTypicalRows(Form1Window& window)
{
    for (const typicalUse::Typed& typed : typicalUse::Sizes)
        typeInto(window, typed.field, toQString(typed.text));
}

// The typical use up to the comparison: the sizes typed, "compute diam"
// pressed and the two tyres marked.
inline void markTypicalRows(Form1Window& window)
{
    typeTypicalRows(window);
    pressButton(window, "Command1");
    for (std::string_view toggle : typicalUse::Toggles)
        pressButton(window, toggle);
}

// The typical use to its end: marked and compared.
inline void compareTypicalRows(Form1Window& window)
{
    markTypicalRows(window);
    pressButton(window, "Command3");
}
