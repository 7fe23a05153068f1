/*
 * Separating-axis overlap tests, closest points, and ray and sphere casts on boxes and triangles.
 * ConvexOf lists a shape's candidate axes, SweptTo adds those a motion brings, and Overlap
 * projects both shapes on them until one axis shows a gap. The sphere casts first check for
 * contact at the start, then treat the moving sphere as a ray against the shape grown by the
 * radius, which the ray tests here solve piece by piece. No state is kept between calls.
 */
#include "platform/physics/collision.h"

#include <cmath>

namespace collision {
namespace {

float LengthSq(Vec3 v) { return glm::dot(v, v); }

// The interval the shape covers along axis. The axis need not be unit length: both shapes of a
// test scale by the same factor, so the comparison holds.
void Project(const Convex& c, Vec3 axis, float& lo, float& hi) {
  if (c.isBox) {
    const float mid = glm::dot(c.box.center, axis);
    float r = 0;
    for (int k = 0; k < 3; ++k) r += c.box.half[k] * std::fabs(glm::dot(c.box.axis[k], axis));
    lo = mid - r;
    hi = mid + r;
  } else {
    lo = hi = glm::dot(c.points[0], axis);
    for (int i = 1; i < 3; ++i) {
      const float s = glm::dot(c.points[i], axis);
      lo = s < lo ? s : lo;
      hi = s > hi ? s : hi;
    }
  }
  // The interval grows only towards the start: [2, 3] with a motion of 5 along the axis gives back
  // = -5 and becomes [-3, 3].
  const float back = -glm::dot(c.motion, axis);  // where the sweep started
  lo = back < 0 ? lo + back : lo;
  hi = back > 0 ? hi + back : hi;
}

// The comparisons are strict, so intervals that just meet do not separate and touching shapes
// count as overlapping.
bool Separates(const Convex& a, const Convex& b, Vec3 axis) {
  float loA, hiA, loB, hiB;
  Project(a, axis, loA, hiA);
  Project(b, axis, loB, hiB);
  return hiA < loB || hiB < loA;
}

// The side of a capsule: the cylinder around from..to, entered from outside it.
bool RayCylinder(Vec3 o, Vec3 d, float maxT, Vec3 from, Vec3 to, float radius, float& t) {
  const Vec3 axis = to - from;
  const Vec3 m = o - from;
  const float dd = glm::dot(axis, axis);
  const float nd = glm::dot(d, axis);
  const float md = glm::dot(m, axis);
  // The quadratic is multiplied through by dd, which saves normalizing the axis; b is half the
  // usual linear term.
  const float a = dd - nd * nd;  // d is unit
  if (dd < 1e-12f || a < 1e-9f * dd) return false;  // parallel: the ends and faces cover it
  const float b = dd * glm::dot(m, d) - nd * md;
  const float c = dd * (glm::dot(m, m) - radius * radius) - md * md;
  const float disc = b * b - a * c;
  if (disc < 0) return false;
  // Only the nearer root is an entry. A start inside the infinite cylinder makes it negative and
  // misses here, so callers test for contact at the start first.
  const float s = (-b - std::sqrt(disc)) / a;
  if (s < 0 || s > maxT) return false;
  // Position along the axis scaled by dd, so 0 to dd spans from..to; past either end the corner
  // spheres take over.
  const float along = md + s * nd;
  if (along < 0 || along > dd) return false;
  t = s;
  return true;
}

}  // namespace

// Opposite faces share a normal and parallel edges a direction, so three of each describe a box.
Convex ConvexOf(const Obb& box) {
  Convex c;
  c.isBox = true;
  c.box = box;
  for (int k = 0; k < 3; ++k) {
    c.normals[c.normalCount++] = box.axis[k];
    c.edges[c.edgeCount++] = box.axis[k];
  }
  return c;
}

Convex ConvexOf(Vec3 a, Vec3 b, Vec3 c) {
  Convex t;
  t.points[0] = a;
  t.points[1] = b;
  t.points[2] = c;
  const Vec3 e[3] = {b - a, c - b, a - c};
  // Left unnormalized; a triangle without area gives a vector near zero, which Overlap skips.
  const Vec3 n = glm::cross(e[0], -e[2]);
  t.normals[t.normalCount++] = n;
  for (const Vec3& edge : e) {
    // Normalizing an edge of no length would put NaN into the axes.
    if (LengthSq(edge) < 1e-18f) continue;
    // In-plane edge normals separate triangles that lie in one plane.
    t.normals[t.normalCount++] = glm::cross(n, edge);
    t.edges[t.edgeCount++] = glm::normalize(edge);
  }
  return t;
}

// Sweep a shape only once: a triangle then already uses 7 of the 8 normals and all 4 edges.
Convex SweptTo(const Convex& shape, Vec3 motion) {
  if (LengthSq(motion) < 1e-12f) return shape;
  Convex s = shape;
  s.motion = motion;
  // The sides of the swept volume are spanned by the motion and an edge, so their normals are
  // these cross products.
  for (int i = 0; i < shape.edgeCount; ++i) s.normals[s.normalCount++] = glm::cross(motion, shape.edges[i]);
  s.edges[s.edgeCount++] = glm::normalize(motion);
  return s;
}

void BoundsOf(const Convex& c, Vec3& lo, Vec3& hi) {
  if (c.isBox) {
    Vec3 e{0, 0, 0};
    for (int k = 0; k < 3; ++k) e += glm::abs(c.box.axis[k]) * c.box.half[k];
    lo = c.box.center - e;
    hi = c.box.center + e;
  } else {
    lo = glm::min(c.points[0], glm::min(c.points[1], c.points[2]));
    hi = glm::max(c.points[0], glm::max(c.points[1], c.points[2]));
  }
  // Joins the box here with the one at the start, -motion away.
  lo = glm::min(lo, lo - c.motion);
  hi = glm::max(hi, hi - c.motion);
}

// Disjoint convex shapes have a separating axis among the face normals and edge cross products, so
// the first gap settles it. Two unswept boxes that overlap run through up to 3 + 3 + 9 axes.
bool Overlap(const Convex& a, const Convex& b) {
  for (int i = 0; i < a.normalCount; ++i)
    if (LengthSq(a.normals[i]) > 1e-18f && Separates(a, b, a.normals[i])) return false;
  for (int i = 0; i < b.normalCount; ++i)
    if (LengthSq(b.normals[i]) > 1e-18f && Separates(a, b, b.normals[i])) return false;
  for (int i = 0; i < a.edgeCount; ++i) {
    for (int j = 0; j < b.edgeCount; ++j) {
      const Vec3 axis = glm::cross(a.edges[i], b.edges[j]);
      // Near-parallel edges give no axis the face normals have not covered.
      if (LengthSq(axis) > 1e-6f && Separates(a, b, axis)) return false;
    }
  }
  return true;
}

// Clamps p's coordinates in the box's frame; a point inside comes back as itself, up to rounding.
Vec3 ClosestPoint(const Obb& box, Vec3 p) {
  const Vec3 d = p - box.center;
  Vec3 q = box.center;
  for (int k = 0; k < 3; ++k) q += box.axis[k] * glm::clamp(glm::dot(d, box.axis[k]), -box.half[k], box.half[k]);
  return q;
}

Vec3 ClosestPointOnTriangle(Vec3 p, Vec3 a, Vec3 b, Vec3 c) {
  // By the Voronoi regions of the corners, then the edges, then the face.
  const Vec3 ab = b - a, ac = c - a, ap = p - a;
  const float d1 = glm::dot(ab, ap), d2 = glm::dot(ac, ap);
  if (d1 <= 0 && d2 <= 0) return a;
  const Vec3 bp = p - b;
  const float d3 = glm::dot(ab, bp), d4 = glm::dot(ac, bp);
  if (d3 >= 0 && d4 <= d3) return b;
  const float vc = d1 * d4 - d3 * d2;
  // d1 - d3 is the squared length of ab: d1 = 3 and d3 = -1 put the point 3/4 of the way to b.
  if (vc <= 0 && d1 >= 0 && d3 <= 0) return a + ab * (d1 / (d1 - d3));
  const Vec3 cp = p - c;
  const float d5 = glm::dot(ab, cp), d6 = glm::dot(ac, cp);
  if (d6 >= 0 && d5 <= d6) return c;
  const float vb = d5 * d2 - d1 * d6;
  if (vb <= 0 && d2 >= 0 && d6 <= 0) return a + ac * (d2 / (d2 - d6));
  const float va = d3 * d6 - d5 * d4;
  if (va <= 0 && (d4 - d3) >= 0 && (d5 - d6) >= 0) return b + (c - b) * ((d4 - d3) / ((d4 - d3) + (d5 - d6)));
  const float sum = va + vb + vc;
  if (std::fabs(sum) < 1e-30f) return a;  // a degenerate triangle
  const float v = vb / sum, w = vc / sum;
  return a + ab * v + ac * w;
}

float SegmentPointDistanceSq(Vec3 from, Vec3 to, Vec3 p) {
  const Vec3 seg = to - from;
  const float len2 = LengthSq(seg);
  // A segment of no length is measured from its start instead of dividing by zero.
  const float s = len2 > 0 ? glm::clamp(glm::dot(p - from, seg) / len2, 0.0f, 1.0f) : 0.0f;
  return LengthSq(from + seg * s - p);
}

bool RayBox(Vec3 o, Vec3 d, float maxT, Vec3 lo, Vec3 hi, float& t) {
  // Starting at 0 rather than at minus infinity makes a start inside return t = 0.
  float enter = 0, leave = maxT;
  for (int k = 0; k < 3; ++k) {
    // Parallel to this pair of faces: the ray stays between them or never is, and the division is
    // avoided.
    if (std::fabs(d[k]) < 1e-12f) {
      if (o[k] < lo[k] || o[k] > hi[k]) return false;
      continue;
    }
    const float inv = 1.0f / d[k];
    float t0 = (lo[k] - o[k]) * inv, t1 = (hi[k] - o[k]) * inv;
    if (t0 > t1) std::swap(t0, t1);
    enter = t0 > enter ? t0 : enter;
    leave = t1 < leave ? t1 : leave;
    if (enter > leave) return false;
  }
  t = enter;
  return true;
}

bool RaySphere(Vec3 o, Vec3 d, float maxT, Vec3 center, float radius, float& t) {
  const Vec3 m = o - center;
  const float c = glm::dot(m, m) - radius * radius;
  if (c <= 0) {
    t = 0;
    return true;
  }
  const float b = glm::dot(m, d);
  // Outside and heading away.
  if (b > 0) return false;
  const float disc = b * b - c;
  if (disc < 0) return false;
  // With d unit the leading coefficient is 1. From 5 away, straight at a radius of 2: b = -5, c =
  // 21, disc = 4, so s = 3.
  const float s = -b - std::sqrt(disc);
  if (s > maxT) return false;
  t = s < 0 ? 0 : s;
  return true;
}

bool RayObb(Vec3 o, Vec3 d, float maxT, const Obb& box, float& t, Vec3& normal) {
  const Vec3 rel = o - box.center;
  float enter = 0, leave = maxT;
  int face = -1;
  float faceSign = 0;
  for (int k = 0; k < 3; ++k) {
    const float ok = glm::dot(rel, box.axis[k]);
    const float dk = glm::dot(d, box.axis[k]);
    const float h = box.half[k];
    if (std::fabs(dk) < 1e-12f) {
      if (ok < -h || ok > h) return false;
      continue;
    }
    float t0 = (-h - ok) / dk, t1 = (h - ok) / dk;
    if (t0 > t1) std::swap(t0, t1);
    // face stays -1 unless a face is entered after the start, which is how a start inside is told
    // apart below.
    if (t0 > enter) {
      enter = t0;
      face = k;
      // Moving up the axis enters through the face at -h, whose normal points down it.
      faceSign = dk > 0 ? -1.0f : 1.0f;
    }
    leave = t1 < leave ? t1 : leave;
    if (enter > leave) return false;
  }
  t = enter;
  normal = face < 0 ? -d : box.axis[face] * faceSign;
  return true;
}

bool RayTriangle(Vec3 o, Vec3 d, float maxT, Vec3 a, Vec3 b, Vec3 c, float& t, float& u, float& v) {
  const Vec3 e1 = b - a, e2 = c - a;
  const Vec3 p = glm::cross(d, e2);
  // Near zero when the ray runs in the triangle's plane or the triangle has no area. The sign is
  // not checked, so both faces are hit.
  const float det = glm::dot(e1, p);
  if (std::fabs(det) < 1e-12f) return false;
  const float inv = 1.0f / det;
  const Vec3 s = o - a;
  const float bu = glm::dot(s, p) * inv;
  constexpr float kEdge = 1e-6f;  // a ray along a shared edge hits one of the two triangles
  if (bu < -kEdge || bu > 1 + kEdge) return false;
  const Vec3 q = glm::cross(s, e1);
  const float bv = glm::dot(d, q) * inv;
  if (bv < -kEdge || bu + bv > 1 + kEdge) return false;
  const float dist = glm::dot(e2, q) * inv;
  if (dist < 0 || dist > maxT) return false;
  t = dist;
  u = bu;
  v = bv;
  return true;
}

bool SphereCastObb(Vec3 o, float radius, Vec3 d, float maxT, const Obb& box, float& t) {
  if (LengthSq(ClosestPoint(box, o) - o) <= radius * radius) {
    t = 0;
    return true;
  }
  // In the box's frame the swept sphere is a ray against the box rounded by the radius.
  const Vec3 rel = o - box.center;
  const Vec3 ol{glm::dot(rel, box.axis[0]), glm::dot(rel, box.axis[1]), glm::dot(rel, box.axis[2])};
  const Vec3 dl{glm::dot(d, box.axis[0]), glm::dot(d, box.axis[1]), glm::dot(d, box.axis[2])};
  const Vec3 h = box.half;
  float best;
  // The rounded box lies within this expanded one, so a miss here is final.
  if (!RayBox(ol, dl, maxT, -h - radius, h + radius, best)) return false;
  const Vec3 p = ol + dl * best;
  int outside = 0;
  // With h = (1, 1, 1) and radius 0.5, entering at (1.5, 0.2, 0) is outside on one axis, a face;
  // (1.5, 1.3, 0) is outside on two, where the rounded edge may lie further in or be missed.
  for (int k = 0; k < 3; ++k) outside += std::fabs(p[k]) > h[k] ? 1 : 0;
  if (outside <= 1) {  // entered through a face: the expanded box is exact there
    t = best;
    return true;
  }
  // Near an edge or a corner: the three face slabs, twelve edge cylinders and eight corner balls.
  bool hit = false;
  // best limits each later test, so a later hit can only replace it at the same distance or
  // nearer.
  best = maxT;
  float s;
  for (int k = 0; k < 3; ++k) {
    Vec3 e = h;
    e[k] += radius;
    if (RayBox(ol, dl, best, -e, e, s)) best = s, hit = true;
  }
  for (int k = 0; k < 3; ++k) {
    const int i = (k + 1) % 3, j = (k + 2) % 3;
    for (int n = 0; n < 4; ++n) {
      Vec3 from, to;
      // The low two bits of n pick the signs: n = 1 is the edge at +h[i], -h[j], running along k.
      from[i] = to[i] = (n & 1) ? h[i] : -h[i];
      from[j] = to[j] = (n & 2) ? h[j] : -h[j];
      from[k] = -h[k];
      to[k] = h[k];
      if (RayCylinder(ol, dl, best, from, to, radius, s)) best = s, hit = true;
    }
  }
  for (int n = 0; n < 8; ++n) {
    const Vec3 corner{(n & 1) ? h.x : -h.x, (n & 2) ? h.y : -h.y, (n & 4) ? h.z : -h.z};
    if (RaySphere(ol, dl, best, corner, radius, s)) best = s, hit = true;
  }
  // On a miss this leaves maxT in t; only the return value tells a hit.
  t = best;
  return hit;
}

bool SphereCastTriangle(Vec3 o, float radius, Vec3 d, float maxT, Vec3 a, Vec3 b, Vec3 c, float& t) {
  if (LengthSq(ClosestPointOnTriangle(o, a, b, c) - o) <= radius * radius) {
    t = 0;
    return true;
  }
  bool hit = false;
  float best = maxT, s, u, v;
  Vec3 n = glm::cross(b - a, c - a);
  const float len = glm::length(n);
  // A triangle without area has no faces to offset and is tested by its edges and corners alone.
  if (len > 1e-12f) {
    // n now has the radius as its length, so the two shifted triangles are where the sphere's
    // centre is when it touches a face.
    n *= radius / len;
    if (RayTriangle(o, d, best, a + n, b + n, c + n, s, u, v)) best = s, hit = true;
    if (RayTriangle(o, d, best, a - n, b - n, c - n, s, u, v)) best = s, hit = true;
  }
  const Vec3 corners[3] = {a, b, c};
  for (int i = 0; i < 3; ++i) {
    if (RayCylinder(o, d, best, corners[i], corners[(i + 1) % 3], radius, s)) best = s, hit = true;
    if (RaySphere(o, d, best, corners[i], radius, s)) best = s, hit = true;
  }
  t = best;
  return hit;
}

}  // namespace collision
