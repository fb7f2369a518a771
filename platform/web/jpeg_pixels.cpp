// SPDX-FileCopyrightText: 2026 tyrecalc developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Qt's JPEG reader asks libjpeg for red, green and blue triples and then
// copies them into the image's words, a pass as long as the decoding itself
// in a page built for size. libjpeg-turbo can write the words directly.

#include "jpeg_pixels.h"

#include <QtEndian>

#include <csetjmp>
#include <cstdio>

#include <jpeglib.h>

namespace picture {

namespace {

static_assert(Q_BYTE_ORDER == Q_LITTLE_ENDIAN,
    "blue, green, red, 0xff bytes are a Format_RGB32 word only on a little-endian machine");

// libjpeg reports a fault by calling error_exit, which must not return: it
// jumps back to where the decoding began.
struct Fault {
    jpeg_error_mgr manager;
    std::jmp_buf resume;
};

[[noreturn]] void leave(j_common_ptr info)
{
    std::longjmp(reinterpret_cast<Fault*>(info->err)->resume, 1);
}

// A warning (a damaged but readable file) is no reason to write to stderr.
void keepQuiet(j_common_ptr)
{
}

// The rows, straight into the image. In a function of its own, apart from the
// jump target: emscripten sends every call made where a jump may land through
// JavaScript, and one for each row would cost more than the row.
void readRows(jpeg_decompress_struct& info, QImage& image)
{
    while (info.output_scanline < info.output_height) {
        JSAMPROW row = image.scanLine(static_cast<int>(info.output_scanline));
        jpeg_read_scanlines(&info, &row, 1);
    }
}

// Only plain C objects live here: a jump out of the middle must skip no
// destructor.
bool decode(const unsigned char* bytes, unsigned long length, QImage& image)
{
    jpeg_decompress_struct info;
    Fault fault;
    info.err = jpeg_std_error(&fault.manager);
    fault.manager.error_exit = leave;
    fault.manager.output_message = keepQuiet;
    if (setjmp(fault.resume) != 0) {
        jpeg_destroy_decompress(&info);
        return false;
    }
    jpeg_create_decompress(&info);
    jpeg_mem_src(&info, bytes, length);
    jpeg_read_header(&info, TRUE);
    // Each pixel as the bytes blue, green, red, 0xff.
    info.out_color_space = JCS_EXT_BGRX;
    jpeg_start_decompress(&info);
    const bool fits = info.output_width == static_cast<JDIMENSION>(image.width())
        && info.output_height == static_cast<JDIMENSION>(image.height());
    if (fits) {
        readRows(info, image);
        jpeg_finish_decompress(&info);
    }
    jpeg_destroy_decompress(&info);
    return fits;
}

} // namespace

QImage jpegPixels(QByteArrayView file, QSize size)
{
    // No bytes at all are libjpeg's fault to report, like any other.
    QImage image(size, QImage::Format_RGB32);
    if (image.isNull()
        || !decode(reinterpret_cast<const unsigned char*>(file.data()), static_cast<unsigned long>(file.size()), image))
        return {};
    return image;
}

} // namespace picture
