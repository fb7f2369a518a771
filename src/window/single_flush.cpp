// SPDX-FileCopyrightText: 2026 tyrecalc developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "window/single_flush.h"

#include <QAbstractButton>
#include <QEvent>
#include <QMetaObject>
#include <QWidget>

SingleFlush::SingleFlush(QWidget* window)
    : QObject(window)
    , m_window(window)
{
    window->installEventFilter(this);
}

void SingleFlush::watch(QAbstractButton* button)
{
    button->installEventFilter(this);
}

bool SingleFlush::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_window)
        return m_releasing && event->type() == QEvent::UpdateRequest;
    if (event->type() == QEvent::MouseButtonRelease || event->type() == QEvent::KeyRelease) {
        m_releasing = true;
        // Qt posts its update requests at low priority: this runs first, and
        // the posted request paints.
        QMetaObject::invokeMethod(
            this, [this] { m_releasing = false; }, Qt::QueuedConnection);
    }
    return false;
}
