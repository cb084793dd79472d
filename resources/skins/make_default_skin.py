#!/usr/bin/env python3
"""Draws the default skin: every picture the skin manager loads, the wait animation, the
animated GIF and the cover placeholders (EmptyCD.png, Silhouette.png).

Run from anywhere: python3 resources/skins/make_default_skin.py
It writes resources/skins/Default/ and resources/skins/README.md (the table of every picture with
its size) from scratch with the Python standard library only, so the pictures are ours and
reproducible.

Conventions the loaders rely on: ".bmp" pictures are white shapes on black, because their alpha
is taken from their intensity (icon pairs are also inverted for masked drawing); ".png"
pictures carry their own alpha.
"""

import math
import os
import shutil
import struct
import zlib

HERE = os.path.dirname(os.path.abspath(__file__))
OUT = os.path.join(HERE, "Default")

SAMPLES = 4  # per axis, for smooth edges


class Picture:
    def __init__(self, width, height, background=(0, 0, 0, 255)):
        self.w, self.h = width, height
        self.px = [list(background) for _ in range(width * height)]

    def blend(self, x, y, color, coverage):
        if coverage <= 0 or not (0 <= x < self.w and 0 <= y < self.h):
            return
        p = self.px[y * self.w + x]
        a = coverage * color[3] / 255.0
        out_a = a + p[3] / 255.0 * (1 - a)
        if out_a <= 0:
            return
        for c in range(3):
            p[c] = (color[c] * a + p[c] * p[3] / 255.0 * (1 - a)) / out_a
        p[3] = out_a * 255

    def fill(self, inside, color, box=None):
        """Paints `color` where inside(x, y) holds (x, y in pixels), with coverage by sampling."""
        x0, y0, x1, y1 = box if box else (0, 0, self.w, self.h)
        x0, y0 = max(0, int(x0) - 1), max(0, int(y0) - 1)
        x1, y1 = min(self.w, int(x1) + 2), min(self.h, int(y1) + 2)
        step = 1.0 / SAMPLES
        for y in range(y0, y1):
            for x in range(x0, x1):
                hits = 0
                for sy in range(SAMPLES):
                    for sx in range(SAMPLES):
                        if inside(x + (sx + 0.5) * step, y + (sy + 0.5) * step):
                            hits += 1
                if hits:
                    self.blend(x, y, color, hits / (SAMPLES * SAMPLES))


# --- shapes in unit coordinates (0..1 of the picture), drawn with a pen ------------------------

class Pen:
    def __init__(self, picture, color=(255, 255, 255, 255)):
        self.p = picture
        self.color = color
        self.s = min(picture.w, picture.h)

    def _box(self, pts, pad=0.0):
        xs = [x for x, _ in pts]
        ys = [y for _, y in pts]
        return ((min(xs) - pad) * self.s, (min(ys) - pad) * self.s, (max(xs) + pad) * self.s, (max(ys) + pad) * self.s)

    def polygon(self, pts, color=None):
        s = self.s
        scaled = [(x * s, y * s) for x, y in pts]

        def inside(px, py):
            hit = False
            j = len(scaled) - 1
            for i in range(len(scaled)):
                xi, yi = scaled[i]
                xj, yj = scaled[j]
                if (yi > py) != (yj > py) and px < (xj - xi) * (py - yi) / (yj - yi) + xi:
                    hit = not hit
                j = i
            return hit

        self.p.fill(inside, color or self.color, self._box(pts))

    def disc(self, cx, cy, r, color=None):
        s = self.s
        self.p.fill(lambda x, y: (x - cx * s) ** 2 + (y - cy * s) ** 2 <= (r * s) ** 2, color or self.color,
                    self._box([(cx - r, cy - r), (cx + r, cy + r)]))

    def ring(self, cx, cy, r, width, color=None, start=None, end=None):
        """An annulus, or an arc of it from angle start to end (degrees, clockwise from east)."""
        s = self.s

        def inside(x, y):
            d = math.hypot(x - cx * s, y - cy * s)
            if not (r * s - width * s / 2 <= d <= r * s + width * s / 2):
                return False
            if start is None:
                return True
            a = math.degrees(math.atan2(y - cy * s, x - cx * s)) % 360
            return (a - start) % 360 <= (end - start) % 360

        self.p.fill(inside, color or self.color, self._box([(cx - r - width, cy - r - width), (cx + r + width, cy + r + width)]))

    def line(self, x1, y1, x2, y2, width, color=None):
        s = self.s
        ax, ay, bx, by = x1 * s, y1 * s, x2 * s, y2 * s
        half = width * s / 2
        dx, dy = bx - ax, by - ay
        length2 = dx * dx + dy * dy or 1e-9

        def inside(x, y):
            t = max(0.0, min(1.0, ((x - ax) * dx + (y - ay) * dy) / length2))
            return math.hypot(x - (ax + t * dx), y - (ay + t * dy)) <= half

        self.p.fill(inside, color or self.color, self._box([(x1, y1), (x2, y2)], width))

    def rect(self, x0, y0, x1, y1, color=None):
        self.polygon([(x0, y0), (x1, y0), (x1, y1), (x0, y1)], color)

    def frame(self, x0, y0, x1, y1, width, color=None):
        for a, b, c, d in ((x0, y0, x1, y0), (x1, y0, x1, y1), (x1, y1, x0, y1), (x0, y1, x0, y0)):
            self.line(a, b, c, d, width, color)


