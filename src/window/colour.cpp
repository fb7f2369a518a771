// SPDX-FileCopyrightText: 2026 tyrecalc developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "window/colour.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>

namespace colour {

namespace {

// Undoes the sRGB encoding of one channel, 0 to 255, so that the result is proportional to light
// and can be weighted and added.
double linearChannel(int channel)
{
    const double c = channel / 255.0;
    return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}

} // namespace

double relativeLuminance(QRgb colour)
{
    // A channel has only 256 values, so each power is computed once, on the first call.
    static const std::array<double, 256> linear = [] {
        std::array<double, 256> table {};
        for (std::size_t i = 0; i < table.size(); ++i)
            table[i] = linearChannel(int(i));
        return table;
    }();
    return 0.2126 * linear[qRed(colour)] + 0.7152 * linear[qGreen(colour)] + 0.0722 * linear[qBlue(colour)];
}

// The lighter colour goes on top, whatever the order of the arguments. Black and white give 1.05 /
// 0.05 = 21, equal colours give 1.
double contrastRatio(QRgb a, QRgb b)
{
    const double la = relativeLuminance(a);
    const double lb = relativeLuminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

} // namespace colour
