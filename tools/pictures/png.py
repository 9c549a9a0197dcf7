"""Writes a picture as a PNG file: rows of RGB or RGBA tuples, 8 bits a channel, top row first.
Shared by the picture drawers beside this folder."""
import os
import struct
import zlib

_COLOUR_TYPES = {3: 2, 4: 6}


def write_png(path, pixels):
    height, width, channels = len(pixels), len(pixels[0]), len(pixels[0][0])
    rows = b"".join(b"\x00" + bytes(c for px in row for c in px) for row in pixels)

    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)

    header = struct.pack(">IIBBBBB", width, height, 8, _COLOUR_TYPES[channels], 0, 0, 0)
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "wb") as out:
        out.write(b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(rows, 9)) +
                  chunk(b"IEND", b""))
