// SPDX-FileCopyrightText: 2026 tyrecalc developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The model's texts as the widgets show them, and the value in a caption.
#pragma once

#include <QString>

#include <string_view>

// The model holds its texts as UTF-8.
inline QString toQString(std::string_view text)
{
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

// A number is shown after a blank that stands for its sign (" 64.75", "-20"):
// the value alone is what a Copy puts on the clipboard and what a screen
// reader reads.
inline QString shownValue(const QString& caption)
{
    return caption.trimmed();
}
