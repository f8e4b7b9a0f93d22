#!/usr/bin/env python3
"""Writes the conveyor belt's texture: one tile of dark rubber with a bright chevron across it,
so that a scrolling belt shows its speed. Deterministic; standard library only.

    python3 tools/course/belt_texture.py content/textures/course/belt.png
"""
import struct
import sys
import zlib

SIZE = 64


def colour(u, v):
    """Texel colour at u (across the belt, 0..1) and v (along the belt's travel, 0..1)."""
    rubber = (58, 62, 70)
    groove = (40, 43, 50)
    stripe = (246, 196, 62)
    # A chevron pointing the way the belt runs (+v): its centre line leads at the middle.
    lead = 0.55 - 0.5 * abs(u - 0.5)
    if lead - 0.22 <= v <= lead:
        # Soft edges against the rubber, so the scrolling stripe does not shimmer.
        edge = min(v - (lead - 0.22), lead - v) / 0.03
        t = max(0.0, min(1.0, edge))
        return tuple(round(r + (s - r) * t) for r, s in zip(rubber, stripe))
    if (v * 8.0) % 1.0 < 0.12:
        return groove
    return rubber


def png(width, height, pixel):
    rows = b""
    for y in range(height):
        rows += b"\x00" + b"".join(bytes(pixel((x + 0.5) / width, 1.0 - (y + 0.5) / height)) for x in range(width))

    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)

    header = struct.pack(">IIBBBBB", width, height, 8, 2, 0, 0, 0)
    return b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(rows, 9)) + chunk(b"IEND", b"")


if __name__ == "__main__":
    if len(sys.argv) != 2:
        sys.exit("usage: belt_texture.py OUT_FILE")
    with open(sys.argv[1], "wb") as out:
        out.write(png(SIZE, SIZE, colour))