BLACK = (0, 0, 0, 255)


def star(pen, cx=0.5, cy=0.53, outer=0.46, inner=0.19, color=None):
    pts = []
    for i in range(10):
        r = outer if i % 2 == 0 else inner
        a = math.radians(-90 + i * 36)
        pts.append((cx + r * math.cos(a), cy + r * math.sin(a)))
    pen.polygon(pts, color)


def heart(pen, color=None):
    pts = []
    for i in range(64):
        t = 2 * math.pi * i / 64
        x = 16 * math.sin(t) ** 3
        y = 13 * math.cos(t) - 5 * math.cos(2 * t) - 2 * math.cos(3 * t) - math.cos(4 * t)
        pts.append((0.5 + x / 36, 0.48 - y / 36))
    pen.polygon(pts, color)


def exclamation(pen):
    pen.line(0.5, 0.12, 0.5, 0.6, 0.16)
    pen.disc(0.5, 0.82, 0.09)


def magnifier(pen):
    pen.ring(0.42, 0.42, 0.26, 0.11)
    pen.line(0.6, 0.6, 0.88, 0.88, 0.15)


def plus(pen, cx=0.5, cy=0.5, size=0.36, width=0.14, color=None):
    pen.line(cx - size, cy, cx + size, cy, width, color)
    pen.line(cx, cy - size, cx, cy + size, width, color)


def minus(pen, cx=0.5, cy=0.5, size=0.36, width=0.14, color=None):
    pen.line(cx - size, cy, cx + size, cy, width, color)


def cross(pen, size=0.3, width=0.14, color=None):
    pen.line(0.5 - size, 0.5 - size, 0.5 + size, 0.5 + size, width, color)
    pen.line(0.5 - size, 0.5 + size, 0.5 + size, 0.5 - size, width, color)


def play(pen):
    pen.polygon([(0.25, 0.15), (0.85, 0.5), (0.25, 0.85)])


def pause(pen):
    pen.rect(0.22, 0.15, 0.42, 0.85)
    pen.rect(0.58, 0.15, 0.78, 0.85)


def stop(pen):
    pen.rect(0.2, 0.2, 0.8, 0.8)


def prev(pen):
    pen.rect(0.15, 0.18, 0.27, 0.82)
    pen.polygon([(0.85, 0.18), (0.3, 0.5), (0.85, 0.82)])


def next_(pen):
    pen.rect(0.73, 0.18, 0.85, 0.82)
    pen.polygon([(0.15, 0.18), (0.7, 0.5), (0.15, 0.82)])


