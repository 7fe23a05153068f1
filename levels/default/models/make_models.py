#!/usr/bin/env python3
"""Makes the default level's low-poly models as glTF 2.0 binaries (.glb) in this folder.

Run it after changing a model: `python3 levels/default/models/make_models.py`. The output is
deterministic (same script, same bytes), and the .glb files are committed so that a build needs
no modelling tool.

Shapes are made in the engine's frame (left-handed: +x right, +y up, +z forward, front faces
wound clockwise) and written in glTF's (right-handed, counter-clockwise): x mirrored and each
triangle's order reversed; the loader undoes both. Every face has its own vertices
(flat shading, the faceted low-poly look), so no normals are written: the loader shades a
primitive without them flat, each face by its own normal, which is what they would say (a fifth
of the page's model bytes gzipped). One glTF mesh per part that has its own material or
moves on its own (a limb); parts of one material are merged into one mesh, so that each costs a
single draw.
"""
import json
import math
import os
import struct

HERE = os.path.dirname(os.path.abspath(__file__))


class Part:
    """Triangles in the engine's frame: positions, normals, uvs, indices."""

    def __init__(self):
        self.pos, self.nor, self.uv, self.idx = [], [], [], []

    def tri(self, a, b, c, uva=(0, 0), uvb=(0, 1), uvc=(1, 1)):
        """A flat triangle, clockwise seen from its front."""
        n = norm(cross(sub(b, a), sub(c, a)))
        base = len(self.pos)
        for p, t in ((a, uva), (b, uvb), (c, uvc)):
            self.pos.append(tuple(p))
            self.nor.append(n)
            self.uv.append(tuple(t))
        self.idx += [base, base + 1, base + 2]

    def quad(self, a, b, c, d, uvs=((0, 0), (0, 1), (1, 1), (1, 0))):
        """a b c d clockwise seen from the front."""
        self.tri(a, b, c, uvs[0], uvs[1], uvs[2])
        self.tri(a, c, d, uvs[0], uvs[2], uvs[3])

    def add(self, other):
        base = len(self.pos)
        self.pos += other.pos
        self.nor += other.nor
        self.uv += other.uv
        self.idx += [i + base for i in other.idx]
        return self

    def moved(self, offset):
        p = Part()
        p.pos = [add(v, offset) for v in self.pos]
        p.nor, p.uv, p.idx = list(self.nor), list(self.uv), list(self.idx)
        return p

    def scaled(self, s):
        """Scales by a per-axis factor; normals follow (inverse transpose)."""
        p = Part()
        p.pos = [(v[0] * s[0], v[1] * s[1], v[2] * s[2]) for v in self.pos]
        p.nor = [norm((n[0] / s[0], n[1] / s[1], n[2] / s[2])) for n in self.nor]
        p.uv, p.idx = list(self.uv), list(self.idx)
        return p

    def rotated_y(self, deg):
        c, s = math.cos(math.radians(deg)), math.sin(math.radians(deg))
        r = lambda v: (v[0] * c + v[2] * s, v[1], -v[0] * s + v[2] * c)
        p = Part()
        p.pos = [r(v) for v in self.pos]
        p.nor = [r(n) for n in self.nor]
        p.uv, p.idx = list(self.uv), list(self.idx)
        return p

    def rotated_x(self, deg):
        c, s = math.cos(math.radians(deg)), math.sin(math.radians(deg))
        r = lambda v: (v[0], v[1] * c - v[2] * s, v[1] * s + v[2] * c)
        p = Part()
        p.pos = [r(v) for v in self.pos]
        p.nor = [r(n) for n in self.nor]
        p.uv, p.idx = list(self.uv), list(self.idx)
        return p

    def flipped(self):
        """The same triangles facing the other way."""
        p = Part()
        for t in range(0, len(self.idx), 3):
            a, b, c = (self.idx[t + k] for k in range(3))
            p.tri(self.pos[a], self.pos[c], self.pos[b], self.uv[a], self.uv[c], self.uv[b])
        return p

    def front_uvs(self):
        """Texture coordinates projected from the front (x, y over the bounding box), which is
        how a garment's pattern and painting lie on it."""
        lo = [min(v[i] for v in self.pos) for i in range(2)]
        hi = [max(v[i] for v in self.pos) for i in range(2)]
        self.uv = [((v[0] - lo[0]) / (hi[0] - lo[0]), (v[1] - lo[1]) / (hi[1] - lo[1])) for v in self.pos]
        return self


def sub(a, b): return (a[0] - b[0], a[1] - b[1], a[2] - b[2])
def add(a, b): return (a[0] + b[0], a[1] + b[1], a[2] + b[2])
def cross(a, b): return (a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0])


