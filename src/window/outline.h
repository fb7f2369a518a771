// SPDX-FileCopyrightText: 2026 tyrecalc developers
// SPDX-License-Identifier: GPL-3.0-or-later

// A rectangle of the window: a one-pixel outline in the window text colour,
// hollow inside, that lets every mouse event through to what lies under it.
#pragma once

#include <QWidget>

class Outline : public QWidget {
    Q_OBJECT

public:
    explicit Outline(QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;
};