def double_left(pen):
    pen.polygon([(0.5, 0.18), (0.08, 0.5), (0.5, 0.82)])
    pen.polygon([(0.92, 0.18), (0.5, 0.5), (0.92, 0.82)])


def double_right(pen):
    pen.polygon([(0.08, 0.18), (0.5, 0.5), (0.08, 0.82)])
    pen.polygon([(0.5, 0.18), (0.92, 0.5), (0.5, 0.82)])


def arrow_left(pen, color=None):
    pen.polygon([(0.1, 0.5), (0.5, 0.12), (0.5, 0.34), (0.9, 0.34), (0.9, 0.66), (0.5, 0.66), (0.5, 0.88)], color)


def arrow_right(pen, color=None):
    pen.polygon([(0.9, 0.5), (0.5, 0.12), (0.5, 0.34), (0.1, 0.34), (0.1, 0.66), (0.5, 0.66), (0.5, 0.88)], color)


def arrow_head_left(pen):
    pen.polygon([(0.7, 0.1), (0.25, 0.5), (0.7, 0.9), (0.78, 0.82), (0.42, 0.5), (0.78, 0.18)])


def arrow_head_right(pen):
    pen.polygon([(0.3, 0.1), (0.75, 0.5), (0.3, 0.9), (0.22, 0.82), (0.58, 0.5), (0.22, 0.18)])


def note(pen, cx=0.42, color=None):
    pen.disc(cx, 0.74, 0.15, color)
    pen.line(cx + 0.13, 0.74, cx + 0.13, 0.14, 0.08, color)
    pen.line(cx + 0.13, 0.16, cx + 0.38, 0.32, 0.08, color)


def double_note(pen):
    pen.disc(0.25, 0.76, 0.13)
    pen.disc(0.7, 0.68, 0.13)
    pen.line(0.36, 0.76, 0.36, 0.2, 0.08)
    pen.line(0.81, 0.68, 0.81, 0.12, 0.08)
    pen.line(0.36, 0.22, 0.81, 0.14, 0.12)


def clock(pen):
    pen.ring(0.5, 0.5, 0.38, 0.1)
    pen.line(0.5, 0.5, 0.5, 0.24, 0.08)
    pen.line(0.5, 0.5, 0.7, 0.58, 0.08)


def hourglass(pen):
    pen.polygon([(0.2, 0.1), (0.8, 0.1), (0.5, 0.5)])
    pen.polygon([(0.5, 0.5), (0.8, 0.9), (0.2, 0.9)])


def folder(pen):
    pen.polygon([(0.08, 0.22), (0.4, 0.22), (0.48, 0.32), (0.92, 0.32), (0.92, 0.82), (0.08, 0.82)])


def speaker(pen, waves=0, muted=False):
    pen.polygon([(0.08, 0.36), (0.26, 0.36), (0.5, 0.14), (0.5, 0.86), (0.26, 0.64), (0.08, 0.64)])
    for i in range(waves):
        pen.ring(0.5, 0.5, 0.16 + 0.14 * i, 0.08, start=-50, end=50)
    if muted:
        pen.line(0.6, 0.35, 0.9, 0.65, 0.09)
        pen.line(0.6, 0.65, 0.9, 0.35, 0.09)


def list_lines(pen, count=4, shrink=0.0):
    for i in range(count):
        y = 0.2 + i * 0.6 / (count - 1)
        pen.line(0.15, y, 0.85 - shrink * i, y, 0.1)


def shuffle(pen):
    pen.line(0.1, 0.28, 0.75, 0.72, 0.1)
    pen.line(0.1, 0.72, 0.75, 0.28, 0.1)
    pen.polygon([(0.7, 0.14), (0.95, 0.28), (0.7, 0.42)])
    pen.polygon([(0.7, 0.58), (0.95, 0.72), (0.7, 0.86)])


def repeat(pen):
    pen.ring(0.5, 0.5, 0.3, 0.1, start=20, end=340)
    pen.polygon([(0.72, 0.3), (0.95, 0.42), (0.68, 0.52)])