def norm(a):
    length = math.sqrt(a[0] ** 2 + a[1] ** 2 + a[2] ** 2)
    return (a[0] / length, a[1] / length, a[2] / length) if length > 0 else (0.0, 1.0, 0.0)


# ---- shapes ----

def box(size, center=(0, 0, 0), top_scale=(1, 1)):
    """A box; top_scale narrows the top face (a tapered block: torso, legs, posts)."""
    hx, hy, hz = size[0] / 2, size[1] / 2, size[2] / 2
    tx, tz = hx * top_scale[0], hz * top_scale[1]
    cx, cy, cz = center
    b = [(cx - hx, cy - hy, cz - hz), (cx + hx, cy - hy, cz - hz), (cx + hx, cy - hy, cz + hz), (cx - hx, cy - hy, cz + hz)]
    t = [(cx - tx, cy + hy, cz - tz), (cx + tx, cy + hy, cz - tz), (cx + tx, cy + hy, cz + tz), (cx - tx, cy + hy, cz + tz)]
    p = Part()
    p.quad(b[0], t[0], t[1], b[1])  # front (-z)
    p.quad(b[2], t[2], t[3], b[3])  # back (+z)
    p.quad(b[3], t[3], t[0], b[0])  # left (-x)
    p.quad(b[1], t[1], t[2], b[2])  # right (+x)
    p.quad(t[0], t[3], t[2], t[1])  # top
    p.quad(b[0], b[1], b[2], b[3])  # bottom
    return p


def bevel_box(size, bevel, center=(0, 0, 0)):
    """A box with its top edges chamfered: light catches the edges, the bounds stay size."""
    hx, hy, hz = size[0] / 2, size[1] / 2, size[2] / 2
    e = bevel
    cx, cy, cz = center
    P = lambda x, y, z: (cx + x, cy + y, cz + z)
    p = Part()
    # Top, inset by the bevel.
    p.quad(P(-hx + e, hy, -hz + e), P(-hx + e, hy, hz - e), P(hx - e, hy, hz - e), P(hx - e, hy, -hz + e))
    # Chamfers, then the sides below them.
    p.quad(P(-hx, hy - e, -hz), P(-hx + e, hy, -hz + e), P(hx - e, hy, -hz + e), P(hx, hy - e, -hz))
    p.quad(P(hx, hy - e, hz), P(hx - e, hy, hz - e), P(-hx + e, hy, hz - e), P(-hx, hy - e, hz))
    p.quad(P(-hx, hy - e, hz), P(-hx + e, hy, hz - e), P(-hx + e, hy, -hz + e), P(-hx, hy - e, -hz))
    p.quad(P(hx, hy - e, -hz), P(hx - e, hy, -hz + e), P(hx - e, hy, hz - e), P(hx, hy - e, hz))
    # Neighbouring chamfers share their corner edge, so no corner faces are needed.
    p.quad(P(-hx, -hy, -hz), P(-hx, hy - e, -hz), P(hx, hy - e, -hz), P(hx, -hy, -hz))
    p.quad(P(hx, -hy, hz), P(hx, hy - e, hz), P(-hx, hy - e, hz), P(-hx, -hy, hz))
    p.quad(P(-hx, -hy, hz), P(-hx, hy - e, hz), P(-hx, hy - e, -hz), P(-hx, -hy, -hz))
    p.quad(P(hx, -hy, -hz), P(hx, hy - e, -hz), P(hx, hy - e, hz), P(hx, -hy, hz))
    p.quad(P(-hx, -hy, -hz), P(hx, -hy, -hz), P(hx, -hy, hz), P(-hx, -hy, hz))
    return p


def cylinder(radius, height, segments, center=(0, 0, 0), axis="y", top_radius=None, caps=True):
    """Along y (or x/z): a prism of segments sides, capped unless its ends are hidden."""
    top_radius = radius if top_radius is None else top_radius
    h = height / 2
    p = Part()
    ring = lambda r, y: [(r * math.sin(2 * math.pi * i / segments), y, r * math.cos(2 * math.pi * i / segments))
                         for i in range(segments)]
    lo, hi = ring(radius, -h), ring(top_radius, h)
    for i in range(segments):
        j = (i + 1) % segments
        p.quad(lo[j], hi[j], hi[i], lo[i])
        if caps:
            p.tri((0, h, 0), hi[i], hi[j])
            p.tri((0, -h, 0), lo[j], lo[i])
    if axis == "x":
        p = p.rotated_x(0)
        p.pos = [(v[1], -v[0], v[2]) for v in p.pos]
        p.nor = [(n[1], -n[0], n[2]) for n in p.nor]
    elif axis == "z":
        p = p.rotated_x(90)
    return p.moved(center)


