#!/usr/bin/env python3
"""Writes the pictures of the on-screen hints next to this file: a hand pointing up and the same
hand pointing down (hand_up.png, hand_down.png), a white ring and disc (ring.png,
disc.png) that the closet counters and badges tint, a star with a dark rim for the success
panel (star.png) and a thick arrow pointing up for the gate signs (arrow.png), both white to be
tinted. Only the standard library is used; run it
again after changing a shape.
"""
import os

from picture import inside, write_shipped_png

# The hand in picture units (-0.5 .. 0.5, y up), index finger up, the other fingers folded.
HAND = [(-0.22, -0.46), (0.19, -0.46), (0.25, -0.17), (0.27, 0.05), (0.19, 0.11), (0.12, 0.07),
        (0.07, 0.12), (0.0, 0.1), (-0.02, 0.11), (-0.02, 0.38), (-0.05, 0.44), (-0.1, 0.46),
        (-0.15, 0.44), (-0.18, 0.38), (-0.18, -0.03), (-0.27, 0.03), (-0.38, 0.04), (-0.4, -0.01),
        (-0.28, -0.17), (-0.24, -0.29)]
FILL = (1.0, 1.0, 1.0)
OUTLINE = (0.16, 0.16, 0.22)



def hand_color(u, v):
    if not inside(HAND, u, v):
        return None
    d = 0.035  # a dark outline, so that the white hand reads on the light track and the tray
    rim = not all(inside(HAND, u + ox, v + oy)
                  for ox, oy in ((d, 0), (-d, 0), (0, d), (0, -d), (d, d), (-d, -d), (d, -d), (-d, d)))
    return OUTLINE if rim else FILL


def ring_color(u, v):
    r = (u * u + v * v) ** 0.5
    return (1.0, 1.0, 1.0) if 0.37 <= r <= 0.49 else None


def disc_color(u, v):
    return (1.0, 1.0, 1.0) if u * u + v * v <= 0.49 * 0.49 else None


import math

# Five points, the inner corners at 0.45 of the outer radius, one point straight up.
STAR = [((0.47 if i % 2 == 0 else 0.21) * math.sin(i * math.pi / 5),
         (0.47 if i % 2 == 0 else 0.21) * math.cos(i * math.pi / 5) - 0.02) for i in range(10)]
# An arrow up: a head over a shaft.
ARROW = [(0.0, 0.47), (0.42, 0.02), (0.17, 0.02), (0.17, -0.47), (-0.17, -0.47), (-0.17, 0.02),
         (-0.42, 0.02)]


def rimmed(poly, d, fill=FILL):
    def color(u, v):
        if not inside(poly, u, v):
            return None
        rim = not all(inside(poly, u + ox, v + oy)
                      for ox, oy in ((d, 0), (-d, 0), (0, d), (0, -d), (d, d), (-d, -d), (d, -d), (-d, d)))
        return OUTLINE if rim else fill
    return color


def render(size, color):
    rows = []
    n = 4  # 4x4 samples a pixel for soft edges
    for py in range(size):
        row = bytearray([0])
        for px in range(size):
            cover, acc = 0, [0.0, 0.0, 0.0]
            for sy in range(n):
                for sx in range(n):
                    u = (px + (sx + 0.5) / n) / size - 0.5
                    v = 0.5 - (py + (sy + 0.5) / n) / size
                    c = color(u, v)
                    if c is None:
                        continue
                    cover += 1
                    for k in range(3):
                        acc[k] += c[k]
            if cover:
                row += bytes(int(255 * acc[k] / cover) for k in range(3)) + bytes([cover * 255 // (n * n)])
            else:
                row += bytes(4)
        rows.append(bytes(row))
    return rows



if __name__ == "__main__":
    here = os.path.dirname(os.path.abspath(__file__))
    hand = render(96, hand_color)
    write_shipped_png(os.path.join(here, "hand_up.png"), 96, 96, b"".join(hand))
    write_shipped_png(os.path.join(here, "hand_down.png"), 96, 96, b"".join(hand[::-1]))
    write_shipped_png(os.path.join(here, "ring.png"), 128, 128, b"".join(render(128, ring_color)))
    write_shipped_png(os.path.join(here, "disc.png"), 64, 64, b"".join(render(64, disc_color)))
    write_shipped_png(os.path.join(here, "star.png"), 128, 128, b"".join(render(128, rimmed(STAR, 0.03))))
    write_shipped_png(os.path.join(here, "arrow.png"), 64, 64, b"".join(render(64, rimmed(ARROW, 0.05))))
