// SPDX-FileCopyrightText: 2026 tyrecalc developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Brings the whole answer to a click to the screen in one flush.
//
// A push button repaints itself at once when it is released, before it emits
// clicked(); the texts that the click's handler then changes would reach the
// screen in a second flush, a frame behind the button. While the release of a
// watched button is handled, the window's immediate update requests are let
// pass unpainted: the button stays marked for repainting, and the update that
// Qt has already posted for it paints it together with everything the handler
// changed.
#pragma once

#include <QObject>

class QAbstractButton;
class QWidget;

class SingleFlush : public QObject {
public:
    explicit SingleFlush(QWidget* window);

    void watch(QAbstractButton* button);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget* m_window;
    bool m_releasing = false;
};