def sort(pen):
    list_lines(pen, 4, 0.18)


def genre(pen):
    pen.polygon([(0.1, 0.1), (0.55, 0.1), (0.92, 0.5), (0.55, 0.9), (0.1, 0.9)])
    pen.disc(0.28, 0.3, 0.07, BLACK)


def playlist(pen):
    for i in range(3):
        y = 0.2 + i * 0.22
        pen.line(0.08, y, 0.55, y, 0.09)
    note(pen, 0.62)


def view_mode(pen):
    for x in (0.12, 0.55):
        for y in (0.12, 0.55):
            pen.rect(x, y, x + 0.33, y + 0.33)


def ext(pen):
    pen.frame(0.12, 0.25, 0.75, 0.88, 0.08)
    pen.line(0.45, 0.55, 0.88, 0.12, 0.09)
    pen.polygon([(0.58, 0.1), (0.9, 0.1), (0.9, 0.42)])


def show_tracks(pen):
    list_lines(pen, 3)
    pen.disc(0.12, 0.2, 0.06)


def forbidden(pen):
    pen.ring(0.5, 0.5, 0.38, 0.12)
    pen.line(0.24, 0.24, 0.76, 0.76, 0.12)


def bubble(pen):
    pen.disc(0.5, 0.42, 0.38)
    pen.polygon([(0.3, 0.65), (0.18, 0.95), (0.5, 0.72)])


def ampersand(pen):
    pen.ring(0.42, 0.28, 0.14, 0.1)
    pen.ring(0.42, 0.66, 0.2, 0.1, start=100, end=420)
    pen.line(0.32, 0.38, 0.82, 0.88, 0.1)
    pen.line(0.6, 0.66, 0.82, 0.5, 0.1)


def chart(pen):
    for i, height in enumerate((0.35, 0.6, 0.45, 0.8)):
        x = 0.12 + i * 0.2
        pen.rect(x, 0.9 - height, x + 0.14, 0.9)


def wizard(pen):
    pen.line(0.15, 0.85, 0.6, 0.4, 0.09)
    star(pen, 0.7, 0.3, 0.26, 0.1)


def pencil(pen):
    pen.polygon([(0.7, 0.1), (0.9, 0.3), (0.35, 0.85), (0.15, 0.65)])
    pen.polygon([(0.15, 0.65), (0.35, 0.85), (0.08, 0.92)])


def link(pen):
    pen.ring(0.36, 0.5, 0.2, 0.09)
    pen.ring(0.64, 0.5, 0.2, 0.09)


def round_plus(pen):
    pen.ring(0.5, 0.5, 0.4, 0.09)
    plus(pen, size=0.22, width=0.1)


def round_minus(pen):
    pen.ring(0.5, 0.5, 0.4, 0.09)
    minus(pen, size=0.22, width=0.1)


def half_moon(pen):
    pen.disc(0.5, 0.5, 0.4)
    pen.disc(0.68, 0.38, 0.34, BLACK)


def dots(pen, hollow=False):
    for x in (0.2, 0.5, 0.8):
        if hollow:
            pen.ring(x, 0.5, 0.09, 0.05)
        else:
            pen.disc(x, 0.5, 0.11)


def circle_plus(pen):
    pen.disc(0.5, 0.5, 0.42)
    plus(pen, size=0.24, width=0.12, color=BLACK)


def circle_speaker(pen):
    pen.disc(0.5, 0.5, 0.45)
    pen.polygon([(0.22, 0.4), (0.36, 0.4), (0.58, 0.22), (0.58, 0.78), (0.36, 0.6), (0.22, 0.6)], BLACK)


def cancel_speaker(pen):
    speaker(pen)
    pen.line(0.58, 0.3, 0.92, 0.7, 0.1)
    pen.line(0.58, 0.7, 0.92, 0.3, 0.1)


def dot_queue(pen):
    pen.ring(0.5, 0.5, 0.36, 0.1)
    pen.disc(0.5, 0.5, 0.18)


