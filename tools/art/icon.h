// SPDX-FileCopyrightText: 2026 tyrecalc developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QColor>
#include <QImage>
#include <QPainterPath>
#include <QString>

#include <vector>

// The program's icon: a dark tyre with a notched tread and a silver five-hole
// rim, crossed by an orange dimension arrow for its diameter. It is a list of
// filled paths in a 256 x 256 box, so every size and the SVG come from the
// same shapes.
struct IconPart {
    QPainterPath path;
    QColor colour;
};

std::vector<IconPart> iconParts();

// Antialiased, full colour, transparent around the tyre.
QImage renderIcon(int size);

// The 32 x 32 window icon, reduced to a palette of 16 entries, the first of
// which is transparent.
QImage sixteenColourIcon();

QString iconSvg();