def pyramid(radius, height, segments, center=(0, 0, 0)):
    """A cone of segments faces standing on its (open) base: a spike."""
    h = height / 2
    ring = [(radius * math.sin(2 * math.pi * i / segments), -h, radius * math.cos(2 * math.pi * i / segments))
            for i in range(segments)]
    p = Part()
    for i in range(segments):
        p.tri(ring[(i + 1) % segments], (0, h, 0), ring[i])
    return p.moved(center)


def sphere(radius, rings, segments, center=(0, 0, 0), scale=(1, 1, 1)):
    """A low-poly UV sphere."""
    p = Part()
    pt = lambda r, s: (radius * math.sin(math.pi * r / rings) * math.sin(2 * math.pi * s / segments),
                       radius * math.cos(math.pi * r / rings),
                       radius * math.sin(math.pi * r / rings) * math.cos(2 * math.pi * s / segments))
    for r in range(rings):
        for s in range(segments):
            a, b, c, d = pt(r, s), pt(r, s + 1), pt(r + 1, s + 1), pt(r + 1, s)
            if r == 0:
                p.tri(a, c, d)
            elif r == rings - 1:
                p.tri(a, b, d)
            else:
                p.quad(a, b, c, d)
    return p.flipped().scaled(scale).moved(center)


def extrude(outline, depth, center=(0, 0, 0)):
    """A counter-clockwise xy outline extruded along z, centred; caps fanned from the centroid
    (outlines here are star-shaped about it)."""
    n = len(outline)
    cx = sum(x for x, _ in outline) / n
    cy = sum(y for _, y in outline) / n
    h = depth / 2
    p = Part()
    for i in range(n):
        (x0, y0), (x1, y1) = outline[i], outline[(i + 1) % n]
        p.quad((x0, y0, -h), (x0, y0, h), (x1, y1, h), (x1, y1, -h))
        p.tri((cx, cy, -h), (x0, y0, -h), (x1, y1, -h))  # front, seen from -z
        p.tri((cx, cy, h), (x1, y1, h), (x0, y0, h))
    return p.flipped().moved(center)


def offset(outline, d):
    """A convex counter-clockwise outline moved inward by d (each edge parallel to its own)."""
    n = len(outline)
    out = []
    for i in range(n):
        (ax, ay), (bx, by), (cx, cy) = outline[i - 1], outline[i], outline[(i + 1) % n]
        n0, n1 = norm((-(by - ay), bx - ax, 0)), norm((-(cy - by), cx - bx, 0))
        k = d / (1 + n0[0] * n1[0] + n0[1] * n1[1])
        out.append((bx + k * (n0[0] + n1[0]), by + k * (n0[1] + n1[1])))
    return out


def loft(rings):
    """Convex rings of equal length (3D points) joined by quads, the first and last capped: a
    slab with chamfered or rounded edges. Faces are turned outward from the rings' centre, so
    a ring may run either way round."""
    pts = [v for ring in rings for v in ring]
    inner = tuple(sum(v[i] for v in pts) / len(pts) for i in range(3))
    p = Part()

    def face(a, b, c):
        n = cross(sub(b, a), sub(c, a))
        mid = tuple((a[i] + b[i] + c[i]) / 3 for i in range(3))
        if sum(n[i] * (mid[i] - inner[i]) for i in range(3)) < 0:
            b, c = c, b
        p.tri(a, b, c)

    for lo, hi in zip(rings, rings[1:]):
        for i in range(len(lo)):
            j = (i + 1) % len(lo)
            face(lo[i], hi[i], hi[j])
            face(lo[i], hi[j], lo[j])
    for ring in (rings[0], rings[-1]):
        c = tuple(sum(v[i] for v in ring) / len(ring) for i in range(3))
        for i in range(len(ring)):
            face(c, ring[i], ring[(i + 1) % len(ring)])
    return p


def slab_xz(outline, layers):
    """An outline in the xz plane lofted through layers of (y, inset): a board or plate."""
    return loft([[(x, y, z) for x, z in offset(outline, d)] for y, d in layers])


def slab_xy(outline, layers):
    """An outline in the xy plane lofted through layers of (z, inset): a pane or a shell."""
    return loft([[(x, y, z) for x, y in offset(outline, d)] for z, d in layers])


def rounded_rect(w, h, corner):
    """A counter-clockwise rectangle with its corners cut."""
    x, y, c = w / 2, h / 2, corner
    return [(-x + c, -y), (x - c, -y), (x, -y + c), (x, y - c), (x - c, y), (-x + c, y), (-x, y - c), (-x, -y + c)]


