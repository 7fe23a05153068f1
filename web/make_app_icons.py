#!/usr/bin/env python3
"""Writes the page's home-screen icons into OUT_DIR: the tray's T-shirt (its outline, colours
and stripes, from the level's icon script) on the game's sky, at the sizes phones ask for.

Every icon is drawn full bleed with the garment inside the middle 60%, so that the same picture
serves as a maskable icon (a launcher may crop it to a circle or a rounded square).
Only the standard library is used.

usage: make_app_icons.py OUT_DIR
"""
import bisect
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "levels", "default", "icons"))
from make_icons import ICONS, shade  # noqa: E402  the tray's own garments
from picture import write_png  # noqa: E402

SIZES = {"icon-192.png": 192, "icon-512.png": 512, "apple-touch-icon.png": 180, "favicon-32.png": 32}
# The level's sky (its main camera's background), darker towards the foot, as the track meets it.
SKY_TOP = (0.62, 0.80, 0.95)
SKY_FOOT = (0.36, 0.55, 0.80)
GARMENT = "tshirt"
SPAN = 1.0  # garment units across the icon: the outline, 0.6 across, fills its middle 60%
RIM = 0.018


def crossings(poly, v):
    """The x where the polygon's edges cross the row at height v, sorted."""
    xs = []
    j = len(poly) - 1
    for i in range(len(poly)):
        xi, yi = poly[i]
        xj, yj = poly[j]
        if (yi > v) != (yj > v):
            xs.append((xj - xi) * (v - yi) / (yj - yi) + xi)
        j = i
    xs.sort()
    return xs


def inside(xs, u):
    return bisect.bisect_left(xs, u) % 2 == 1


def render(size):
    icon = ICONS[GARMENT]
    poly = icon["outline"]
    samples = (0.25, 0.75)
    rows = []
    for py in range(size):
        row = bytearray([0])
        t = py / max(1, size - 1)
        sky = tuple(SKY_TOP[k] + (SKY_FOOT[k] - SKY_TOP[k]) * t for k in range(3))
        lines = {}
        for sy in samples:
            v = (0.5 - (py + sy) / size) * SPAN
            lines[sy] = (v, crossings(poly, v), crossings(poly, v + RIM), crossings(poly, v - RIM))
        for px in range(size):
            acc = [0.0, 0.0, 0.0]
            for sy in samples:
                v, xs, up, down = lines[sy]
                for sx in samples:
                    u = ((px + sx) / size - 0.5) * SPAN
                    if not inside(xs, u):
                        col = sky
                    else:
                        rim = not (inside(xs, u + RIM) and inside(xs, u - RIM) and inside(up, u) and inside(down, u))
                        col = shade(GARMENT, icon, u, v, rim)
                    for k in range(3):
                        acc[k] += col[k]
            n = len(samples) ** 2
            row += bytes(min(255, int(255 * acc[k] / n + 0.5)) for k in range(3)) + b"\xff"
        rows.append(bytes(row))
    return b"".join(rows)


def main():
    out = sys.argv[1]
    os.makedirs(out, exist_ok=True)
    for name, size in SIZES.items():
        write_png(os.path.join(out, name), size, size, render(size))


if __name__ == "__main__":
    main()
