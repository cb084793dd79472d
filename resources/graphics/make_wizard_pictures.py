#!/usr/bin/env python3
"""Draws the first-run wizard's pictures: one small view of the theater per colour scheme
(SchemeMirror.png, SchemeSnowWhite.png, SchemeCandyStore.png, SchemeOceanTwilight.png) and the
scrobbling service's picture (LastFm.png), with the default skin's drawing code.

Run from anywhere: python3 resources/graphics/make_wizard_pictures.py
"""

import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "skins"))

from make_default_skin import Pen, Picture, note, write_png  # noqa: E402

SCHEME_W, SCHEME_H = 96, 108

# Background top and bottom, cover colours, and the bar and text colour of each scheme.
SCHEMES = {
    "SchemeMirror": ((8, 8, 8), (40, 40, 44), [(150, 150, 158), (110, 110, 118), (190, 190, 196)],
                     (200, 200, 205)),
    "SchemeSnowWhite": ((250, 250, 252), (222, 226, 234), [(170, 186, 210), (204, 210, 222),
                                                           (140, 160, 196)], (60, 80, 130)),
    "SchemeCandyStore": ((255, 196, 228), (214, 120, 220), [(255, 120, 160), (120, 210, 255),
                                                           (255, 228, 110)], (120, 20, 110)),
    "SchemeOceanTwilight": ((10, 22, 58), (12, 96, 120), [(40, 140, 190), (70, 180, 200),
                                                         (30, 90, 150)], (150, 230, 240)),
}


def scheme_picture(top, bottom, covers, accent, mirrored):
    picture = Picture(SCHEME_W, SCHEME_H)
    for y in range(SCHEME_H):
        t = y / (SCHEME_H - 1)
        color = tuple(int(top[c] + (bottom[c] - top[c]) * t) for c in range(3)) + (255,)
        for x in range(SCHEME_W):
            picture.px[y * SCHEME_W + x] = list(color)
    pen = Pen(picture)  # units of the picture's width
    k = SCHEME_H / SCHEME_W
    # Three album covers in a row, the middle one in front, as the theater shows them.
    boxes = [(0.06, 0.24, 0.36, 0.52), (0.64, 0.24, 0.94, 0.52), (0.28, 0.16, 0.72, 0.58)]
    boxes = [(x0, y0 * k, x1, y1 * k) for x0, y0, x1, y1 in boxes]
    for (x0, y0, x1, y1), cover in zip(boxes, covers):
        pen.rect(x0, y0, x1, y1, cover + (255,))
        pen.frame(x0, y0, x1, y1, 0.015, accent + (255,))
        if mirrored:
            pen.rect(x0, y1 + 0.01, x1, y1 + 0.01 + (y1 - y0) * 0.35, cover + (70,))
    note(pen, cx=0.46, color=accent + (255,))
    # The play bar.
    pen.rect(0.0, 0.84 * k, 1.0, k, accent + (90,))
    pen.rect(0.08, 0.905 * k, 0.62, 0.935 * k, accent + (255,))
    pen.disc(0.82, 0.92 * k, 0.05, accent + (255,))
    return picture


def service_picture():
    picture = Picture(120, 40, (0, 0, 0, 0))
    pen = Pen(picture)  # units of the picture's height
    red = (200, 16, 30, 255)
    pen.rect(0.0, 0.0, 3.0, 1.0, red)
    white = (255, 255, 255, 255)
    # Two linked rings for the scrobbles passed on, and a row of bars for the charts.
    pen.ring(0.5, 0.5, 0.26, 0.1, white)
    pen.ring(0.86, 0.5, 0.26, 0.1, white)
    for i, height in enumerate((0.3, 0.5, 0.7, 0.45, 0.6)):
        x = 1.4 + i * 0.3
        pen.rect(x, 0.82 - height, x + 0.18, 0.82, white)
    return picture


def main():
    for name, (top, bottom, covers, accent) in SCHEMES.items():
        write_png(scheme_picture(top, bottom, covers, accent, name == "SchemeMirror"),
                  os.path.join(HERE, name + ".png"))
    write_png(service_picture(), os.path.join(HERE, "LastFm.png"))


if __name__ == "__main__":
    main()
