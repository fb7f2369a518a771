// SPDX-FileCopyrightText: 2026 tyrecalc developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QByteArrayView>
#include <QImage>
#include <QSize>

namespace picture {

// The pixels of the JPEG file `file` as a Format_RGB32 image, decoded in one
// pass; the same pixels as Qt's own JPEG reader gives. A null image if the
// bytes are no JPEG file that libjpeg can read, or if its size is not `size`.
QImage jpegPixels(QByteArrayView file, QSize size);

} // namespace picture