def info(pen):
    pen.ring(0.5, 0.5, 0.42, 0.08)
    pen.disc(0.5, 0.28, 0.07)
    pen.line(0.5, 0.42, 0.5, 0.75, 0.11)


def user(pen):
    pen.disc(0.5, 0.3, 0.18)
    pen.polygon([(0.15, 0.92), (0.2, 0.62), (0.35, 0.52), (0.65, 0.52), (0.8, 0.62), (0.85, 0.92)])


def cd(pen):
    pen.ring(0.5, 0.5, 0.32, 0.3)
    pen.ring(0.5, 0.5, 0.07, 0.04)


def trash(pen):
    pen.rect(0.15, 0.18, 0.85, 0.26)
    pen.rect(0.38, 0.1, 0.62, 0.18)
    pen.polygon([(0.22, 0.3), (0.78, 0.3), (0.72, 0.92), (0.28, 0.92)])


def documents(pen):
    pen.frame(0.28, 0.1, 0.85, 0.75, 0.06)
    pen.frame(0.15, 0.25, 0.72, 0.9, 0.06)
    list_lines_at = [0.42, 0.55, 0.68]
    for y in list_lines_at:
        pen.line(0.25, y, 0.62, y, 0.05)


def earth_search(pen):
    pen.ring(0.42, 0.42, 0.32, 0.06)
    pen.line(0.1, 0.42, 0.74, 0.42, 0.04)
    pen.ring(0.42, 0.42, 0.15, 0.04)
    pen.line(0.66, 0.66, 0.92, 0.92, 0.12)


def disc_save(pen):
    cd(pen)
    pen.polygon([(0.6, 0.55), (0.95, 0.55), (0.775, 0.9)])


def symbols(pen):
    # The symbol strip: star, heart, note and exclamation side by side (each square).
    for index, draw in enumerate((star, heart, note, exclamation)):
        sub = Picture(pen.p.h, pen.p.h)
        draw(Pen(sub))
        for y in range(sub.h):
            for x in range(sub.w):
                pen.p.px[y * pen.p.w + index * sub.w + x] = sub.px[y * sub.w + x]


def dot(pen):
    pen.disc(0.5, 0.5, 0.3)


def unit_case(pen):
    # A CD case on a transparent background (the skin's one PNG shape).
    pen.polygon([(0.08, 0.12), (0.92, 0.12), (0.92, 0.9), (0.08, 0.9)], (210, 210, 220, 255))
    pen.rect(0.08, 0.12, 0.2, 0.9, (140, 140, 150, 255))
    pen.frame(0.08, 0.12, 0.92, 0.9, 0.03, (90, 90, 100, 255))


# --- writers ---------------------------------------------------------------------------------

def write_bmp(picture, path):
    row = (picture.w * 3 + 3) & ~3
    data = bytearray()
    for y in range(picture.h - 1, -1, -1):
        line = bytearray()
        for x in range(picture.w):
            r, g, b, _ = picture.px[y * picture.w + x]
            line += bytes((int(round(b)), int(round(g)), int(round(r))))
        data += line + b"\0" * (row - len(line))
    header = struct.pack("<2sIHHI", b"BM", 54 + len(data), 0, 0, 54)
    info = struct.pack("<IiiHHIIiiII", 40, picture.w, picture.h, 1, 24, 0, len(data), 2835, 2835, 0, 0)
    with open(path, "wb") as f:
        f.write(header + info + data)


def png_chunk(kind, data):
    return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)


def write_png(picture, path):
    raw = bytearray()
    for y in range(picture.h):
        raw.append(0)
        for x in range(picture.w):
            raw += bytes(int(round(v)) for v in picture.px[y * picture.w + x])
    ihdr = struct.pack(">IIBBBBB", picture.w, picture.h, 8, 6, 0, 0, 0)
    with open(path, "wb") as f:
        f.write(b"\x89PNG\r\n\x1a\n" + png_chunk(b"IHDR", ihdr) + png_chunk(b"IDAT", zlib.compress(bytes(raw), 9))
                + png_chunk(b"IEND", b""))


