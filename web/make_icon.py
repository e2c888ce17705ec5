#!/usr/bin/env python3
"""Draws the home-screen icon (web/icon.png, 192x192): a blue top spinning on a dark field."""
import math
import struct
import sys
import zlib

SIZE = 192


def pixel(x, y):
    # Supersampled below; here one sample in [0, SIZE).
    cx, cy = SIZE / 2, SIZE / 2
    bg = (27, 42, 74)
    # Spin rings behind the top.
    r = math.hypot(x - cx, (y - cy - 40) * 2.6)
    if 70 < r < 78 or 52 < r < 58:
        bg = (90, 170, 255) if y > cy + 20 else bg
    # The body: a cone pointing down, with a rounded upper edge.
    top, tip = cy - 38, cy + 58
    if top <= y <= tip:
        t = (y - top) / (tip - top)
        half = 62 * (1 - t) ** 0.9 if t > 0.25 else 62 * (0.75 ** 0.9) * math.sqrt(t / 0.25)
        if abs(x - cx) <= half:
            shade = 0.55 + 0.45 * (1 - (x - cx + half) / (2 * half + 1e-6))
            stripe = abs(((x - cx) / max(half, 1) + t * 2.0) % 0.5 - 0.25) < 0.06
            base = (255, 210, 60) if stripe else (40, 120, 235)
            return tuple(int(c * shade) for c in base)
    # The handle.
    if cy - 66 <= y < top + 4 and abs(x - cx) <= 9:
        return (235, 235, 240)
    return bg


def main(path):
    rows = []
    n = 3
    for y in range(SIZE):
        row = bytearray([0])
        for x in range(SIZE):
            acc = [0, 0, 0]
            for sy in range(n):
                for sx in range(n):
                    p = pixel(x + (sx + 0.5) / n, y + (sy + 0.5) / n)
                    for i in range(3):
                        acc[i] += p[i]
            row += bytes(int(a / (n * n)) for a in acc)
        rows.append(bytes(row))
    raw = zlib.compress(b"".join(rows), 9)

    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(
            ">I", zlib.crc32(kind + data) & 0xFFFFFFFF)

    png = b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", SIZE, SIZE, 8, 2, 0, 0, 0))
    png += chunk(b"IDAT", raw) + chunk(b"IEND", b"")
    with open(path, "wb") as f:
        f.write(png)


if __name__ == "__main__":
    main(sys.argv[1] if len(sys.argv) > 1 else "web/icon.png")