def wire(points, radius):
    """A bent wire: a three-sided prism along each segment of the polyline (open ends)."""
    p = Part()
    for a, b in zip(points, points[1:]):
        axis = norm(sub(b, a))
        side = norm(cross(axis, (1, 0, 0))) if abs(axis[0]) < 0.9 else norm(cross(axis, (0, 1, 0)))
        up = cross(side, axis)
        ring = lambda o: [add(o, tuple(radius * (math.cos(t) * side[i] + math.sin(t) * up[i]) for i in range(3)))
                          for t in (0, 2 * math.pi / 3, 4 * math.pi / 3)]
        ra, rb = ring(a), ring(b)
        mid = tuple((a[i] + b[i]) / 2 for i in range(3))
        for i in range(3):
            j = (i + 1) % 3
            for tri in ((ra[i], rb[i], rb[j]), (ra[i], rb[j], ra[j])):
                n = cross(sub(tri[1], tri[0]), sub(tri[2], tri[0]))
                c = tuple(sum(v[k] for v in tri) / 3 for k in range(3))
                p.tri(*(tri if sum(n[k] * (c[k] - mid[k]) for k in range(3)) > 0 else (tri[0], tri[2], tri[1])))
    return p


def project_uvs(part, u_axis, v_axis):
    """Texture coordinates projected along the remaining axis over the bounding box: how a
    pattern lies across a board or a pane."""
    lo = [min(v[i] for v in part.pos) for i in (u_axis, v_axis)]
    hi = [max(v[i] for v in part.pos) for i in (u_axis, v_axis)]
    part.uv = [((v[u_axis] - lo[0]) / (hi[0] - lo[0]), (v[v_axis] - lo[1]) / (hi[1] - lo[1])) for v in part.pos]
    return part


def merge(*parts):
    out = Part()
    for q in parts:
        out.add(q)
    return out


# ---- models (engine units: metres; sizes the level's colliders and spawners rely on are noted) ----

def runner():
    """A figure seen from behind: each limb is its own mesh with its pivot at the joint, so a
    run cycle turns it about the origin. The torso is the root (the runner's node, 0.8 above
    the ground); feet reach y = -0.8."""
    torso = merge(box((0.56, 0.62, 0.34), (0, 0.24, 0), top_scale=(1.1, 1.0)),      # shirt body
                  box((0.16, 0.16, 0.3), (-0.32, 0.46, 0)),                          # sleeves
                  box((0.16, 0.16, 0.3), (0.32, 0.46, 0)),
                  box((0.56, 0.22, 0.32), (0, -0.12, 0), top_scale=(1.0, 1.0)))     # hips
    head = merge(sphere(0.27, 5, 8, (0, 0.02, 0), scale=(1, 1.08, 1)),
                 cylinder(0.1, 0.16, 6, (0, -0.26, 0)),                              # neck
                 sphere(0.06, 3, 5, (-0.27, 0.0, 0)), sphere(0.06, 3, 5, (0.27, 0.0, 0)))  # ears
    hair = merge(sphere(0.3, 5, 8, (0, 0.07, -0.03), scale=(1.03, 0.92, 1.04)))
    # The face looks forward (+z): the hair covers the back of the head and the crown only.
    hair = keep(hair, lambda c: c[2] < 0.06 or c[1] > 0.17)
    arm = merge(box((0.13, 0.5, 0.13), (0, -0.27, 0), top_scale=(1.1, 1.1)),        # arm, skin
                sphere(0.08, 3, 6, (0, -0.56, 0)))                                   # hand
    leg = merge(box((0.2, 0.62, 0.22), (0, -0.33, 0), top_scale=(1.15, 1.1)),
                box((0.22, 0.12, 0.34), (0, -0.7, 0.05)))                            # shoe, toe forward
    # The pack hangs behind the runner (-z, toward the camera), its pocket on the outer face.
    backpack = merge(bevel_box((0.5, 0.56, 0.2), 0.05, (0, 0, 0)),
                     box((0.36, 0.22, 0.08), (0, -0.1, -0.13)),                      # pocket
                     box((0.44, 0.08, 0.22), (0, 0.27, 0.0)))                        # top flap
    return {"torso": torso, "head": head, "hair": hair, "arm": arm, "leg": leg, "backpack": backpack}


def keep(part, test):
    out = Part()
    for t in range(0, len(part.idx), 3):
        a, b, c = (part.pos[part.idx[t + k]] for k in range(3))
        centre = tuple((a[i] + b[i] + c[i]) / 3 for i in range(3))
        if test(centre):
            out.tri(a, b, c)
    return out


