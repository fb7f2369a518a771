// SPDX-FileCopyrightText: 2026 tyrecalc developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Return and the keypad's Enter press the focused button or toggle exactly as
// Space does: down when the key goes down, one click when it comes up, nothing
// for the key's auto-repeats.
//
// Qt's push buttons click on Return only as default buttons, and none of the
// window's buttons is one, nor drawn as one: Enter in a field presses nothing.
// A button that has the focus is another matter; there the user means it.
#pragma once

#include <QObject>

class QAbstractButton;

class EnterAsSpace : public QObject {
public:
    explicit EnterAsSpace(QObject* parent);

    void watch(QAbstractButton* button);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
};
