#!/usr/bin/env python3
"""Draws the collectibles' pictures: the video icon of the pack's slots, the confirm-key tip, the
camera-turn tip and the creature introduction cards, one per language (the card's band carries the
language's colour).

Usage: make_pictures.py CONTENT_DIR
"""
import math
import os
import struct
import sys
import zlib


def write_png(path, size, pixels):
    rows = b"".join(b"\x00" + bytes(c for px in row for c in px) for row in pixels)

    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)

    header = struct.pack(">IIBBBBB", size, size, 8, 6, 0, 0, 0)
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "wb") as out:
        out.write(b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(rows, 9)) +
                  chunk(b"IEND", b""))


def video_icon(size=128):
    """A film frame: dark strip with sprocket holes round a warm picture of a hill at dusk."""
    px = []
    for y in range(size):
        row = []
        for x in range(size):
            strip = x < 18 or x >= size - 18
            hole = strip and (y % 22) in range(6, 16) and (x % 18 if x < 18 else (x - size + 18)) in range(5, 13)
            if hole:
                row.append((242, 237, 224, 255))
            elif strip:
                row.append((28, 24, 30, 255))
            else:
                t = y / size
                sky = (int(242 - 60 * t), int(170 - 70 * t), int(110 - 30 * t), 255)
                hill = y > size * 0.62 + 10 * math.sin(x / 14.0)
                sun = (x - size * 0.58) ** 2 + (y - size * 0.42) ** 2 < 150
                row.append((60, 52, 70, 255) if hill else (255, 236, 170, 255) if sun else sky)
        px.append(row)
    return size, px


def intro_card(band, size=256):
    """A pale card with a round creature (body, ear, eye) over a ground line and a coloured band."""
    px = []
    for y in range(size):
        row = []
        for x in range(size):
            c = (240, 232, 214, 255)
            if y > size - 40:
                c = band
            elif (x - 128) ** 2 / 70.0 ** 2 + (y - 140) ** 2 / 52.0 ** 2 < 1:
                c = (96, 120, 150, 255)
            elif (x - 92) ** 2 + (y - 86) ** 2 < 20 ** 2:
                c = (96, 120, 150, 255)
            if (x - 150) ** 2 + (y - 124) ** 2 < 9 ** 2:
                c = (250, 250, 250, 255)
            if (x - 152) ** 2 + (y - 125) ** 2 < 4 ** 2:
                c = (20, 20, 30, 255)
            if abs(y - 196) < 2 and 20 < x < size - 20:
                c = (80, 70, 60, 255)
            row.append(c)
        px.append(row)
    return size, px


def keycap(size, glyph, outside=(0, 0, 0, 0)):
    """A single keycap filling the picture, with `glyph(x, y)` inked on its face."""
    px = []
    for y in range(size):
        row = []
        for x in range(size):
            c = outside
            if 10 <= x < size - 10 and 10 <= y < size - 10:
                c = (242, 237, 224, 255)
            if 16 <= x < size - 16 and 16 <= y < size - 22:
                c = (255, 252, 244, 255)
            if glyph(x, y):
                c = (40, 36, 44, 255)
            row.append(c)
        px.append(row)
    return size, px


def enter_tip(size=128):
    """A keycap with the return arrow: the confirm key that dismisses a tip."""

    def arrow(x, y):
        stem = 84 <= x < 92 and 34 <= y < 72
        bar = 44 <= x < 92 and 64 <= y < 72
        head = 30 <= x < 48 and abs(y - 68) < (x - 28)
        return stem or bar or head

    return keycap(size, arrow)


def turn_tip(size=128):
    """Two keycaps, Q and E, under an arrow bending round: the keys that turn the camera."""
    ink = (40, 36, 44, 255)
    px = []
    for y in range(size):
        row = []
        for x in range(size):
            c = (0, 0, 0, 0)
            # The arrow: the upper half of a ring from Q over to E, its head on the right.
            r = math.hypot(x - 64, y - 58)
            if y < 58 and 34 <= r < 42:
                c = (242, 237, 224, 255)
            if 96 <= x < 116 and 52 <= y < 70 and abs(x - 106) < (70 - y) * 0.6:
                c = (242, 237, 224, 255)
            for left in (10, 68):
                if left <= x < left + 50 and 70 <= y < 120:
                    c = (242, 237, 224, 255)
                    if left + 5 <= x < left + 45 and 75 <= y < 114:
                        c = (255, 252, 244, 255)
            # Q: a ring with a tail; E: a stem and three bars.
            q = math.hypot(x - 35, y - 93)
            if 9 <= q < 14 or (40 <= x < 47 and 100 <= y < 110 and abs((x - 40) - (y - 100)) < 3):
                c = ink
            if (82 <= x < 88 and 80 <= y < 108) or (82 <= x < 102 and any(b <= y < b + 5 for b in (80, 91, 103))):
                c = ink
            row.append(c)
        px.append(row)
    return size, px


def key_tip(size=128):
    """A keycap with an F: the key that works the thing it floats over. Opaque, for a lit box."""

    def letter(x, y):
        stem = 46 <= x < 58 and 30 <= y < 92
        top = 46 <= x < 84 and 30 <= y < 42
        middle = 46 <= x < 76 and 56 <= y < 67
        return stem or top or middle

    return keycap(size, letter, outside=(150, 140, 128, 255))


def main():
    content = sys.argv[1] if len(sys.argv) > 1 else "content"
    write_png(os.path.join(content, "Textures/Collect/VideoIcon.png"), *video_icon())
    write_png(os.path.join(content, "Textures/Collect/EnterTip.png"), *enter_tip())
    write_png(os.path.join(content, "Textures/Collect/TurnTip.png"), *turn_tip())
    write_png(os.path.join(content, "Textures/Collect/KeyTip.png"), *key_tip())
    for language, band in (("English", (200, 70, 60, 255)), ("ChineseSimplified", (220, 170, 40, 255))):
        write_png(os.path.join(content, "Data", language, "Objects/MossBeetle.png"), *intro_card(band))


if __name__ == "__main__":
    main()
