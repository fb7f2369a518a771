// SPDX-FileCopyrightText: 2026 tyrecalc developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "window/idle_caret.h"

#include <QCoreApplication>
#include <QEvent>
#include <QGuiApplication>
#include <QStyleHints>

// Pairs a single-shot timer with an event filter on the application: input restarts the countdown,
// and a countdown that runs out calls rest(). rest() stores the application's flash time before
// setting it to 0, and wake() writes the stored value back. m_resting ties the two together, so a
// wake() without a preceding rest() changes nothing.
IdleCaret::IdleCaret(QObject* parent, std::chrono::milliseconds timeout)
    : QObject(parent)
{
    m_timer.setSingleShot(true);
    m_timer.setInterval(timeout);
    connect(&m_timer, &QTimer::timeout, this, &IdleCaret::rest);
    QCoreApplication::instance()->installEventFilter(this);
    m_timer.start();
}

IdleCaret::~IdleCaret()
{
    wake();
}

bool IdleCaret::eventFilter(QObject*, QEvent* event)
{
    switch (event->type()) {
    case QEvent::KeyPress:
    case QEvent::InputMethod:
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
    case QEvent::TouchBegin:
    case QEvent::TabletPress:
    case QEvent::FocusIn:
        wake();
        m_timer.start();
        break;
    default:
        break;
    }
    // False passes the event on to its receiver; the filter only watches.
    return false;
}

void IdleCaret::rest()
{
    QStyleHints* hints = QGuiApplication::styleHints();
    // A desktop that does not blink the cursor has nothing to stop.
    if (m_resting || hints->cursorFlashTime() < 2)
        return;
    m_flashTime = hints->cursorFlashTime();
    m_resting = true;
    hints->setCursorFlashTime(0);
}

void IdleCaret::wake()
{
    if (!m_resting)
        return;
    m_resting = false;
    QGuiApplication::styleHints()->setCursorFlashTime(m_flashTime);
}
