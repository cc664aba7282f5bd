#!/usr/bin/env python3
"""Writes the pictures of the old-UI demo screen (assets/ui/pictures/):
flat rounded panels and buttons with a light rim, at the "@2x" density."""
import os
import struct
import zlib

OUT = os.path.join(os.path.dirname(__file__), "..", "assets", "ui", "pictures")


def png(path, width, height, pixel):
    rows = b"".join(b"\0" + b"".join(bytes(pixel(x, y, width, height)) for x in range(width)) for y in range(height))

    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)

    with open(path, "wb") as f:
        f.write(b"\x89PNG\r\n\x1a\n")
        f.write(chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0)))
        f.write(chunk(b"IDAT", zlib.compress(rows, 9)))
        f.write(chunk(b"IEND", b""))


def rounded(fill, rim, radius=12, border=4):
    def pixel(x, y, w, h):
        cx = min(max(x, radius), w - 1 - radius)
        cy = min(max(y, radius), h - 1 - radius)
        d = ((x - cx) ** 2 + (y - cy) ** 2) ** 0.5
        if d > radius:
            return (0, 0, 0, 0)
        edge = min(x, y, w - 1 - x, h - 1 - y)
        return rim if d > radius - border or edge < border else fill
    return pixel


PICTURES = {
    "Panel": (64, 64, rounded((28, 52, 40, 235), (120, 200, 150, 255))),
    "Button": (64, 32, rounded((236, 160, 40, 255), (255, 230, 160, 255), 10)),
    "Corner": (32, 32, rounded((60, 130, 220, 255), (200, 230, 255, 255), 8)),
    "Item": (64, 32, rounded((70, 90, 110, 255), (170, 190, 210, 255), 8)),
}

if __name__ == "__main__":
    os.makedirs(OUT, exist_ok=True)
    for name, (w, h, pixel) in PICTURES.items():
        png(os.path.join(OUT, name + "@2x.png"), w, h, pixel)
