#pragma once
#include "platform/core/math.h"

// The geometry under the physics world: overlap tests, closest points and casts on world-space
// shapes. Cast directions are unit length, distances are measured along them, and a cast that
// starts inside (or touching) a shape hits it at distance 0. Touching shapes overlap.
namespace collision {

// An oriented box: unit, orthogonal axes and the half extents along them.
struct Obb {
  Vec3 center{0, 0, 0};
  Vec3 axis[3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
  Vec3 half{0, 0, 0};
};

// A convex shape for the separating-axis test: a box or a triangle, optionally swept along a
// motion (it then covers every place from where it was, at -motion, to where it is), with the
// face normals and edge directions that give its candidate axes.
struct Convex {
  bool isBox = false;
  Obb box;
  Vec3 points[3];  // a triangle's corners
  Vec3 motion{0, 0, 0};
  Vec3 normals[8];
  Vec3 edges[4];
  int normalCount = 0;
  int edgeCount = 0;
};

Convex ConvexOf(const Obb& box);
Convex ConvexOf(Vec3 a, Vec3 b, Vec3 c);
// The volume a shape passes through on its way to where it is now, having moved by motion.
Convex SweptTo(const Convex& shape, Vec3 motion);
// The world box around the shape's whole volume.
void BoundsOf(const Convex& c, Vec3& lo, Vec3& hi);
bool Overlap(const Convex& a, const Convex& b);

Vec3 ClosestPoint(const Obb& box, Vec3 p);
Vec3 ClosestPointOnTriangle(Vec3 p, Vec3 a, Vec3 b, Vec3 c);
float SegmentPointDistanceSq(Vec3 from, Vec3 to, Vec3 p);
// Axis-aligned boxes by corners.
inline bool BoxesOverlap(Vec3 loA, Vec3 hiA, Vec3 loB, Vec3 hiB) {
  return loA.x <= hiB.x && loB.x <= hiA.x && loA.y <= hiB.y && loB.y <= hiA.y && loA.z <= hiB.z &&
         loB.z <= hiA.z;
}

// Casts: true with the entry distance t in [0, maxT].
bool RayBox(Vec3 o, Vec3 d, float maxT, Vec3 lo, Vec3 hi, float& t);
bool RaySphere(Vec3 o, Vec3 d, float maxT, Vec3 center, float radius, float& t);
// normal: the face entered (-d when starting inside).
bool RayObb(Vec3 o, Vec3 d, float maxT, const Obb& box, float& t, Vec3& normal);
// Either face; u and v are the barycentric weights of b and c at the hit.
bool RayTriangle(Vec3 o, Vec3 d, float maxT, Vec3 a, Vec3 b, Vec3 c, float& t, float& u, float& v);
bool SphereCastObb(Vec3 o, float radius, Vec3 d, float maxT, const Obb& box, float& t);
bool SphereCastTriangle(Vec3 o, float radius, Vec3 d, float maxT, Vec3 a, Vec3 b, Vec3 c, float& t);

}  // namespace collision