def garments():
    """The six garment silhouettes, facing -z, 0.04-0.06 thick, uvs projected from the front."""
    shirt = extrude([(-0.15, -0.3), (0.15, -0.3), (0.15, 0.1), (0.25, 0.04), (0.31, 0.13), (0.13, 0.29),
                     (0.05, 0.25), (0, 0.22), (-0.05, 0.25), (-0.13, 0.29), (-0.31, 0.13), (-0.25, 0.04), (-0.15, 0.1)], 0.05)
    shirt.add(box((0.3, 0.03, 0.056), (0, -0.285, 0)))  # hem
    trousers = merge(extrude([(-0.15, 0.22), (-0.17, -0.3), (-0.04, -0.3), (0, 0.0), (0.04, -0.3), (0.17, -0.3), (0.15, 0.22)], 0.05),
                     box((0.32, 0.07, 0.06), (0, 0.26, 0)))  # waistband
    skirt = merge(extrude([(-0.25, -0.25), (-0.13, -0.27), (0, -0.25), (0.13, -0.27), (0.25, -0.25), (0.13, 0.2), (-0.13, 0.2)], 0.05),
                  box((0.27, 0.06, 0.06), (0, 0.225, 0)))
    socks = merge(extrude([(-0.08, 0.18), (-0.08, -0.12), (-0.02, -0.21), (0.17, -0.22), (0.23, -0.17), (0.21, -0.1), (0.08, -0.06), (0.08, 0.18)], 0.05),
                  box((0.18, 0.05, 0.06), (0, 0.2, 0)))  # cuff
    # A shoe: sole, upper with a toe cap, lying along x with its heel at -x (as the old one).
    shoe = merge(box((0.3, 0.04, 0.2), (0, -0.04, 0)),
                 extrude([(-0.15, -0.02), (0.15, -0.02), (0.15, 0.01), (0.1, 0.04), (0.0, 0.05), (-0.04, 0.1), (-0.14, 0.1), (-0.15, 0.05)], 0.18))
    # A folded towel: three rounded layers.
    towel = merge(bevel_box((0.74, 0.045, 0.5), 0.015, (0, -0.047, 0)),
                  bevel_box((0.72, 0.045, 0.49), 0.015, (0, 0.0, 0)),
                  bevel_box((0.7, 0.045, 0.48), 0.015, (0, 0.047, 0)))
    return {name: part.front_uvs() if name in ("shirt", "trousers", "skirt", "socks") else part
            for name, part in (("shirt", shirt), ("trousers", trousers), ("skirt", skirt), ("socks", socks),
                               ("shoe", shoe), ("towel", towel))}


def track():
    """Track pieces: the spawner lays them end to end by their length, so each root mesh keeps
    the old box's bounds exactly (8 x 0.36 x 10, side 3 x 0.2 x 10)."""
    piece = bevel_box((8, 0.36, 10), 0.06, (0, 0, 0))
    # Kerbs standing on the piece's long edges (a child: the piece's own bounds stay the box's).
    curb = merge(bevel_box((0.2, 0.1, 10), 0.04, (-3.88, 0.22, 0)), bevel_box((0.2, 0.1, 10), 0.04, (3.88, 0.22, 0)))
    side = merge(bevel_box((2.8, 0.2, 10), 0.05, (0, 0, 0)), bevel_box((0.1, 0.2, 10), 0.03, (1.45, 0, 0)),
                 bevel_box((0.1, 0.2, 10), 0.03, (-1.45, 0, 0)))
    # Floor beyond the track and a gradient backdrop (a curved wall, v from 0 at the bottom to 1).
    floor = Part()
    floor.quad((-150, 0, -350), (-150, 0, 350), (150, 0, 350), (150, 0, -350),
               ((0, 0), (0, 7), (3, 7), (3, 0)))
    backdrop = Part()
    segs, radius, height = 12, 260.0, 180.0
    for i in range(segs):
        a0, a1 = math.radians(-80 + 160 * i / segs), math.radians(-80 + 160 * (i + 1) / segs)
        p0 = (radius * math.sin(a0), -20, radius * math.cos(a0))
        p1 = (radius * math.sin(a1), -20, radius * math.cos(a1))
        q0, q1 = (p0[0], height, p0[2]), (p1[0], height, p1[2])
        # Seen from inside (from the origin), wound clockwise.
        backdrop.quad(p1, q1, q0, p0, ((i / segs, 0), (i / segs, 1), ((i + 1) / segs, 1), ((i + 1) / segs, 0)))
    return {"platformPiece": piece, "platformCurbs": curb, "sidePiece": side,
            "floor": floor, "backdrop": backdrop}


