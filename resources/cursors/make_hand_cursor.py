#!/usr/bin/env python3
"""Draws the program's pointing-hand cursor (HandPoint.xpm, 32 x 32, transparent): a white hand
with a black outline whose index finger points up; its tip, the cursor's hot spot, is at
(11, 1). The picture is an XPM, a C array the program includes and reads without an image
decoder.

Run from anywhere: python3 resources/cursors/make_hand_cursor.py
"""

import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "skins"))

from make_default_skin import Pen, Picture  # noqa: E402

SIZE = 32


def hand(pen, color, grow):
    """The hand's shapes in pixels of the 32-pixel picture, `grow` pixels wider all round."""
    g = grow / SIZE
    px = 1.0 / SIZE
    # The index finger, pointing up, with a round tip.
    pen.rect(9 * px - g, 4 * px - g, 14 * px + g, 18 * px + g, color)
    pen.disc(11.5 * px, 4.5 * px, 2.5 * px + g, color)
    # Three folded fingers to its right, each a little lower and rounded on top.
    for i, top in enumerate((13, 14, 16)):
        x0 = (14 + 4 * i) * px
        pen.rect(x0 - g, top * px - g, x0 + 4 * px + g, 20 * px + g, color)
        pen.disc(x0 + 2 * px, top * px, 2 * px + g, color)
    # The thumb, lying to the left, and the palm down to the wrist.
    pen.polygon([(4 * px - g, 16 * px - g), (9 * px, 17 * px - g), (9 * px, 23 * px + g),
                 (6 * px - g, 21 * px + g)], color)
    pen.rect(8 * px - g, 17 * px - g, 26 * px + g, 26 * px + g, color)
    pen.rect(10 * px - g, 26 * px - g, 24 * px + g, 30 * px + g, color)


def write_xpm(picture, path):
    """Three colours: a pixel at least half covered is white or black by its brightness, the
    others are transparent."""
    rows = []
    for y in range(picture.h):
        row = ""
        for x in range(picture.w):
            r, g, b, a = picture.px[y * picture.w + x]
            row += " " if a < 128 else ("." if (r + g + b) / 3 >= 128 else "#")
        rows.append(row)
    lines = ['"%d %d 3 1",' % (picture.w, picture.h), '"  c None",', '". c #FFFFFF",', '"# c #000000",']
    lines += ['"%s",' % row for row in rows]
    lines[-1] = lines[-1].rstrip(",")
    with open(path, "w") as f:
        f.write("/* XPM */\n")
        f.write("static const char* const HandPoint_xpm[] = {\n" + "\n".join(lines) + "\n};\n")


def main():
    picture = Picture(SIZE, SIZE, (0, 0, 0, 0))
    pen = Pen(picture)
    hand(pen, (0, 0, 0, 255), 1.0)
    hand(pen, (255, 255, 255, 255), 0.0)
    write_xpm(picture, os.path.join(HERE, "HandPoint.xpm"))


if __name__ == "__main__":
    main()
