// SPDX-FileCopyrightText: 2026 tyrecalc developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "window/enter_as_space.h"

#include <QAbstractButton>
#include <QCoreApplication>
#include <QKeyEvent>

EnterAsSpace::EnterAsSpace(QObject* parent)
    : QObject(parent)
{
}

void EnterAsSpace::watch(QAbstractButton* button)
{
    button->installEventFilter(this);
}

bool EnterAsSpace::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() != QEvent::KeyPress && event->type() != QEvent::KeyRelease)
        return false;
    auto* key = static_cast<QKeyEvent*>(event);
    if (key->key() != Qt::Key_Return && key->key() != Qt::Key_Enter)
        return false;
    // The button's own Space handling does the rest, so that the two keys
    // cannot come to differ: the press, the release, the auto-repeats.
    QKeyEvent space(key->type(), Qt::Key_Space, key->modifiers() & ~Qt::KeypadModifier, QStringLiteral(" "),
        key->isAutoRepeat(), key->count());
    QCoreApplication::sendEvent(watched, &space);
    key->setAccepted(space.isAccepted());
    return true;
}
