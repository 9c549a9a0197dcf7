#!/usr/bin/env python3
"""Draws the SDK login screen's backgrounds, one shown per visit: rooftops at dusk, a harbour at
night and fields in the morning.

Usage: make_pictures.py CONTENT_DIR   (writes CONTENT_DIR/Textures/UI/LoginBg*.png)
"""
import math
import os
import random
import sys

WIDTH, HEIGHT = 480, 270


sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "pictures"))
from png import write_png  # noqa: E402


def mix(a, b, t):
    t = min(1.0, max(0.0, t))
    return tuple(int(a[i] + (b[i] - a[i]) * t) for i in range(3))


def gradient(top, bottom):
    return [[mix(top, bottom, y / (HEIGHT - 1)) for _ in range(WIDTH)] for y in range(HEIGHT)]


def disc(px, cx, cy, r, color, glow=0.0):
    for y in range(max(0, int(cy - r * 3)), min(HEIGHT, int(cy + r * 3) + 1)):
        for x in range(max(0, int(cx - r * 3)), min(WIDTH, int(cx + r * 3) + 1)):
            d = math.hypot(x - cx, y - cy)
            if d <= r:
                px[y][x] = color
            elif glow and d < r * 3:
                px[y][x] = mix(px[y][x], color, glow * (1 - (d - r) / (r * 2)) ** 2)


def ridge(px, base, amplitude, period, phase, color):
    """Fills everything below a rolling line."""
    for x in range(WIDTH):
        top = int(base + amplitude * math.sin(x / period + phase) + amplitude * 0.4 * math.sin(x / (period * 0.37)))
        for y in range(max(0, top), HEIGHT):
            px[y][x] = color


def rooftops():
    px = gradient((54, 40, 78), (238, 150, 96))
    disc(px, 330, 170, 26, (255, 214, 150), glow=0.5)
    ridge(px, 200, 8, 40, 0.5, (120, 76, 92))
    rng = random.Random(7)
    x = 0
    while x < WIDTH:
        w, h = rng.randint(26, 54), rng.randint(40, 110)
        roof = HEIGHT - h
        for yy in range(roof, HEIGHT):
            for xx in range(x, min(WIDTH, x + w)):
                px[yy][xx] = (46, 32, 52)
        for wy in range(roof + 8, HEIGHT - 10, 14):
            for wx in range(x + 5, x + w - 8, 12):
                if rng.random() < 0.35:
                    for yy in range(wy, wy + 6):
                        for xx in range(wx, min(WIDTH, wx + 5)):
                            px[yy][xx] = (250, 196, 110)
        x += w + rng.randint(0, 6)
    return px


def harbour():
    px = gradient((8, 12, 30), (34, 48, 86))
    rng = random.Random(11)
    for _ in range(160):
        x, y = rng.randrange(WIDTH), rng.randrange(int(HEIGHT * 0.6))
        px[y][x] = mix((150, 160, 190), (255, 255, 240), rng.random())
    disc(px, 90, 60, 16, (236, 232, 210), glow=0.35)
    horizon = int(HEIGHT * 0.68)
    for y in range(horizon, HEIGHT):
        for x in range(WIDTH):
            t = (y - horizon) / (HEIGHT - horizon)
            px[y][x] = mix((20, 30, 58), (6, 10, 22), t)
            if abs(x - 90) < 10 + 30 * t and (y + x // 7) % 5 == 0:
                px[y][x] = (150, 150, 140)
    # The lighthouse on its rock, with its beam.
    for y in range(horizon - 12, horizon + 4):
        for x in range(330, 420):
            px[y][x] = (14, 16, 26)
    for y in range(horizon - 80, horizon - 12):
        half = 7 + (y - (horizon - 80)) * 0.08
        for x in range(int(372 - half), int(372 + half)):
            stripe = ((y - horizon) // 12) % 2 == 0
            px[y][x] = (200, 70, 60) if stripe else (226, 222, 210)
    disc(px, 372, horizon - 86, 6, (255, 236, 160), glow=0.6)
    for x in range(0, 366):
        spread = (372 - x) * 0.12
        for y in range(int(horizon - 86 - spread), int(horizon - 86 + spread) + 1):
            if 0 <= y < HEIGHT:
                px[y][x] = mix(px[y][x], (255, 236, 160), 0.18 * (x / 372))
    return px


def fields():
    px = gradient((150, 196, 232), (236, 240, 226))
    for cx, cy, s in ((80, 50, 1.0), (300, 36, 0.8), (420, 70, 0.6)):
        for dx, dy, r in ((0, 0, 16), (18, 4, 13), (-16, 5, 11), (8, -8, 12)):
            disc(px, cx + dx * s, cy + dy * s, r * s, (250, 250, 246))
    ridge(px, 170, 12, 60, 1.0, (128, 170, 110))
    ridge(px, 200, 10, 45, 2.4, (96, 146, 84))
    ridge(px, 235, 6, 30, 0.7, (70, 118, 64))
    # A small house on the middle hill.
    for y in range(168, 192):
        for x in range(250, 282):
            px[y][x] = (236, 224, 200)
    for y in range(150, 168):
        half = (y - 150) * 1.1
        for x in range(int(266 - half - 3), int(266 + half + 3)):
            px[y][x] = (176, 74, 58)
    for y in range(176, 192):
        for x in range(262, 270):
            px[y][x] = (92, 64, 50)
    return px


def main():
    if len(sys.argv) != 2:
        sys.exit(__doc__)
    folder = os.path.join(sys.argv[1], "Textures", "UI")
    for i, draw in enumerate((rooftops, harbour, fields)):
        write_png(os.path.join(folder, "LoginBg%d.png" % i), draw())


if __name__ == "__main__":
    main()
