// SPDX-FileCopyrightText: 2026 tyrecalc developers
// SPDX-License-Identifier: GPL-3.0-or-later

// In the browser there is no environment to take a locale from and nothing
// to switch: the page's C library knows only the C locale, and Qt takes all
// text there as UTF-8 without a warning.

#include "app/utf8_character_type.h"

void useUtf8CharacterType()
{
}
