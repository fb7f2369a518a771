#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 tyrecalc developers
# SPDX-License-Identifier: GPL-3.0-or-later
#
# picture.sh SIZES SCALE IN OUT
#
# The committed picture IN cut losslessly (jpegtran: whole blocks, the same
# coefficients) to the width of the window, at SCALE device pixels to one:
# the window's edge cuts the rest off, so the page need not fetch it. SIZES is
# the page writer's file of the window's and the picture's sizes in logical
# pixels ("WINDOW_WIDTH WINDOW_HEIGHT PICTURE_WIDTH PICTURE_HEIGHT").
set -euo pipefail

read -r width _ _ height <"$1"
scale=$2
# A block is at most 16 pixels wide; the cut keeps every pixel the window shows.
cut=$(((width * scale + 15) / 16 * 16))
jpegtran -copy none -optimize -crop "${cut}x$((height * scale))+0+0" -outfile "$4" "$3"
