#!/usr/bin/env python3
"""Draws the ping graph and trace strip pictures (26 x 31 pixel art, PNG).

    python3 icmp/gfx/art/make_art.py [--out DIR] [--preview FILE]

Writes ping_*.png and trace_*.png into DIR (default: resources/images of the
source tree) and, with --preview, an enlarged contact sheet for review.
Standard library only; the output is byte-for-byte reproducible.

Every pixel is either fully opaque or fully transparent, and only the 16
classic VGA colours are used, so the strip still reads as 4-bit artwork.
Pictures that the graphs draw over one another without erasing (a finished
bus piece over a probing one, a router over the probing router) must cover
what they replace; check_covers() refuses to write art that breaks this.
"""
import argparse
import os
import struct
import sys
import zlib

W, H = 26, 31

PALETTE = {
    '.': None,
    'k': (0, 0, 0),
    'd': (128, 128, 128),
    'l': (192, 192, 192),
    'w': (255, 255, 255),
    'n': (0, 0, 128),
    'b': (0, 0, 255),
    'c': (0, 255, 255),
    't': (0, 128, 128),
    'r': (255, 0, 0),
    'm': (128, 0, 0),
    'y': (255, 255, 0),
    'o': (128, 128, 0),
    'g': (0, 255, 0),
    'e': (0, 128, 0),
}


class Canvas:
    def __init__(self):
        self.px = [['.'] * W for _ in range(H)]

    def copy(self):
        c = Canvas()
        c.px = [row[:] for row in self.px]
        return c

    def put(self, x, y, key):
        if 0 <= x < W and 0 <= y < H:
            self.px[y][x] = key

    def get(self, x, y):
        return self.px[y][x] if 0 <= x < W and 0 <= y < H else '.'

    def grid(self, x0, y0, rows):
        assert len({len(row) for row in rows}) == 1, "ragged picture rows"
        for dy, row in enumerate(rows):
            for dx, key in enumerate(row):
                if key != '.':
                    self.put(x0 + dx, y0 + dy, key)
        return self

    def rect(self, x0, y0, x1, y1, key):
        for y in range(y0, y1 + 1):
            for x in range(x0, x1 + 1):
                self.put(x, y, key)
        return self

    def line(self, x0, y0, x1, y1, key, brush=1):
        for x, y in bresenham(x0, y0, x1, y1):
            self.rect(x, y, x + brush - 1, y + brush - 1, key)
        return self

    def over(self, other):
        for y in range(H):
            for x in range(W):
                if other.px[y][x] != '.':
                    self.px[y][x] = other.px[y][x]
        return self

    def outline(self, key, inside):
        """Rings the pixels of colour `inside` with `key` where transparent."""
        ring = []
        for y in range(H):
            for x in range(W):
                if self.px[y][x] != '.':
                    continue
                near = [self.get(x + dx, y + dy) for dx in (-1, 0, 1) for dy in (-1, 0, 1)]
                if inside in near:
                    ring.append((x, y))
        for x, y in ring:
            self.put(x, y, key)
        return self

    def opaque(self):
        return {(x, y) for y in range(H) for x in range(W) if self.px[y][x] != '.'}


def bresenham(x0, y0, x1, y1):
    dx, dy = abs(x1 - x0), -abs(y1 - y0)
    sx, sy = (1 if x0 < x1 else -1), (1 if y0 < y1 else -1)
    err = dx + dy
    for _ in range(dx - dy + 1):  # a line never has more points than this
        yield x0, y0
        if (x0, y0) == (x1, y1):
            return
        e2 = 2 * err
        if e2 >= dy:
            err += dy
            x0 += sx
        if e2 <= dx:
            err += dx
            y0 += sy


# --- devices ---------------------------------------------------------------

COMPUTER = [
    "..........................",
    "...kkkkkkkkkkkkkkkkkkkk...",
    "...kwwwwwwwwwwwwwwwwwwdk..",
    "...kwllllllllllllllllldk..",
    "...kwlddddddddddddddlldk..",
    "...kwldnnnnnnnnnnnnwlldk..",
    "...kwldnccncccnnnnnwlldk..",
    "...kwldnnnnnnnnnnnnwlldk..",
    "...kwldnccccnccnnnnwlldk..",
    "...kwldnnnnnnnnnnnnwlldk..",
    "...kwldncnnnnnnnnnnwlldk..",
    "...kwldnnnnnnnnnnnnwlldk..",
    "...kwldwwwwwwwwwwwwwlldk..",
    "...kwllllllllllllllgeldk..",
    "...kddddddddddddddddddk...",
    "...kkkkkkkkkkkkkkkkkkkk...",
    "..........kllldk..........",
    "........kkkddddkkk........",
    ".kkkkkkkkkkkkkkkkkkkkkkkk.",
    ".kwwwwwwwwwwwwwwwwwwwwwdk.",
    ".kwgellllllllkkkkkkkklldk.",
    ".kwlllllllllllllllllllldk.",
    ".kddddddddddddddddddddddk.",
    ".kkkkkkkkkkkkkkkkkkkkkkkk.",
]

