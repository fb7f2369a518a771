# SPDX-FileCopyrightText: 2026 tyrecalc developers
# SPDX-License-Identifier: GPL-3.0-or-later

"""Puts the typical use on the calculator window and saves the window as a PNG.

Run by scripts/screenshot.sh inside tests/window/atspi/session.sh, which starts
the program on a private X server and passes its process id (TYRECALC_PID) and
the server's framebuffer file (TYRECALC_SCREEN, in XWD format). The window is
worked over AT-SPI like the real-window test does, then cut out of the
framebuffer once its pixels have settled.

    screenshot.py OUT.png
"""

import os
import struct
import sys
import time
import zlib

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "..", "tests", "window", "atspi"))

import pyatspi  # noqa: E402

from calculator import Calculator, poll  # noqa: E402



def read_xwd(path):
    """Returns (width, height, rows) of a 24- or 32-bit ZPixmap XWD file, rows
    as RGB bytes."""
    with open(path, "rb") as file:
        data = file.read()
    header = struct.unpack(">25I", data[:100])
    header_size, version, pixmap_format = header[0], header[1], header[2]
    width, height = header[4], header[5]
    byte_order, bits_per_pixel, bytes_per_line = header[7], header[11], header[12]
    masks = header[14:17]
    ncolors = header[19]
    if version != 7 or pixmap_format != 2 or bits_per_pixel != 32:
        raise SystemExit(f"screenshot: unexpected framebuffer format in {path}: "
                         f"version {version}, format {pixmap_format}, {bits_per_pixel} bits a pixel")
    if masks != (0xFF0000, 0x00FF00, 0x0000FF):
        raise SystemExit(f"screenshot: unexpected colour masks {[hex(m) for m in masks]}")
    start = header_size + 12 * ncolors
    # Bytes of a pixel in memory order: LSBFirst puts blue first.
    r, g, b = (2, 1, 0) if byte_order == 0 else (1, 2, 3)
    rows = []
    for y in range(height):
        line = data[start + y * bytes_per_line:start + y * bytes_per_line + 4 * width]
        rgb = bytearray(3 * width)
        rgb[0::3] = line[r::4]
        rgb[1::3] = line[g::4]
        rgb[2::3] = line[b::4]
        rows.append(bytes(rgb))
    return width, height, rows


def crop(screen, x, y, width, height):
    screen_width, screen_height, rows = screen
    if x < 0 or y < 0 or x + width > screen_width or y + height > screen_height:
        raise SystemExit(f"screenshot: the window ({width}x{height}+{x}+{y}) is not all on the "
                         f"{screen_width}x{screen_height} screen")
    return [row[3 * x:3 * (x + width)] for row in rows[y:y + height]]


def write_png(path, width, height, rows):
    def chunk(kind, body):
        return struct.pack(">I", len(body)) + kind + body + struct.pack(">I", zlib.crc32(kind + body))

    raw = b"".join(b"\0" + row for row in rows)
    png = (b"\x89PNG\r\n\x1a\n"
           + chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 2, 0, 0, 0))
           + chunk(b"IDAT", zlib.compress(raw, 9))
           + chunk(b"IEND", b""))
    with open(path, "wb") as file:
        file.write(png)


def main():
    if len(sys.argv) != 2:
        raise SystemExit("usage: screenshot.py OUT.png")
    out = sys.argv[1]
    calc = Calculator(int(os.environ["TYRECALC_PID"]))

    calc.compare_typical_rows()

    # Focus back on "compute diam", where it is at start, so no text cursor
    # blinks in the picture; the mouse pointer goes off the window.
    calc.control(name="compute diam").queryComponent().grabFocus()
    pyatspi.Registry.generateMouseEvent(0, 0, pyatspi.MOUSE_ABS)
    x, y, width, height = calc.window.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
    if (x, y) == (0, 0):
        pyatspi.Registry.generateMouseEvent(x + width + 10, y + height + 10, pyatspi.MOUSE_ABS)

    screen_file = os.environ["TYRECALC_SCREEN"]
    previous = []

    def settled():
        current = crop(read_xwd(screen_file), x, y, width, height)
        if previous and previous[0] == current:
            return current
        previous[:] = [current]
        time.sleep(0.2)
        return None

    rows = poll("the window's pixels to settle", settled)
    write_png(out, width, height, rows)


if __name__ == "__main__":
    main()
