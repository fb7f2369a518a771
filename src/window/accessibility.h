// SPDX-FileCopyrightText: 2026 tyrecalc developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The window as a screen reader sees it: a frame named by its caption, whose
// children come in reading order rather than in stacking order, and whose
// labels are named by their role and give what they show as their text.
//
// Qt's own interfaces would name the window by its blank-padded caption as a
// plain pane, list the children as they are stacked, rectangles included, and
// name a label by its text, so that a result and its role could not both be
// heard.
#pragma once

class QLabel;
class QString;

namespace accessibility {

// Makes Qt build the window's and its labels' interfaces from here. Idempotent.
void install();

// Tells a screen reader that a label now shows another text.
void labelChanged(QLabel* label, const QString& before);

} // namespace accessibility