def obstacles():
    """Hazards (the spikes' boxes: 1 x 0.6 x 1 and 1.8 x 0.6 x 0.8), the gate's frame and the
    closet's carcass."""
    def spikes(w, d, nx, nz):
        base = bevel_box((w, 0.12, d), 0.03, (0, -0.24, 0))
        out = Part().add(base)
        sx, sz = w / nx, d / nz
        for i in range(nx):
            for k in range(nz):
                cx, cz = -w / 2 + sx * (i + 0.5), -d / 2 + sz * (k + 0.5)
                out.add(pyramid(min(sx, sz) * 0.42, 0.48, 4, (cx, 0.06, cz)))
        return out
    gate_frame = merge(box((0.16, 2.44, 0.16), (-1.2, 0.02, 0), top_scale=(0.85, 0.85)),
                       box((0.16, 2.44, 0.16), (1.2, 0.02, 0), top_scale=(0.85, 0.85)),
                       bevel_box((2.64, 0.14, 0.22), 0.03, (0, 1.66, 0)),
                       bevel_box((0.42, 0.1, 0.5), 0.03, (-1.2, -1.15, 0)),
                       bevel_box((0.42, 0.1, 0.5), 0.03, (1.2, -1.15, 0)),
                       sphere(0.1, 3, 6, (-1.2, 1.8, 0)), sphere(0.1, 3, 6, (1.2, 1.8, 0)))
    gate_header = bevel_box((2.4, 0.5, 0.12), 0.04)
    # The closet's carcass in its wood: the two sides, crown and base are one mesh.
    carcass = merge(box((0.08, 2.4, 1.0), (-0.9, 0, 0)), box((0.08, 2.4, 1.0), (0.9, 0, 0)))
    trim = merge(bevel_box((2.1, 0.14, 1.15), 0.04, (0, 1.24, 0)), bevel_box((2.0, 0.12, 1.1), 0.03, (0, -1.14, 0)))
    # A door hangs from its hinge at the origin and reaches +x 0.9; it swings about y.
    door = merge(box((0.9, 2.3, 0.05), (0.45, 0, 0)))
    door_trim = merge(bevel_box((0.62, 1.7, 0.02), 0.01, (0.45, 0.05, 0.035)),
                      bevel_box((0.62, 1.7, 0.02), 0.01, (0.45, 0.05, -0.035)),
                      sphere(0.05, 3, 6, (0.81, 0, 0.06)), sphere(0.05, 3, 6, (0.81, 0, -0.06)))
    # A stubby foot under the closet, pivot at its top, so that the troop can run.
    # A hanger: shoulders along z below the origin (a garment hangs 0.36 under it) and a hook
    # round a rail at the origin. The racks hang the same one on their bars; it is lean because
    # a rack holds 32 of them.
    hanger = merge(extrude([(-0.21, -0.13), (0.21, -0.13), (0.03, -0.05), (-0.03, -0.05)], 0.018).rotated_y(90),
                   wire([(0, -0.05, 0), (0, 0.0, 0.045), (0, 0.045, 0.0), (0, 0.02, -0.04)], 0.009))
    foot = merge(bevel_box((0.2, 0.12, 0.32), 0.03, (0, -0.06, 0.03)))
    # The closet's rail between its sides (inner faces at x = +-0.86), on a flange at each end.
    rail = merge(cylinder(0.025, 1.72, 8, axis="x", caps=False),
                 cylinder(0.05, 0.02, 6, (-0.85, 0, 0), axis="x"), cylinder(0.05, 0.02, 6, (0.85, 0, 0), axis="x"))
    # The gate's glass: a pane with rounded corners and softened edges, between the posts; its
    # gradient is projected from the front as the old box's front face had it.
    glass = project_uvs(slab_xy(rounded_rect(2.2, 1.6, 0.12),
                                [(-0.03, 0.04), (-0.012, 0), (0.012, 0), (0.03, 0.04)]), 0, 1)
    # The striped plate under the spikes (1.3 x 0.04 x 1.3), cut corners and a chamfered top,
    # the stripes laid from above; the wider hazards stretch it, so that all plates are one draw.
    plate = project_uvs(slab_xz(rounded_rect(1.3, 1.3, 0.12), [(-0.02, 0), (0.004, 0), (0.02, 0.05)]), 0, 2)
    return {"spikes": spikes(1.0, 1.0, 3, 3), "spikeRow": spikes(1.8, 0.8, 5, 2), "gateFrame": gate_frame,
            "gateHeader": gate_header, "gateGlass": glass, "closetCarcass": carcass, "closetTrimParts": trim,
            "closetDoor": door, "closetDoorTrim": door_trim, "closetFoot": foot, "closetHanger": hanger,
            "closetRail": rail, "hazardPlate": plate}


