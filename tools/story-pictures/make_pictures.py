#!/usr/bin/env python3
"""Draws the story board's pictures: one small scene per story entry and the locked placeholder.

Usage: make_pictures.py CONTENT_DIR   (writes CONTENT_DIR/Textures/Story/*.png)
"""
import math
import os
import sys

SIZE = 192


sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "pictures"))
from png import write_png  # noqa: E402


def mix(a, b, t):
    return tuple(int(a[i] + (b[i] - a[i]) * t) for i in range(4))


def canvas(top, bottom):
    return [[mix(top, bottom, y / (SIZE - 1)) for _ in range(SIZE)] for y in range(SIZE)]


def rect(px, x0, y0, x1, y1, colour):
    for y in range(max(0, y0), min(SIZE, y1)):
        for x in range(max(0, x0), min(SIZE, x1)):
            px[y][x] = colour


def disc(px, cx, cy, r, colour):
    for y in range(max(0, cy - r), min(SIZE, cy + r + 1)):
        for x in range(max(0, cx - r), min(SIZE, cx + r + 1)):
            if (x - cx) ** 2 + (y - cy) ** 2 <= r * r:
                px[y][x] = colour


def roof(px, x0, x1, base, height, colour):
    mid = (x0 + x1) / 2
    for y in range(base - height, base):
        half = (x1 - x0) / 2 * (y - (base - height)) / height
        rect(px, int(mid - half), y, int(mid + half) + 1, y + 1, colour)


def house(px, x, ground, lit, wall, dark):
    rect(px, x, ground - 50, x + 70, ground, wall)
    roof(px, x - 8, x + 78, ground - 50, 30, dark)
    rect(px, x + 12, ground - 38, x + 30, ground - 20, lit)
    rect(px, x + 42, ground - 30, x + 58, ground, dark)


def ground(px, level, colour):
    rect(px, 0, level, SIZE, SIZE, colour)


GOLD = (255, 214, 120, 255)
WALL = (214, 196, 170, 255)
DARK = (70, 52, 60, 255)


def entry_0(px):  # the move: a house at dusk and a suitcase
    ground(px, 150, (96, 120, 84, 255))
    house(px, 60, 150, GOLD, WALL, DARK)
    rect(px, 20, 132, 44, 150, (140, 70, 50, 255))
    disc(px, 150, 40, 14, (255, 236, 190, 255))


def entry_1(px):  # the rain: clouds and falling lines
    ground(px, 156, (70, 86, 96, 255))
    house(px, 96, 156, (120, 150, 200, 255), (170, 176, 190, 255), DARK)
    for cx in (40, 70, 110, 150):
        disc(px, cx, 36, 20, (120, 128, 150, 255))
    for i in range(24):
        x = (i * 37) % SIZE
        y = 60 + (i * 23) % 80
        rect(px, x, y, x + 2, y + 10, (180, 200, 240, 255))


def entry_2(px):  # the garden: a tree and a sprout
    ground(px, 148, (110, 150, 80, 255))
    rect(px, 44, 90, 56, 148, (110, 80, 60, 255))
    disc(px, 50, 80, 30, (70, 130, 70, 255))
    house(px, 100, 148, GOLD, WALL, DARK)
    disc(px, 160, 40, 10, (255, 250, 220, 255))


def entry_3(px):  # the river: water and a boat
    ground(px, 120, (60, 110, 150, 255))
    for y in range(124, SIZE, 10):
        rect(px, 0, y, SIZE, y + 2, (110, 160, 200, 255))
    rect(px, 60, 112, 130, 124, (150, 90, 60, 255))
    rect(px, 92, 70, 96, 112, (90, 70, 60, 255))
    roof(px, 96, 126, 108, 36, (236, 230, 214, 255))


def entry_4(px):  # the night: stars over the lit house
    ground(px, 152, (40, 50, 60, 255))
    house(px, 62, 152, GOLD, (120, 110, 120, 255), (40, 30, 40, 255))
    for i in range(30):
        x = (i * 53) % SIZE
        y = (i * 29) % 100
        rect(px, x, y, x + 2, y + 2, (255, 255, 230, 255))
    disc(px, 150, 36, 16, (250, 240, 200, 255))
    disc(px, 156, 32, 14, (28, 30, 60, 255))


def unknown(px):  # a padlock: the entry is not reached yet
    disc(px, 96, 80, 34, (150, 150, 160, 255))
    disc(px, 96, 80, 22, (46, 44, 58, 255))
    rect(px, 50, 86, 142, 160, (170, 170, 180, 255))
    disc(px, 96, 114, 9, (46, 44, 58, 255))
    rect(px, 92, 114, 100, 138, (46, 44, 58, 255))


PICTURES = {
    "Entry0": ((255, 170, 120, 255), (120, 80, 130, 255), entry_0),
    "Entry1": ((110, 120, 140, 255), (60, 70, 90, 255), entry_1),
    "Entry2": ((170, 210, 240, 255), (240, 230, 200, 255), entry_2),
    "Entry3": ((230, 190, 150, 255), (150, 180, 210, 255), entry_3),
    "Entry4": ((20, 24, 56, 255), (60, 50, 90, 255), entry_4),
    "Unknown": ((46, 44, 58, 255), (30, 28, 40, 255), unknown),
}


def main():
    if len(sys.argv) != 2:
        sys.exit(__doc__)
    folder = os.path.join(sys.argv[1], "Textures", "Story")
    os.makedirs(folder, exist_ok=True)
    for name, (top, bottom, draw) in PICTURES.items():
        px = canvas(top, bottom)
        draw(px)
        # Rows run top to bottom in the file.
        write_png(os.path.join(folder, name + ".png"), px)


if __name__ == "__main__":
    main()
