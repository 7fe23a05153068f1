#!/usr/bin/env python3
"""Writes the sound switch's two icons next to this file: a white speaker with sound waves
(speaker_on.png) and the same speaker with a cross (speaker_off.png), on a transparent ground
with a soft dark rim so they read on any backdrop. Only the standard library is used.
"""
import math
import os
import sys

# The level's picture helpers live with its icons.
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "icons"))
from picture import inside, write_shipped_png  # noqa: E402

SIZE = 64

# The speaker: a box and a cone, in units of -1..1 with y up.
BODY = [(-0.75, -0.25), (-0.35, -0.25), (0.1, -0.65), (0.1, 0.65), (-0.35, 0.25), (-0.75, 0.25)]



def on_segment(x, y, a, b, width):
    ax, ay = a
    bx, by = b
    dx, dy = bx - ax, by - ay
    t = max(0.0, min(1.0, ((x - ax) * dx + (y - ay) * dy) / (dx * dx + dy * dy)))
    px, py = ax + t * dx - x, ay + t * dy - y
    return px * px + py * py < width * width


def shape(muted, x, y, grow=0.0):
    if inside(BODY, x, y) or (grow and any(inside(BODY, x + ox, y + oy) for ox, oy in
                                           ((grow, 0), (-grow, 0), (0, grow), (0, -grow)))):
        return True
    w = 0.07 + grow
    if muted:
        return on_segment(x, y, (0.35, -0.35), (0.85, 0.35), w) or on_segment(x, y, (0.35, 0.35), (0.85, -0.35), w)
    r = math.hypot(x - 0.1, y)
    ang = abs(math.atan2(y, x - 0.1))
    return x > 0.1 and ang < 0.8 and any(abs(r - k) < w for k in (0.4, 0.7))


def render(muted):
    rows = []
    for py in range(SIZE):
        row = bytearray([0])
        for px in range(SIZE):
            white = rim = 0
            for sx, sy in ((0.25, 0.25), (0.75, 0.25), (0.25, 0.75), (0.75, 0.75)):
                x = ((px + sx) / SIZE - 0.5) * 2.1
                y = (0.5 - (py + sy) / SIZE) * 2.1
                if shape(muted, x, y):
                    white += 1
                elif shape(muted, x, y, 0.08):
                    rim += 1
            cover = white + rim
            if cover == 0:
                row += bytes(4)
                continue
            level = int(255 * white / cover)
            row += bytes((level, level, level, min(255, (white * 255 + rim * 140) // 4)))
        rows.append(bytes(row))
    return b"".join(rows)



if __name__ == "__main__":
    here = os.path.dirname(os.path.abspath(__file__))
    write_shipped_png(os.path.join(here, "speaker_on.png"), SIZE, SIZE, render(False))
    write_shipped_png(os.path.join(here, "speaker_off.png"), SIZE, SIZE, render(True))