def finish():
    """The suitcase shell (2.2 x 1.4 x 0.8, its trigger's size), a rack's frame (posts on feet,
    two bars: one mesh in place of six), the towels' shelf and the cabinet with its drawers."""
    shell = merge(bevel_box((2.2, 1.32, 0.8), 0.12, (0, 0.04, 0)), box((2.08, 0.08, 0.7), (0, -0.66, 0)))
    rack = Part()
    for x in (-1.7, 1.7):
        rack.add(cylinder(0.06, 2.6, 8, (x, 1.3, 0), caps=False))  # ends under the knob, on the foot
        rack.add(sphere(0.08, 3, 8, (x, 2.62, 0)))
        rack.add(bevel_box((0.14, 0.06, 0.9), 0.02, (x, 0.03, 0)))
    # The bars run where the rack places its hangers (1.4 and 2.5), in the hangers' hooks.
    for y in (2.5, 1.4):
        rack.add(cylinder(0.035, 3.4, 8, (0, y, 0), axis="x", caps=False))
    # The towels' shelf: three boards (their tops at 0.74, 1.54, 2.34, where the towels lie)
    # between two sides that stand on the floor, a plinth and a back.
    shelf = merge(bevel_box((3.2, 0.08, 1.0), 0.02, (0, 0.7, 0)), bevel_box((3.2, 0.08, 1.0), 0.02, (0, 1.5, 0)),
                  bevel_box((3.2, 0.08, 1.0), 0.02, (0, 2.3, 0)),
                  bevel_box((0.1, 2.44, 1.04), 0.03, (-1.65, 1.22, 0)), bevel_box((0.1, 2.44, 1.04), 0.03, (1.65, 1.22, 0)),
                  box((3.2, 0.12, 0.9), (0, 0.06, 0.02)), box((3.2, 2.2, 0.03), (0, 1.2, 0.49)))
    # The cabinet (its node 0.8 above the floor): sides, a top that overhangs, a rail between
    # the two drawers' openings (y 0.105..0.7 and -0.6..-0.045), a plinth and a back; open at
    # the front, so the drawers show and slide out of it.
    cabinet = merge(box((0.1, 1.5, 1.2), (-1.45, -0.05, 0)), box((0.1, 1.5, 1.2), (1.45, -0.05, 0)),
                    bevel_box((3.14, 0.1, 1.28), 0.04, (0, 0.75, -0.02)),
                    box((2.8, 0.15, 1.2), (0, 0.03, 0)), box((3.0, 0.2, 1.14), (0, -0.7, 0.03)),
                    box((2.8, 1.5, 0.04), (0, -0.05, 0.58)))
    # A drawer (2.8 x 0.55 x 1.1 about its node): a front panel flush with the cabinet's front
    # and an open tray whose floor lies halfway down, so that the socks stand in it and the
    # shoes (placed at its rim's height) rest on it. Both drawers are this one mesh.
    floor = 0.05
    drawer = merge(bevel_box((2.76, 0.53, 0.06), 0.025, (0, 0, -0.57)),
                   box((2.7, floor + 0.275, 1.04), (0, (floor - 0.275) / 2, 0)),
                   box((0.04, 0.27 - floor, 1.04), (-1.33, (floor + 0.27) / 2, 0)),
                   box((0.04, 0.27 - floor, 1.04), (1.33, (floor + 0.27) / 2, 0)),
                   box((2.62, 0.27 - floor, 0.04), (0, (floor + 0.27) / 2, 0.5)))
    return {"suitcaseShell": shell, "rackFrame": rack, "shelf": shelf, "cabinet": cabinet, "drawer": drawer}