QUESTION = [
    ".yyyy.",
    "yy..yy",
    "....yy",
    "...yy.",
    "..yy..",
    "..yy..",
    "......",
    "..yy..",
    "..yy..",
]


def computer():
    return Canvas().grid(0, 0, COMPUTER)


def router():
    c = Canvas()
    # Box in perspective: top face, front face, right side face.
    for i in range(5):  # top face rows 6..10, sliding left as it nears the viewer
        c.rect(5 - i, 6 + i, 23 - i, 6 + i, 'w')
    c.line(5, 6, 23, 6, 'k').line(5, 6, 1, 10, 'k')
    for i in range(5):  # side face
        c.rect(20, 10 - i, 20 + i, 22 - i, 'd')
    c.line(24, 6, 24, 18, 'k').line(24, 18, 20, 22, 'k').line(24, 6, 20, 10, 'k')
    c.rect(1, 11, 19, 22, 'l')
    c.line(1, 10, 1, 22, 'k').line(1, 22, 20, 22, 'k').line(20, 10, 20, 22, 'k')
    c.line(2, 11, 19, 11, 'w').line(2, 11, 2, 21, 'w').line(3, 21, 19, 21, 'd')
    for x in (4, 6, 8):
        c.put(x, 19, 'g')
    for x in range(11, 19, 2):
        c.rect(x, 18, x, 19, 'k')
    return c


def question_over(c, x0, y0):
    q = Canvas().grid(x0, y0, QUESTION)
    q.outline('k', 'y')
    return c.over(q)


def cross_over(c, x0, y0, x1, y1):
    x = Canvas()
    x.line(x0, y0, x1, y1, 'r', brush=2).line(x1, y0, x0, y1, 'r', brush=2)
    x.outline('m', 'r')
    return c.over(x)


# --- cable and bus -----------------------------------------------------------

CABLE_ROWS = (25, 26, 27, 28)   # outline, light, shade, outline
CABLE_KEYS = ('k', 'l', 'd', 'k')


def cable(c, x0, x1):
    for y, key in zip(CABLE_ROWS, CABLE_KEYS):
        c.rect(x0, y, x1, y, key)
    return c


def tap(c):
    # Drop from the device (hidden behind it) and a clamp on the cable.
    c.rect(11, 14, 14, 24, 'k').rect(12, 14, 12, 24, 'l').rect(13, 14, 13, 24, 'd')
    c.rect(10, 24, 15, 29, 'k').rect(11, 25, 14, 28, 'o').rect(11, 25, 14, 25, 'y')
    return c


def end_cap(c, x):
    return c.rect(x, 25, x, 28, 'k')


def bus_left():
    return tap(end_cap(cable(Canvas(), 9, W - 1), 8))


def bus_middle():
    return tap(cable(Canvas(), 0, W - 1))


def bus_right():
    return tap(end_cap(cable(Canvas(), 0, 16), 17))


def plain_cable():
    return cable(Canvas(), 0, W - 1)


def zigzag():
    c = Canvas()
    cable(c, 0, 6)
    cable(c, 19, W - 1)
    end_cap(c, 7)
    end_cap(c, 18)
    points = [(8, 26), (10, 22), (13, 30), (15, 22), (17, 26)]
    for (x0, y0), (x1, y1) in zip(points, points[1:]):
        c.line(x0, y0, x1, y1, 'k')
    return c


SPARK = [
    "....w....",
    ".y..y..y.",
    "..yryry..",
    "..rywyr..",
    "wyywwwyyw",
    "..rywyr..",
    "..yryry..",
    ".y..y..y.",
    "....w....",
]


def spark():
    # The graph draws the spark 3 pixels below the tiles' top, which puts
    # these rows (19..27) on the cable (25..28).
    return Canvas().grid(0, 19, SPARK)


# --- the two sets ------------------------------------------------------------

def pictures():
    comp = computer()
    failed = cross_over(comp.copy(), 3, 1, 21, 21)
    unknown = question_over(comp.copy(), 10, 3)
    probing = question_over(router(), 10, 11)
    return {
        'ping_computer': comp,
        'ping_failed': failed,
        'ping_unknown': unknown,
        'ping_cable_left': bus_left(),
        'ping_cable_middle': plain_cable(),
        'ping_cable_right': bus_right(),
        'ping_spark': spark(),
        'trace_computer': comp,
        'trace_computer_failed': failed,
        'trace_computer_unknown': unknown,
        'trace_router_probing': probing,
        'trace_router': router(),
        'trace_router_failed': cross_over(router(), 2, 7, 22, 21),
        'trace_bus_left': bus_left(),
        'trace_bus_middle': bus_middle(),
        'trace_bus_right': bus_right(),
        'trace_zigzag': zigzag(),
    }


