// SPDX-FileCopyrightText: 2026 tyrecalc developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "app/show_window.h"

void showWindow(QWidget& window)
{
    window.show();
}
