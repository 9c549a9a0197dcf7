#!/usr/bin/env python3
"""Draws the showcase scene's own pictures: bloom's colour table (a cool-shadow, warm-light grade)
and the eight frames of the spinning wheel that the animated picture plays.

Usage: make_pictures.py CONTENT_DIR   (writes CONTENT_DIR/Textures/Showcase/*.png)
"""
import math
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "pictures"))
from png import write_png  # noqa: E402

TABLE_SIZE = 16
WHEEL_SIZE = 48
WHEEL_FRAMES = 8


def grade(r, g, b):
    """Shadows lean blue-green, lights lean amber, and colours gain a little strength."""
    luma = 0.299 * r + 0.587 * g + 0.114 * b
    r, g, b = (luma + (c - luma) * 1.3 for c in (r, g, b))
    shadow, light = (1 - luma) ** 2, luma ** 2
    r += 0.12 * light - 0.10 * shadow
    g += 0.04 * light + 0.03 * shadow
    b += -0.10 * light + 0.14 * shadow
    return tuple(int(round(255 * min(1.0, max(0.0, c)))) for c in (r, g, b))


def colour_table():
    """A strip of n squares of n x n: blue picks the square, red grows rightwards, green upwards."""
    n = TABLE_SIZE
    rows = []
    for y in range(n):
        g = (n - 1 - y) / (n - 1)
        rows.append([grade((x % n) / (n - 1), g, (x // n) / (n - 1)) + (255,) for x in range(n * n)])
    return rows


def wheel(frame):
    """A disc of four coloured quarters, turned an eighth further each frame, on a clear ground."""
    colours = ((250, 200, 60), (60, 170, 250), (240, 80, 90), (90, 210, 120))
    centre = (WHEEL_SIZE - 1) / 2
    radius = WHEEL_SIZE / 2 - 2
    turn = frame * 2 * math.pi / WHEEL_FRAMES
    rows = []
    for y in range(WHEEL_SIZE):
        row = []
        for x in range(WHEEL_SIZE):
            dx, dy = x - centre, centre - y
            d = math.hypot(dx, dy)
            if d > radius:
                row.append((0, 0, 0, 0))
                continue
            quarter = int(((math.atan2(dy, dx) - turn) % (2 * math.pi)) / (math.pi / 2)) % 4
            edge = min(1.0, radius - d)
            row.append(colours[quarter] + (int(255 * edge),))
        rows.append(row)
    return rows


def main():
    if len(sys.argv) != 2:
        sys.exit(__doc__)
    folder = os.path.join(sys.argv[1], "Textures", "Showcase")
    write_png(os.path.join(folder, "ColourTable.png"), colour_table())
    for frame in range(WHEEL_FRAMES):
        write_png(os.path.join(folder, "Wheel%d.png" % frame), wheel(frame))


if __name__ == "__main__":
    main()
