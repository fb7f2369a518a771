// SPDX-FileCopyrightText: 2026 tyrecalc developers
// SPDX-License-Identifier: GPL-3.0-or-later

// After a while without input the text cursor stops blinking and stays shown,
// as desktops do it; the next key or click makes it blink again.
//
// Each blink repaints the focused field, and a field lays out its whole text
// for every paint: with megabytes in it, a window nobody touches would keep a
// core busy. Qt's fields take their blink from the application's cursor flash
// time and start their blink again whenever it changes; a flash time of 0
// stops it with the cursor shown. The desktop's own flash time is put back on
// waking, and when this goes away.
#pragma once

#include <QObject>
#include <QTimer>

#include <chrono>

class IdleCaret : public QObject {
public:
    // Watches the whole application's input; rests the cursor after timeout.
    IdleCaret(QObject* parent, std::chrono::milliseconds timeout);
    ~IdleCaret() override;

    bool resting() const { return m_resting; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void rest();
    void wake();

    QTimer m_timer;
    int m_flashTime = 0;
    bool m_resting = false;
};