def ironing():
    """The iron and its board. The shell and the sole keep the outlines and depths the level
    had for them and lie as those did, in the xy plane with the top at -z (the level turns
    them flat): the shell's bounds (1.2 x 2.2 x 0.34) are how far the iron presses."""
    body = [(-0.6, -1.1), (0.6, -1.1), (0.6, 0.1), (0.42, 0.6), (0.2, 0.95), (0, 1.1), (-0.2, 0.95), (-0.42, 0.6), (-0.6, 0.1)]
    # Upright sides, then a rounded shoulder up to a smaller top.
    shell = project_uvs(slab_xy(body, [(0.17, 0), (-0.06, 0), (-0.13, 0.05), (-0.17, 0.14)]), 0, 1)
    sole = [(-0.64, -1.14), (0.64, -1.14), (0.64, 0.1), (0.45, 0.62), (0.22, 0.99), (0, 1.15), (-0.22, 0.99), (-0.45, 0.62), (-0.64, 0.1)]
    # Its bottom edge chamfered, so the sole reads as a plate of its own under the shell. The
    # temperature dial, of the same metal, sits on the shell's top at its heel (the sole's node
    # lies 0.15 below the shell's, so that top is at z = -0.32 here).
    sole = merge(slab_xy(sole, [(-0.04, 0), (0.015, 0), (0.04, 0.035)]),
                 cylinder(0.16, 0.05, 12, (0, -0.75, -0.345), axis="z"))
    sole = project_uvs(sole, 0, 1)
    grip = merge(bevel_box((0.22, 0.16, 1.3), 0.05, (0, 0.5, -0.15)),
                 box((0.2, 0.3, 0.18), (0, 0.3, -0.7), top_scale=(0.8, 0.8)),
                 box((0.2, 0.3, 0.18), (0, 0.3, 0.4), top_scale=(0.8, 0.8)))
    # The board lies flat (3.6 x 0.04 x 14, its nose toward +z), its padded top's edge rounded;
    # the cover's stripes run across it, projected from above. Stretched along z, it grows
    # longer, not thicker.
    outline = [(-1.8, -7), (1.8, -7), (1.8, 4.6), (1.5, 5.8), (0.9, 6.6), (0, 7), (-0.9, 6.6), (-1.5, 5.8), (-1.8, 4.6)]
    board = project_uvs(slab_xz(outline, [(-0.02, 0), (0.004, 0), (0.014, 0.04), (0.02, 0.12)]), 0, 2)
    return {"ironShell": shell, "ironSole": sole, "ironGrip": grip, "ironingBoard": board}


# ---- glTF writer ----

def write_glb(path, meshes):
    """One glTF mesh and one node per entry, named by it, in glTF's frame."""
    bin_data = bytearray()
    views, accessors, gl_meshes, nodes = [], [], [], []

    def push(data, target):
        while len(bin_data) % 4:
            bin_data.append(0)
        views.append({"buffer": 0, "byteOffset": len(bin_data), "byteLength": len(data), "target": target})
        bin_data.extend(data)
        return len(views) - 1

    for name, part in meshes.items():
        pos = [(-x, y, z) for x, y, z in part.pos]
        uv = [(u, 1.0 - v) for u, v in part.uv]
        r = lambda v: round(v, 5) + 0.0
        pos = [tuple(map(r, p)) for p in pos]
        uv = [tuple(map(r, p)) for p in uv]
        pv = push(b"".join(struct.pack("<3f", *p) for p in pos), 34962)
        tv = push(b"".join(struct.pack("<2f", *p) for p in uv), 34962)
        small = len(pos) < 65536
        ccw = [part.idx[t + k] for t in range(0, len(part.idx), 3) for k in (0, 2, 1)]
        iv = push(b"".join(struct.pack("<H" if small else "<I", i) for i in ccw), 34963)
        lo = [min(p[i] for p in pos) for i in range(3)]
        hi = [max(p[i] for p in pos) for i in range(3)]
        a = len(accessors)
        accessors += [
            {"bufferView": pv, "componentType": 5126, "count": len(pos), "type": "VEC3", "min": lo, "max": hi},
            {"bufferView": tv, "componentType": 5126, "count": len(uv), "type": "VEC2"},
            {"bufferView": iv, "componentType": 5123 if small else 5125, "count": len(part.idx), "type": "SCALAR"},
        ]
        gl_meshes.append({"name": name, "primitives": [
            {"attributes": {"POSITION": a, "TEXCOORD_0": a + 1}, "indices": a + 2, "mode": 4}]})
        nodes.append({"name": name, "mesh": len(gl_meshes) - 1})
    while len(bin_data) % 4:
        bin_data.append(0)
    doc = {"asset": {"version": "2.0", "generator": "make_models.py"},
           "scene": 0, "scenes": [{"nodes": list(range(len(nodes)))}], "nodes": nodes, "meshes": gl_meshes,
           "accessors": accessors, "bufferViews": views, "buffers": [{"byteLength": len(bin_data)}]}
    js = json.dumps(doc, separators=(",", ":")).encode()
    js += b" " * ((4 - len(js) % 4) % 4)
    out = struct.pack("<4sII", b"glTF", 2, 12 + 8 + len(js) + 8 + len(bin_data))
    out += struct.pack("<I4s", len(js), b"JSON") + js + struct.pack("<I4s", len(bin_data), b"BIN\0") + bytes(bin_data)
    with open(path, "wb") as f:
        f.write(out)
    tris = sum(len(p.idx) // 3 for p in meshes.values())
    print(f"{os.path.basename(path)}: {len(meshes)} meshes, {tris} triangles, {len(out)} bytes")


MODELS = {"runner.glb": runner, "garments.glb": garments, "track.glb": track,
          "obstacles.glb": obstacles, "finish.glb": finish, "ironing.glb": ironing}

if __name__ == "__main__":
    for file, make in MODELS.items():
        write_glb(os.path.join(HERE, file), make())
