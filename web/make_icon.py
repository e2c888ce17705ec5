#!/usr/bin/env python3
"""Draws the app icon as the game looks: the blue top, outlined, spinning on the tiled floor
under the day sky, its shadow beside it. Writes web/icon.png (192x192, the home-screen icon) and
assets/Icon/AppIcon.png (64x64, the window icon) unless paths are given: [web-png [window-png]]."""
import math
import struct
import sys
import zlib

ZENITH = (64, 133, 230)
HORIZON = (204, 227, 247)
FLOOR = (222, 226, 234)
BLUE = (40, 118, 232)
RIM = (150, 205, 255)
OUTLINE = (18, 34, 70)
HORIZON_V = 0.56
# The top is drawn in a frame shrunk round the middle, inside the circle a maskable icon keeps.
SCALE = 0.84


def mix(a, b, t):
    return tuple(x + (y - x) * t for x, y in zip(a, b))


def shade(c, k):
    return tuple(x * k for x in c)


def background(u, v):
    if v < HORIZON_V:
        return mix(ZENITH, HORIZON, (v / HORIZON_V) ** 1.6)
    # Floor tiles in perspective: rows get closer toward the horizon.
    depth = 0.35 / (v - HORIZON_V + 1e-3)
    x = (u - 0.5) * depth * 2.2
    seam = min(abs(x - round(x)), abs(depth - round(depth)) / max(depth * 0.35, 1))
    c = shade(FLOOR, 0.93 if seam < 0.03 else 1.0)
    c = mix(HORIZON, c, min(1.0, (v - HORIZON_V) * 9))  # the far floor melts into the sky
    # The shadow falls to the right of the top, the way the game's light casts it.
    d = ((u - 0.66) / 0.27) ** 2 + ((v - 0.80) / 0.065) ** 2
    if d < 1:
        c = shade(c, 0.62 + 0.38 * d ** 2)
    return c


def top(u, v):
    """The top's colour at (u, v) in its own frame, or None where it is not."""
    cx = 0.5
    # Knob and stem.
    if math.hypot(u - cx, v - 0.20) < 0.06:
        return (245, 246, 250) if math.hypot(u - cx + 0.02, v - 0.185) > 0.018 else (255, 255, 255)
    if abs(u - cx) < 0.035 and 0.2 <= v <= 0.37:
        return (225, 228, 236)
    # Crown, with three stripes that turn with the spin.
    du, dv = (u - cx) / 0.29, (v - 0.37) / 0.065
    if du * du + dv * dv < 1:
        a = math.atan2(dv, du) / (2 * math.pi) * 3
        edge = du * du + dv * dv > 0.8
        c = (70, 150, 245) if abs((a % 1) - 0.5) > 0.12 else (255, 255, 255)
        return OUTLINE if edge else c
    # Rim ring at the shoulder, banded.
    du, dv = (u - cx) / 0.40, (v - 0.42) / 0.095
    r = du * du + dv * dv
    if r < 1 and v > 0.37:
        a = math.atan2(dv, du) / (2 * math.pi) * 6
        band = abs((a % 1) - 0.5) < 0.22
        if r > 0.86:
            return OUTLINE
        return shade(RIM, 0.72 if band else 1.0)
    # The body: a cone down to the point, lit from the upper left.
    if 0.42 <= v <= 0.80:
        t = (v - 0.42) / 0.38
        half = 0.36 * (1 - t) ** 0.85
        if abs(u - cx) <= half:
            if half - abs(u - cx) < 0.022 or v > 0.785:
                return OUTLINE
            k = 1.08 - 0.5 * (u - cx + half) / (2 * half + 1e-6)
            return tuple(min(255, c * k) for c in BLUE)
    return None


def pixel(u, v):
    c = top(0.5 + (u - 0.5) / SCALE, 0.5 + (v - 0.5) / SCALE)
    return c if c is not None else background(u, v)


def png(size, n=3):
    rows = []
    for y in range(size):
        row = bytearray([0])
        for x in range(size):
            acc = [0.0, 0.0, 0.0]
            for sy in range(n):
                for sx in range(n):
                    p = pixel((x + (sx + 0.5) / n) / size, (y + (sy + 0.5) / n) / size)
                    for i in range(3):
                        acc[i] += p[i]
            row += bytes(max(0, min(255, int(a / (n * n) + 0.5))) for a in acc)
        rows.append(bytes(row))
    raw = zlib.compress(b"".join(rows), 9)

    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(
            ">I", zlib.crc32(kind + data) & 0xFFFFFFFF)

    head = struct.pack(">IIBBBBB", size, size, 8, 2, 0, 0, 0)
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", head) + chunk(b"IDAT", raw) +
            chunk(b"IEND", b""))


def main(args):
    outputs = [(192, "web/icon.png"), (64, "assets/Icon/AppIcon.png")]
    for i, path in enumerate(args[:2]):
        outputs[i] = (outputs[i][0], path)
    for size, path in outputs:
        with open(path, "wb") as f:
            f.write(png(size))


if __name__ == "__main__":
    main(sys.argv[1:])
