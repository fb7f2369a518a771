// SPDX-FileCopyrightText: 2026 tyrecalc developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "app/utf8_character_type.h"

// Qt on Windows reads its arguments, environment and text through the
// system's UTF-16 interfaces: the C library's character type plays no part,
// and Qt has nothing to say about it.
void useUtf8CharacterType()
{
}
