// SPDX-FileCopyrightText: 2026 tyrecalc developers
// SPDX-License-Identifier: GPL-3.0-or-later

// How the window goes on screen. On a desktop the window system frames and
// places it; a platform without one (the browser page) brings its own file
// for this header (platform/), which also does there what a desktop does
// for every program: the caption in the title, the user's colour scheme.
#pragma once

#include <QWidget>

void showWindow(QWidget& window);