def check_covers(pics):
    """The strip redraws a tile without erasing it in these pairs."""
    pairs = [('trace_bus_middle', 'trace_bus_right'),
             ('trace_router', 'trace_router_probing'),
             ('trace_router_failed', 'trace_router_probing')]
    for top, below in pairs:
        bare = pics[below].opaque() - pics[top].opaque()
        if bare:
            sys.exit(f"{top} leaves {len(bare)} pixels of {below} showing, e.g. {min(bare)}")


# --- PNG ---------------------------------------------------------------------

def png_bytes(rows_rgba, width, height):
    def chunk(kind, data):
        body = kind + data
        return struct.pack('>I', len(data)) + body + struct.pack('>I', zlib.crc32(body))
    raw = b''.join(b'\x00' + row for row in rows_rgba)
    header = struct.pack('>IIBBBBB', width, height, 8, 6, 0, 0, 0)
    return (b'\x89PNG\r\n\x1a\n' + chunk(b'IHDR', header)
            + chunk(b'IDAT', zlib.compress(raw, 9)) + chunk(b'IEND', b''))


def rgba(key):
    colour = PALETTE[key]
    return bytes((0, 0, 0, 0)) if colour is None else bytes(colour + (255,))


def canvas_png(c):
    return png_bytes([b''.join(rgba(k) for k in row) for row in c.px], W, H)


def write_preview(path, pics, scale=6):
    """Each picture enlarged on a checkerboard, then sample composed graphs."""
    order = list(pics)
    t = W
    strip = [('trace_bus_left', 0, 0), ('trace_computer', 0, 0), ('trace_zigzag', t, 0),
             ('trace_bus_middle', 2 * t, 0), ('trace_router_failed', 2 * t, 0),
             ('trace_bus_middle', 3 * t, 0), ('trace_router', 3 * t, 0),
             ('trace_bus_right', 4 * t, 0), ('trace_router_probing', 4 * t, 0)]
    ping = [('ping_cable_left', 0, 0), ('ping_computer', 0, 0), ('ping_cable_middle', t, 0),
            ('ping_cable_right', 2 * t, 0), ('ping_unknown', 2 * t, 0)]
    scenes = [ping + [('ping_spark', 13, 3)], ping + [('ping_spark', 37, 3)],
              ping + [('ping_spark', 61, 3)], strip]
    cols = 9
    tiles_rows = (len(order) + cols - 1) // cols
    width = cols * (W + 2) * scale
    height = (tiles_rows + len(scenes)) * (H + 2) * scale
    img = [[(255, 0, 255)] * width for _ in range(height)]

    def blit(c, ox, oy, bg, w=W):
        for y in range(H):
            for x in range(w):
                colour = PALETTE[c[y][x]]
                for sy in range(scale):
                    for sx in range(scale):
                        px = colour or bg(x * scale + sx, y * scale + sy)
                        img[oy + y * scale + sy][ox + x * scale + sx] = px

    checker = lambda x, y: (200, 200, 200) if (x // 4 + y // 4) % 2 else (240, 240, 240)
    face = lambda x, y: (212, 208, 200)
    for i, name in enumerate(order):
        blit(pics[name].px, (i % cols) * (W + 2) * scale, (i // cols) * (H + 2) * scale, checker)
    for row, scene in enumerate(scenes):
        sw = 6 * W
        composed = [['.'] * sw for _ in range(H)]
        for name, ox, oy in scene:
            for y in range(H):
                for x in range(W):
                    key = pics[name].px[y][x]
                    if key != '.' and 0 <= ox + x < sw and 0 <= oy + y < H:
                        composed[oy + y][ox + x] = key
        blit(composed, 0, (tiles_rows + row) * (H + 2) * scale, face, sw)
    rows = [b''.join(bytes(p + (255,)) for p in line) for line in img]
    with open(path, 'wb') as f:
        f.write(png_bytes(rows, width, height))


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    default_out = os.path.normpath(os.path.join(here, '..', '..', '..', 'resources', 'images'))
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument('--out', default=default_out)
    parser.add_argument('--preview')
    args = parser.parse_args()
    pics = pictures()
    check_covers(pics)
    os.makedirs(args.out, exist_ok=True)
    for name, c in pics.items():
        with open(os.path.join(args.out, name + '.png'), 'wb') as f:
            f.write(canvas_png(c))
    if args.preview:
        write_preview(args.preview, pics)


if __name__ == '__main__':
    main()
