#!/usr/bin/env python3
"""Writes the tray's outfit icons (one PNG per outfit type) next to this file.

Each icon is a flat silhouette of its garment on a transparent ground, with a darker rim and
the type's pattern, drawn from the same outlines as the garment meshes of the level. Only the
standard library is used; run it again after changing an outline.
"""
import os

from picture import inside, write_shipped_png

SIZE = 96

# Outlines in garment units (about -0.3 .. 0.3), counter-clockwise, as in the level's meshes.
ICONS = {
    "tshirt": {
        "outline": [(-0.14, -0.3), (0.14, -0.3), (0.14, 0.12), (0.26, 0.05), (0.3, 0.14), (0.12, 0.3),
                    (0.04, 0.26), (-0.04, 0.26), (-0.12, 0.3), (-0.3, 0.14), (-0.26, 0.05), (-0.14, 0.12)],
        "color": (0.96, 0.42, 0.40), "color2": (1.0, 1.0, 1.0), "pattern": "stripes"},
    "trouser": {
        "outline": [(-0.16, -0.3), (-0.05, -0.3), (0.0, 0.05), (0.05, -0.3), (0.16, -0.3), (0.13, 0.3),
                    (-0.13, 0.3)],
        "color": (0.25, 0.35, 0.70), "color2": (0.35, 0.45, 0.80), "pattern": "solid"},
    "skirt": {
        "outline": [(-0.24, -0.25), (0.24, -0.25), (0.12, 0.25), (-0.12, 0.25)],
        "color": (0.90, 0.45, 0.75), "color2": (1.0, 1.0, 1.0), "pattern": "dots"},
    "shoes": {
        "outline": [(-0.3, -0.12), (0.3, -0.12), (0.3, -0.04), (0.22, 0.04), (0.02, 0.08), (-0.08, 0.2),
                    (-0.28, 0.2), (-0.3, 0.1)],
        "color": (0.45, 0.30, 0.20), "color2": (0.95, 0.95, 0.95), "pattern": "sole"},
    "socks": {
        "outline": [(-0.08, 0.3), (-0.08, -0.12), (0.0, -0.26), (0.22, -0.26), (0.26, -0.16), (0.2, -0.08),
                    (0.08, -0.06), (0.08, 0.3)],
        "color": (0.40, 0.85, 0.60), "color2": (1.0, 1.0, 1.0), "pattern": "stripes"},
    "towels": {
        "outline": [(-0.28, -0.2), (0.28, -0.2), (0.28, 0.2), (-0.28, 0.2)],
        "color": (0.35, 0.66, 0.95), "color2": (0.98, 0.80, 0.30), "pattern": "bands"},
}



def shade(name, icon, u, v, rim):
    c, c2 = icon["color"], icon["color2"]
    pat = icon["pattern"]
    use2 = False
    if pat == "stripes":
        use2 = int((v + 0.5) * 10) % 2 == 1
    elif pat == "dots":
        cx, cy = (u * 8) % 1 - 0.5, (v * 8) % 1 - 0.5
        use2 = cx * cx + cy * cy < 0.08
    elif pat == "sole":
        use2 = v < -0.06
    elif pat == "bands":
        use2 = abs(u) > 0.18 and abs(u) < 0.23
    col = c2 if use2 else c
    if rim:
        col = tuple(x * 0.6 for x in col)
    return col


def render(name, icon):
    poly = icon["outline"]
    rows = []
    for py in range(SIZE):
        row = bytearray([0])
        for px in range(SIZE):
            # 2x2 samples for soft edges; y up.
            cover, acc = 0, [0.0, 0.0, 0.0]
            for sx, sy in ((0.25, 0.25), (0.75, 0.25), (0.25, 0.75), (0.75, 0.75)):
                u = ((px + sx) / SIZE - 0.5) * 0.72
                v = (0.5 - (py + sy) / SIZE) * 0.72
                if not inside(poly, u, v):
                    continue
                d = 0.018
                rim = not all(inside(poly, u + ox, v + oy) for ox, oy in ((d, 0), (-d, 0), (0, d), (0, -d)))
                col = shade(name, icon, u, v, rim)
                cover += 1
                for k in range(3):
                    acc[k] += col[k]
            if cover:
                row += bytes(int(255 * acc[k] / cover) for k in range(3)) + bytes([cover * 255 // 4])
            else:
                row += bytes(4)
        rows.append(bytes(row))
    return b"".join(rows)



if __name__ == "__main__":
    here = os.path.dirname(os.path.abspath(__file__))
    for name, icon in ICONS.items():
        write_shipped_png(os.path.join(here, name + ".png"), SIZE, SIZE, render(name, icon))