def lzw_codes(indices):
    """GIF image data with 2-bit colour indices, kept at 3-bit codes by a clear code every two
    pixels: bigger than real compression, readable by every decoder."""
    clear, end = 4, 5
    bits = 0
    count = 0
    out = bytearray()

    def put(code):
        nonlocal bits, count
        bits |= code << count
        count += 3
        while count >= 8:
            out.append(bits & 0xFF)
            bits >>= 8
            count -= 8

    for i, index in enumerate(indices):
        if i % 2 == 0:
            put(clear)
        put(index)
    put(end)
    if count:
        out.append(bits & 0xFF)
    blocks = bytearray()
    for at in range(0, len(out), 255):
        chunk = out[at:at + 255]
        blocks += bytes((len(chunk),)) + chunk
    return bytes((2,)) + bytes(blocks) + b"\0"


def write_gif(frames, delay_cs, path):
    w, h = frames[0].w, frames[0].h
    palette = [(0, 0, 0), (85, 85, 85), (170, 170, 170), (255, 255, 255)]
    data = bytearray(b"GIF89a" + struct.pack("<HHBBB", w, h, 0x81, 0, 0))
    for color in palette:
        data += bytes(color)
    data += b"\x21\xFF\x0BNETSCAPE2.0\x03\x01\x00\x00\x00"  # loop for ever
    for frame in frames:
        data += b"\x21\xF9\x04\x00" + struct.pack("<H", delay_cs) + b"\x00\x00"
        data += b"\x2C" + struct.pack("<HHHHB", 0, 0, w, h, 0)
        indices = [min(3, int(round(frame.px[i][0] / 85))) for i in range(w * h)]
        data += lzw_codes(indices)
    data += b"\x3B"
    with open(path, "wb") as f:
        f.write(data)


