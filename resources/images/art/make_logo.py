#!/usr/bin/env python3
"""Draws Corvane's 110 x 84 logo (a raven's head in a badge, calling out in
ping waves) and writes it as logo.png with the standard library only, so the
artwork can be rebuilt byte for byte:  python3 make_logo.py [output.png]
"""
import math
import struct
import sys
import zlib

WIDTH, HEIGHT = 110, 84
SAMPLES = 4  # per axis: 16 samples a pixel smooth the edges

BADGE_CENTRE, BADGE_RADIUS = (41.0, 42.0), 38.0
BADGE_TOP, BADGE_BOTTOM = (22, 122, 140), (20, 40, 78)
RIM = (236, 242, 247)
BIRD = (247, 249, 252)
EYE = (20, 40, 78)
WAVE = (242, 159, 5)
BEAK_TIP = (77.0, 40.0)


def length(x, y):
    return math.hypot(x, y)


def circle(px, py, cx, cy, r):
    return length(px - cx, py - cy) - r


def capsule(px, py, ax, ay, bx, by, r):
    pax, pay, bax, bay = px - ax, py - ay, bx - ax, by - ay
    h = max(0.0, min(1.0, (pax * bax + pay * bay) / (bax * bax + bay * bay)))
    return length(pax - bax * h, pay - bay * h) - r


def triangle(px, py, a, b, c):
    """Signed distance to a triangle (negative inside)."""
    d = min(capsule(px, py, *a, *b, 0), capsule(px, py, *b, *c, 0), capsule(px, py, *c, *a, 0))
    def side(p, q):
        return (q[0] - p[0]) * (py - p[1]) - (q[1] - p[1]) * (px - p[0])
    s1, s2, s3 = side(a, b), side(b, c), side(c, a)
    inside = (s1 >= 0 and s2 >= 0 and s3 >= 0) or (s1 <= 0 and s2 <= 0 and s3 <= 0)
    return -d if inside else d


def bird(px, py):
    head = circle(px, py, 40, 36, 14)
    neck = capsule(px, py, 38, 40, 30, 66, 15)
    back = capsule(px, py, 30, 46, 0, 66, 12)
    upper_beak = triangle(px, py, (47, 25), (52, 41), (BEAK_TIP[0], BEAK_TIP[1]))
    lower_beak = triangle(px, py, (50, 40), (52, 47), (BEAK_TIP[0] - 6, BEAK_TIP[1] + 1.5))
    return min(head, neck, back, upper_beak, lower_beak)


def wave(px, py, radius):
    dx, dy = px - BEAK_TIP[0], py - BEAK_TIP[1]
    if dx <= 0 or abs(math.atan2(dy, dx)) > math.radians(42):
        return 1.0
    return abs(length(dx, dy) - radius) - 1.6


def over(dst, colour, alpha):
    r, g, b, a = dst
    out_a = alpha + a * (1 - alpha)
    if out_a == 0:
        return (0.0, 0.0, 0.0, 0.0)
    mix = lambda s, d: (s * alpha + d * a * (1 - alpha)) / out_a
    return (mix(colour[0], r), mix(colour[1], g), mix(colour[2], b), out_a)


def lerp(c0, c1, t):
    return tuple(u + (v - u) * t for u, v in zip(c0, c1))


def sample(px, py):
    pixel = (0.0, 0.0, 0.0, 0.0)
    badge = circle(px, py, *BADGE_CENTRE, BADGE_RADIUS)
    if badge <= 0:
        t = (py - (BADGE_CENTRE[1] - BADGE_RADIUS)) / (2 * BADGE_RADIUS)
        pixel = over(pixel, lerp(BADGE_TOP, BADGE_BOTTOM, t), 1.0)
        if badge > -2.2:
            pixel = over(pixel, RIM, 0.85)
        elif bird(px, py) <= 0:
            eye = circle(px, py, 45, 32, 2.6)
            pixel = over(pixel, EYE if eye <= 0 else BIRD, 1.0)
    elif px > BEAK_TIP[0] - 12 and bird(px, py) <= 0:
        pixel = over(pixel, BIRD, 1.0)   # the beak reaches out of the badge
    for i, radius in enumerate((9.0, 17.0, 25.0)):
        if wave(px, py, radius) <= 0:
            pixel = over(pixel, WAVE, 1.0 - 0.22 * i)
    return pixel


def render():
    rows = []
    n = SAMPLES * SAMPLES
    for y in range(HEIGHT):
        row = bytearray([0])  # filter type: none
        for x in range(WIDTH):
            acc = [0.0, 0.0, 0.0, 0.0]
            for sy in range(SAMPLES):
                for sx in range(SAMPLES):
                    r, g, b, a = sample(x + (sx + 0.5) / SAMPLES, y + (sy + 0.5) / SAMPLES)
                    acc[0] += r * a
                    acc[1] += g * a
                    acc[2] += b * a
                    acc[3] += a
            alpha = acc[3] / n
            if acc[3] > 0:
                colour = [round(c / acc[3]) for c in acc[:3]]
            else:
                colour = [0, 0, 0]
            row += bytes(colour + [round(alpha * 255)])
        rows.append(bytes(row))
    return b"".join(rows)


def chunk(kind, data):
    body = kind + data
    return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)


def write_png(path, raw):
    header = struct.pack(">IIBBBBB", WIDTH, HEIGHT, 8, 6, 0, 0, 0)  # 8-bit RGBA
    with open(path, "wb") as f:
        f.write(b"\x89PNG\r\n\x1a\n")
        f.write(chunk(b"IHDR", header))
        f.write(chunk(b"IDAT", zlib.compress(raw, 9)))
        f.write(chunk(b"IEND", b""))


if __name__ == "__main__":
    write_png(sys.argv[1] if len(sys.argv) > 1 else "../logo.png", render())
