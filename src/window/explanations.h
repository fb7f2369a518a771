// SPDX-FileCopyrightText: 2026 tyrecalc developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The design's words on the window's controls (design/words.h), as each
// control's tooltip and, word for word, the description a screen reader gives
// after the control's name.
//
// The words move, resize and recaption nothing, and a tooltip shows only while
// the pointer rests on its control. Qt shows plain text unwrapped, so the words
// keep the lines they come in.
#pragma once

#include "design/words.h"
#include "form/form1.h"

#include <QObject>

#include <array>

class Form1Window;
class QWidget;

class Explanations : public QObject {
public:
    // Gives the window's fields and toggles their words; the results get
    // theirs from show().
    explicit Explanations(Form1Window& window);

    // The results' words for the model as it now stands. Cheap when nothing
    // they speak of has changed, as after most clicks: nothing is written then.
    void show(const Form1& form);

private:
    std::array<QWidget*, 3> m_results {};
    words::Standing m_shown;
    bool m_anyShown = false;
};