def spinner_frame(size, step, steps):
    picture = Picture(size, size)
    pen = Pen(picture)
    for i in range(steps):
        age = (step - i) % steps
        level = max(40, 255 - age * 200 // steps)
        a = 2 * math.pi * i / steps
        pen.disc(0.5 + 0.34 * math.cos(a), 0.5 + 0.34 * math.sin(a), 0.09, (level, level, level, 255))
    return picture


def empty_cd(size):
    picture = Picture(size, size, (0, 0, 0, 0))
    pen = Pen(picture)
    pen.disc(0.5, 0.5, 0.47, (170, 172, 180, 255))
    for i, shade in enumerate(((200, 205, 220), (185, 200, 210), (215, 205, 190), (195, 210, 200))):
        pen.ring(0.5, 0.5, 0.22 + i * 0.06, 0.04, shade + (255,), start=i * 40, end=i * 40 + 120)
    pen.ring(0.5, 0.5, 0.47, 0.012, (120, 122, 130, 255))
    pen.disc(0.5, 0.5, 0.13, (225, 226, 232, 255))
    pen.ring(0.5, 0.5, 0.13, 0.01, (140, 140, 150, 255))
    # The hole shows what lies behind.
    hole = 0.05 * size
    for y in range(size):
        for x in range(size):
            if math.hypot(x + 0.5 - size / 2, y + 0.5 - size / 2) <= hole:
                picture.px[y * size + x] = [0, 0, 0, 0]
    return picture


def silhouette(size):
    picture = Picture(size, size, (0, 0, 0, 0))
    pen = Pen(picture, (128, 128, 132, 255))
    pen.disc(0.5, 0.34, 0.19)
    pts = []
    for i in range(33):
        a = math.pi * i / 32
        pts.append((0.5 - 0.4 * math.cos(a), 1.0 - 0.42 * math.sin(a)))
    pen.polygon(pts + [(0.9, 1.0), (0.1, 1.0)])
    return picture


# name -> (width, height, drawing); every picture is square unless said otherwise.
SINGLES = {
    "HeartGray16": (16, heart), "Exclamation16": (16, exclamation), "StarGray16": (16, star),
    "StarBlack16": (16, star), "GreyStarBlack32": (32, star), "StarBlack32": (32, star),
    "HeartGray24": (24, heart), "Exclamation32": (32, exclamation),
    "IconPause48": (48, pause), "IconPlay48": (48, play), "axiaNotes48s": (48, double_note),
    "axiaInfo48s": (48, info), "axiaSearch48s": (48, magnifier), "axiaDocuments48s": (48, documents),
    "axiaUser48": (48, user), "axiaCD48": (48, cd), "axiaTrashCan48": (48, trash),
    "EarthSearch48": (48, earth_search), "DiscSave48": (48, disc_save), "ArrowHeadLeft48": (48, arrow_head_left),
    "ArrowHeadRight48": (48, arrow_head_right),
}

LIGHT_BLUE = (120, 170, 255, 255)
BLUE_ARROWS = {"axiaArrowLeft256blue": arrow_left, "axiaArrowRight256blue": arrow_right}

PAIRS = {
    "Symbols16": (64, 16, symbols), "Heart16": (16, 16, heart), "IconSearch": (16, 16, magnifier),
    "IconSearchPlus": (16, 16, lambda p: (magnifier(p), plus(p, 0.42, 0.42, 0.13, 0.08))),
    "IconShowTracks": (16, 16, show_tracks), "IconShuffle": (16, 16, shuffle), "IconRepeat": (16, 16, repeat),
    "Heart24": (24, 24, heart), "IconSortSmall": (12, 12, sort), "BtnBackSmall": (12, 12, double_left),
    "BtnForwardLarge": (24, 24, double_right), "BtnBackwardLarge": (24, 24, double_left),
    "BtnBackward12": (12, 12, double_left), "BtnShuffle18": (18, 18, shuffle), "PlayListAdd16": (16, 16, playlist),
    "MusicIP20Dark": (20, 20, double_note), "Random20": (20, 20, shuffle), "IconPrev": (16, 16, prev),
    "IconNext": (16, 16, next_), "IconPlay": (16, 16, play), "IconPause": (16, 16, pause), "IconStop": (16, 16, stop),
    "IconPrev24": (24, 24, prev), "IconNext24": (24, 24, next_), "IconPlay30": (30, 30, play),
    "IconPause30": (30, 30, pause), "IconStop24": (24, 24, stop), "IconPrev20": (20, 20, prev),
    "IconNext20": (20, 20, next_), "IconPlay24": (24, 24, play), "IconPause24": (24, 24, pause),
    "IconStop20": (20, 20, stop), "IconClock16": (16, 16, clock), "IconExt16": (16, 16, ext),
    "IconHourglass14": (14, 14, hourglass), "IconFolder": (16, 16, folder), "IconSpeaker": (16, 16, lambda p: speaker(p, 1)),
    "IconSpeakerLoud": (16, 16, lambda p: speaker(p, 2)), "IconSpeakerQuiet": (16, 16, lambda p: speaker(p, 1)),
    "IconSpeakerSilent": (16, 16, lambda p: speaker(p, 0, True)), "IconSort": (16, 16, sort),
    "IconGenre": (16, 16, genre), "IconPlaylist": (16, 16, playlist), "BtnViewMode": (16, 16, view_mode),
    "IconNote": (16, 16, note),
}

SHAPE_SIZE = 64
SHAPES = {
    "DotPlaylist": dot, "DotQueue": dot_queue, "Forbidden64": forbidden, "Cancel": cross, "BubbleXL1": bubble,
    "Ampersand": ampersand, "Chart": chart, "Star": star, "Plus": plus, "Minus": minus, "Wizard": wizard,
    "Pen": pencil, "Heart": heart, "Link": link, "RoundPlus": round_plus, "RoundMinus": round_minus,
    "SpeakerOff": lambda p: speaker(p, 0, True), "SpeakerOn": lambda p: speaker(p, 2), "Folder": folder,
    "DoubleNote": double_note, "Search": magnifier, "ArrowRight1": arrow_right, "ArrowLeft1": arrow_left,
    "HalfMoon": half_moon, "Dots": dots, "DotsMissing": lambda p: dots(p, True), "CirclePlus": circle_plus,
    "CircleSpeaker": circle_speaker, "CancelSpeaker": cancel_speaker,
}

WAIT_FRAMES = 8
WAIT_SIZE = 48
GIF_SIZE = 32
PLACEHOLDER_SIZE = 256


README_HEAD = """# The default skin

Drawn by `make_default_skin.py` (Python standard library only); run it again after changing a
picture there. It writes `Default/` and this file, whose table is the reference the skin tests
check the loaded pictures against. `.bmp` pictures are white shapes on black (their alpha comes
from their intensity); `.png` pictures carry their own alpha. EmptyCD.png and Silhouette.png are
the cover placeholders of the cover manager.

| file | width | height | kind |
|---|---|---|---|
"""


def write_readme(rows):
    with open(os.path.join(HERE, "README.md"), "w") as f:
        f.write(README_HEAD)
        for name, width, height, kind in rows:
            f.write("| %s | %d | %d | %s |\n" % (name, width, height, kind))


def main():
    shutil.rmtree(OUT, ignore_errors=True)
    rows = []
    frames_dir = os.path.join(OUT, "waitanim", "cropped", "48")
    os.makedirs(frames_dir)
    for name, (size, draw) in SINGLES.items():
        picture = Picture(size, size)
        draw(Pen(picture))
        write_bmp(picture, os.path.join(OUT, name + ".bmp"))
        rows.append((name + ".bmp", size, size, "single"))
    for name, draw in BLUE_ARROWS.items():
        picture = Picture(256, 256)
        draw(Pen(picture), LIGHT_BLUE)
        write_bmp(picture, os.path.join(OUT, name + ".bmp"))
        rows.append((name + ".bmp", 256, 256, "single"))
    for name, (width, height, draw) in PAIRS.items():
        picture = Picture(width, height)
        draw(Pen(picture))
        write_bmp(picture, os.path.join(OUT, name + ".bmp"))
        rows.append((name + ".bmp", width, height, "icon pair"))
    for name, draw in SHAPES.items():
        picture = Picture(SHAPE_SIZE, SHAPE_SIZE)
        draw(Pen(picture))
        write_bmp(picture, os.path.join(OUT, name + ".bmp"))
        rows.append((name + ".bmp", SHAPE_SIZE, SHAPE_SIZE, "shape"))
    case = Picture(SHAPE_SIZE, SHAPE_SIZE, (0, 0, 0, 0))
    unit_case(Pen(case))
    write_png(case, os.path.join(OUT, "Case.png"))
    rows.append(("Case.png", SHAPE_SIZE, SHAPE_SIZE, "shape"))
    for step in range(WAIT_FRAMES):
        name = "frame%02d.bmp" % (step + 1)
        write_bmp(spinner_frame(WAIT_SIZE, step, WAIT_FRAMES), os.path.join(frames_dir, name))
        rows.append(("waitanim/cropped/48/" + name, WAIT_SIZE, WAIT_SIZE, "wait frame"))
    write_gif([spinner_frame(GIF_SIZE, step, WAIT_FRAMES) for step in range(WAIT_FRAMES)], 10,
              os.path.join(OUT, "test2.gif"))
    rows.append(("test2.gif", GIF_SIZE, GIF_SIZE, "animated, %d frames of 100 ms" % WAIT_FRAMES))
    write_png(empty_cd(PLACEHOLDER_SIZE), os.path.join(OUT, "EmptyCD.png"))
    rows.append(("EmptyCD.png", PLACEHOLDER_SIZE, PLACEHOLDER_SIZE, "cover placeholder"))
    write_png(silhouette(PLACEHOLDER_SIZE), os.path.join(OUT, "Silhouette.png"))
    rows.append(("Silhouette.png", PLACEHOLDER_SIZE, PLACEHOLDER_SIZE, "artist placeholder"))
    write_readme(rows)


if __name__ == "__main__":
    main()
