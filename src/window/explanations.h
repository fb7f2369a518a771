// SPDX-FileCopyrightText: 2026 tyrecalc developers
// SPDX-License-Identifier: GPL-3.0-or-later

// What the window's controls are for, in words: what each input field takes,
// with its unit and an example, what the toggles do, and what each comparison
// result means and why it shows "--" when it does. Each text is the control's
// tooltip and, word for word, the description a screen reader gives after the
// control's name.
//
// The texts add words only: they move, resize and recaption nothing, and a
// tooltip shows only while the pointer rests on its control. The fields' and
// toggles' words never change; the results' follow the model (which tyres are
// marked, whether their diameters are shown, "--", the lift's unit). The words
// come in lines of a tooltip's width, since Qt shows plain text unwrapped.
#pragma once

#include "form/form1.h"

#include <QObject>

#include <array>
#include <string>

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
    // What the results' words depend on, row by row from the top.
    struct Standing {
        std::array<bool, 6> marked {};
        std::array<bool, 6> withoutDiameter {};
        std::array<bool, 3> dashes {};
        std::string liftUnit;

        bool operator==(const Standing&) const = default;
    };
    static Standing standingOf(const Form1& form);

    std::array<QWidget*, 3> m_results {};
    Standing m_shown;
    bool m_anyShown = false;
};
