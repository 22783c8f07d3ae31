#!/usr/bin/env python3
"""Draws Corvane's window icon (64 x 64): three linked nodes on a blue tile.
Standard library only, so the artwork is reproducible anywhere."""
import math, struct, sys, zlib

S = 64

def png(path, w, h, px):
    raw = b"".join(b"\0" + bytes(v for p in px[y*w:(y+1)*w] for v in p) for y in range(h))
    def chunk(t, d):
        return struct.pack(">I", len(d)) + t + d + struct.pack(">I", zlib.crc32(t + d) & 0xffffffff)
    with open(path, "wb") as f:
        f.write(b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", w, h, 8, 6, 0, 0, 0))
                + chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b""))

def coverage(fn, x, y, n=4):
    return sum(fn(x + (i + .5) / n, y + (j + .5) / n) for i in range(n) for j in range(n)) / (n * n)

def tile(x, y):
    r = 12; cx = min(max(x, r + 2), S - r - 2); cy = min(max(y, r + 2), S - r - 2)
    return math.hypot(x - cx, y - cy) <= r

nodes = [(20, 22), (44, 18), (34, 44)]
def seg_dist(px, py, a, b):
    ax, ay = a; bx, by = b; dx, dy = bx - ax, by - ay
    t = max(0, min(1, ((px - ax) * dx + (py - ay) * dy) / (dx * dx + dy * dy)))
    return math.hypot(px - ax - t * dx, py - ay - t * dy)
def links(x, y):
    return any(seg_dist(x, y, nodes[i], nodes[(i + 1) % 3]) <= 2.2 for i in range(3))
def dots(x, y):
    return any(math.hypot(x - nx, y - ny) <= 6 for nx, ny in nodes)
def rings(x, y):
    return any(4.2 <= math.hypot(x - nx, y - ny) <= 6 for nx, ny in nodes)

def blend(dst, src, a):
    return tuple(round(d * (1 - a) + s * a) for d, s in zip(dst, src))

px = []
for y in range(S):
    for x in range(S):
        a = coverage(tile, x, y)
        top, bottom = (52, 120, 196), (24, 70, 140)
        t = y / S
        c = tuple(round(top[i] * (1 - t) + bottom[i] * t) for i in range(3))
        c = blend(c, (235, 243, 252), coverage(links, x, y))
        c = blend(c, (255, 255, 255), coverage(dots, x, y))
        c = blend(c, (255, 176, 32), coverage(rings, x, y))
        px.append(c + (round(255 * a),))
png(sys.argv[1] if len(sys.argv) > 1 else "corvane.png", S, S, px)
