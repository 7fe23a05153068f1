/*
 * Turns a collider into a world-space box, sphere or vertex list and answers overlap, ray and
 * sphere-cast queries from that stored form. Bind picks the kind, then Place compares the collider
 * and its chain of nodes with what it remembered and does nothing, shifts the shape, or rebuilds
 * it. The queries take no collider, so their answers hold for the last placement and Place has to
 * run first. An overlap between two shapes goes to SphereAgainst if either is a sphere and
 * otherwise to ConvexAgainst, with a shortcut for two boxes along the world axes.
 */
#include "platform/physics/collider_shape.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "platform/physics/collider.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/sphere_collider.h"
#include "platform/physics/mesh_collider.h"
#include "platform/physics/physics_world.h"
#include "platform/render/mesh.h"
#include "platform/scene/scene_node.h"
#include "platform/scene/scene_object.h"

using namespace collision;

namespace {

// Lengths at or below this count as zero, so that no vector is divided by a length that would give
// infinities or NaN.
constexpr float kTiny = 1e-12f;

void TriangleBounds(Vec3 a, Vec3 b, Vec3 c, Vec3& lo, Vec3& hi) {
  lo = glm::min(a, glm::min(b, c));
  hi = glm::max(a, glm::max(b, c));
}

// Unit axes from the matrix columns; skew from rotated non-uniform parents is dropped.
void Axes(const Mat4& m, const Collider& c, Vec3 axis[3], Vec3& scale) {
  const Vec3 col[3] = {Vec3(m[0]), Vec3(m[1]), Vec3(m[2])};
  for (int k = 0; k < 3; ++k) scale[k] = glm::length(col[k]);
  // A column scaled to nothing has no direction left, so a single flat axis is enough to send all
  // three to the rotation below. The scale keeps the measured lengths either way.
  if (scale.x > kTiny && scale.y > kTiny && scale.z > kTiny) {
    axis[0] = col[0] / scale.x;
    // What the second column shares with the first is removed and the third axis is their cross
    // product, so the axes are orthogonal, as Obb requires. A mirroring scale can leave the third
    // axis opposite to its column, which does not change the box's volume, since a box is
    // symmetric about its centre.
    axis[1] = glm::normalize(col[1] - axis[0] * glm::dot(col[1], axis[0]));
    axis[2] = glm::cross(axis[0], axis[1]);
    return;
  }
  const Quat q = c.Node().Rotation();  // a flattened node still has its rotation
  axis[0] = q * Vec3(1, 0, 0);
  axis[1] = q * Vec3(0, 1, 0);
  axis[2] = q * Vec3(0, 0, 1);
}

// The fallback stands in for a vector without direction, such as the normal of a triangle with no
// area; the casts pass the reversed ray direction.
Vec3 Normalized(Vec3 v, Vec3 fallback) {
  const float len = glm::length(v);
  return len > kTiny ? v / len : fallback;
}

}  // namespace

void ColliderShape::Bind(const Collider& c) {
  const TypeInfo& type = c.Type();
  if (type.IsA(BoxCollider::StaticType())) kind_ = Kind::Box;
  else if (type.IsA(SphereCollider::StaticType())) kind_ = Kind::Sphere;
  else if (type.IsA(MeshCollider::StaticType())) kind_ = Kind::Mesh;
  else kind_ = Kind::None;
  mesh_ = nullptr;
  // Makes every comparison with a remembered placement fail, so the next Place rebuilds the shape.
  // The physics world reuses its slots, and without this a new collider would be compared with the
  // chain of the one before it.
  chainLength_ = -1;
}

bool ColliderShape::SameAsPlaced(const Collider& c) const {
  if (chainLength_ <= 0 || c.isTrigger != placedTrigger_) return false;
  if (chain_[0].node->WorldStamp() == placedStamp_) return SameFieldsAsPlaced(c);
  // Along the remembered chain: the collider's node cannot change, its parents can.
  for (int i = 0; i < chainLength_; ++i) {
    const Link& l = chain_[i];
    const SceneNode* n = l.node;
    const SceneNode* parent = i + 1 < chainLength_ ? chain_[i + 1].node : nullptr;
    // The last link expects a null parent, so a root that gained a parent is noticed too. The
    // parent is compared before the loop goes on to it: a remembered ancestor is read only once
    // its child has confirmed that it is still the parent.
    if (n->Parent() != parent || l.position != n->LocalPosition() || l.rotation != n->LocalRotation() ||
        l.scale != n->LocalScale())
      return false;
  }
  return SameFieldsAsPlaced(c);
}

void ColliderShape::RememberStamps() {
  if (chainLength_ <= 0) return;
  placedStamp_ = chain_[0].node->WorldStamp();
  // A root has no parent to stamp. The 0 is not read, as OnlyTranslated looks at this stamp only
  // for chains longer than one.
  placedParentStamp_ = chainLength_ > 1 ? chain_[1].node->WorldStamp() : 0;
}

void ColliderShape::WatchNodes() const {
  // A chain deeper than kChain has length -1 and nothing would be watched here. Such a collider
  // does not come to rest, because Place returns true for it each time.
  for (int i = 0; i < chainLength_; ++i) chain_[i].node->WatchMoves();
}

// Valid only for a box or a sphere: whatever is not a box is cast to a sphere, so callers check
// the kind first. Floats 0 to 2 hold the centre, and 3 to 5 the size or 3 alone the radius.
// Comparing bytes also lets an unchanged NaN count as unchanged, where == would report a change
// every time.
bool ColliderShape::FieldsAsPlaced(const Collider& c) const {
  if (kind_ == Kind::Box) {
    const auto& b = static_cast<const BoxCollider&>(c);
    return std::memcmp(&b.center.get(), placedFields_, sizeof(Vec3)) == 0 &&
           std::memcmp(&b.size.get(), placedFields_ + 3, sizeof(Vec3)) == 0;
  }
  const auto& s = static_cast<const SphereCollider&>(c);
  return std::memcmp(&s.center.get(), placedFields_, sizeof(Vec3)) == 0 &&
         std::memcmp(&s.radius.get(), placedFields_ + 3, sizeof(float)) == 0;
}

bool ColliderShape::SameFieldsAsPlaced(const Collider& c) const {
  if (chainLength_ <= 0 || c.isTrigger != placedTrigger_) return false;
  switch (kind_) {
    case Kind::None:
      return true;
    case Kind::Box:
    case Kind::Sphere:
      return FieldsAsPlaced(c);
    case Kind::Mesh: {
      const Mesh* mesh = static_cast<const MeshCollider&>(c).mesh;
      // The pointer catches a swapped mesh and the version an edit of the same one. Two null
      // meshes are equal, and the version is then not read.
      return mesh == placedMesh_ && (!mesh || mesh->Version() == placedMeshVersion_);
    }
  }
  return false;
}

void ColliderShape::RememberPlacement(const Collider& c) {
  placedTrigger_ = c.isTrigger;
  int i = 0;
  for (const SceneNode* n = &c.Node(); n; n = n->Parent(), ++i) {
    // A node with five ancestors fills the six links; a seventh node ends up here. Leaving before
    // the fields are copied does no harm, as the length of -1 is checked before they are compared.
    if (i == kChain) {
      chainLength_ = -1;
      return;
    }
    chain_[i] = {n, n->LocalPosition(), n->LocalRotation(), n->LocalScale()};
  }
  chainLength_ = i;
  if (kind_ == Kind::Box) {
    const auto& b = static_cast<const BoxCollider&>(c);
    std::memcpy(placedFields_, &b.center.get(), sizeof(Vec3));
    std::memcpy(placedFields_ + 3, &b.size.get(), sizeof(Vec3));
  } else if (kind_ == Kind::Sphere) {
    const auto& s = static_cast<const SphereCollider&>(c);
    std::memcpy(placedFields_, &s.center.get(), sizeof(Vec3));
    std::memcpy(placedFields_ + 3, &s.radius.get(), sizeof(float));
  } else if (kind_ == Kind::Mesh) {
    placedMesh_ = static_cast<const MeshCollider&>(c).mesh;
    placedMeshVersion_ = placedMesh_ ? placedMesh_->Version() : 0;
  }
}

bool ColliderShape::OnlyTranslated(const Collider& c) const {
  // Meshes are left out because Translate moves only a centre and its bounds, while a moved mesh
  // needs every entry of verts_ computed again.
  if (chainLength_ < 1 || (kind_ != Kind::Box && kind_ != Kind::Sphere) || c.isTrigger != placedTrigger_) return false;
  if (chainLength_ > 1) {
    // The parents as placed: only the node's own turn and scale are left to compare.
    const Link& l = chain_[0];
    const SceneNode* parent = chain_[1].node;
    if (l.node->Parent() == parent && parent->WorldStamp() == placedParentStamp_)
      return l.rotation == l.node->LocalRotation() && l.scale == l.node->LocalScale() && FieldsAsPlaced(c);
  }
  // The node's own position may differ; everything else along the chain is as placed.
  for (int i = 0; i < chainLength_; ++i) {
    const Link& l = chain_[i];
    const SceneNode* n = l.node;
    const SceneNode* parent = i + 1 < chainLength_ ? chain_[i + 1].node : nullptr;
    if (n->Parent() != parent || l.rotation != n->LocalRotation() || l.scale != n->LocalScale() ||
        (i > 0 && l.position != n->LocalPosition()))
      return false;
  }
  return FieldsAsPlaced(c);
}

void ColliderShape::Translate(Vec3 origin) {
  // The grouping has to match centerOf in Place. Float addition is not associative, so another
  // order could differ in the last bits.
  const Vec3 center = centerXY_ + (centerZ_ + origin);
  if (kind_ == Kind::Box) {
    box_.center = center;
    lo_ = center - extent_;
    hi_ = center + extent_;
  } else {
    center_ = center;
    lo_ = center - radius_;
    hi_ = center + radius_;
  }
  anchor_ = center;
}

// Tries the cheapest way first: a root box or sphere is compared and shifted by its local
// position, then an unchanged shape returns false, then a box or sphere that only moved gets a new
// origin, and only what is left is rebuilt from the matrix. A new step that depends on a field
// must also be covered by the comparisons, or a change to that field would leave the old shape in
// place.
bool ColliderShape::Place(const Collider& c) {
  // A box or sphere on a root node: its world matrix is its local placement, so it is compared
  // and moved without that matrix (which a moved root would make only to be stamped). A stamp
  // of 0 is never a node's, so the stamp checks below then walk the chain.
  if (chainLength_ == 1 && (kind_ == Kind::Box || kind_ == Kind::Sphere)) {
    Link& l = chain_[0];
    const SceneNode& n = *l.node;
    if (!n.Parent() && c.isTrigger == placedTrigger_ && l.rotation == n.LocalRotation() &&
        l.scale == n.LocalScale() && FieldsAsPlaced(c)) {
      if (l.position == n.LocalPosition()) return false;
      l.position = n.LocalPosition();
      Translate(l.position);
      placedStamp_ = 0;
      return true;
    }
  }
  if (SameAsPlaced(c)) return false;
  if (OnlyTranslated(c)) {
    // The world matrix's other columns are as they were, to the bit: only its origin moved.
    const SceneNode& n = *chain_[0].node;
    chain_[0].position = n.LocalPosition();
    Translate(chainLength_ == 1 ? n.LocalPosition() : Vec3(n.LocalToWorld()[3]));
    RememberStamps();
    return true;
  }
  // Has to come before RememberStamps, which reads the chain recorded here.
  RememberPlacement(c);
  const Mat4 m = c.Node().LocalToWorld();
  RememberStamps();
  // m * (p, 1), term by term as the matrix product sums them.
  auto centerOf = [&](Vec3 p) {
    centerXY_ = Vec3(m[0]) * p.x + Vec3(m[1]) * p.y;
    centerZ_ = Vec3(m[2]) * p.z;
    return centerXY_ + (centerZ_ + Vec3(m[3]));
  };
  switch (kind_) {
    case Kind::None:
      anchor_ = Vec3(m[3]);
      lo_ = hi_ = anchor_;
      break;
    case Kind::Box: {
      const auto& b = static_cast<const BoxCollider&>(c);
      Vec3 scale;
      Axes(m, c, box_.axis, scale);
      box_.center = centerOf(b.center);
      // A negative size or scale gives the same box as a positive one. Size (2, -4, 1) at scale
      // (1, 1, 3) gives half extents (1, 2, 1.5).
      box_.half = glm::abs(b.size.get() * scale) * 0.5f;
      Vec3 e{0, 0, 0};
      aligned_ = true;
      for (int k = 0; k < 3; ++k) {
        const Vec3 a = box_.axis[k];
        // Exactly one component may be non-zero, without tolerance: (0, -1, 0) counts as aligned,
        // (1, 1e-8, 0) does not and leaves the box to the general test.
        aligned_ = aligned_ && (a.x != 0) + (a.y != 0) + (a.z != 0) == 1;
        // Sums how far each half axis reaches along the world axes. A box with half extents (1, 1,
        // 1) turned 45 degrees about z gets about 1.414 in x and y and 1 in z.
        e += glm::abs(a) * box_.half[k];
      }
      extent_ = e;
      lo_ = box_.center - e;
      hi_ = box_.center + e;
      anchor_ = box_.center;
      break;
    }
    case Kind::Sphere: {
      const auto& s = static_cast<const SphereCollider&>(c);
      // The largest of the three scales is used, so the shape stays a sphere under uneven scaling:
      // radius 0.5 at scale (1, 2, 3) becomes 1.5.
      const float scale = glm::max(glm::length(Vec3(m[0])), glm::max(glm::length(Vec3(m[1])), glm::length(Vec3(m[2]))));
      center_ = centerOf(s.center);
      radius_ = std::fabs(s.radius) * scale;
      lo_ = center_ - radius_;
      hi_ = center_ + radius_;
      anchor_ = center_;
      break;
    }
    case Kind::Mesh: {
      const Mesh* mesh = static_cast<const MeshCollider&>(c).mesh;
      anchor_ = Vec3(m[3]);
      if (!mesh || mesh->positions.empty()) {
        // With mesh_ null TriangleCount is 0, so every query on this shape finds nothing, although
        // its bounds still exist as a single point.
        mesh_ = nullptr;
        verts_.clear();
        lo_ = hi_ = anchor_;
        break;
      }
      mesh_ = mesh;
      verts_.resize(mesh->positions.size());
      for (size_t i = 0; i < verts_.size(); ++i) verts_[i] = Vec3(m * Vec4(mesh->positions[i], 1));
      // There is at least one vertex here, so the first can start the bounds.
      lo_ = hi_ = verts_[0];
      for (const Vec3& v : verts_) {
        lo_ = glm::min(lo_, v);
        hi_ = glm::max(hi_, v);
      }
      break;
    }
  }
  return true;
}

int ColliderShape::TriangleCount() const {
  // Indices left over after the last full triple are ignored: 7 indices make 2 triangles.
  return mesh_ ? static_cast<int>(mesh_->indices.size() / 3) : 0;
}

// Needs a non-null mesh_ and i below TriangleCount. The indices come from the mesh itself but
// verts_ is a copy from the last placement, so they are checked against the size of the copy. On
// false the corners are left unwritten and callers skip the triangle.
bool ColliderShape::Triangle(int i, Vec3& a, Vec3& b, Vec3& c) const {
  const uint32_t* idx = &mesh_->indices[static_cast<size_t>(i) * 3];
  const size_t n = verts_.size();
  if (idx[0] >= n || idx[1] >= n || idx[2] >= n) return false;
  a = verts_[idx[0]];
  b = verts_[idx[1]];
  c = verts_[idx[2]];
  return true;
}

int ColliderShape::AlignedBoxesOverlap(const ColliderShape& other, Vec3 motion) const {
  // This box was at centre - s * motion for s in [0, 1]; per axis the gap to the other box
  // closes over an interval of s. The general test leaves out a motion this short too.
  if (glm::dot(motion, motion) < 1e-12f) motion = Vec3(0);
  // d is the offset between the centres, reach the distance at which the boxes touch on that axis,
  // and size the largest magnitude involved, to which rounding errors are proportional. At a size
  // of 100 the margin is 0.001.
  float d[3], reach[3], size = 0;
  for (int k = 0; k < 3; ++k) {
    d[k] = box_.center[k] - other.box_.center[k];
    reach[k] = extent_[k] + other.extent_[k];
    size = std::max(size, std::fabs(box_.center[k]) + std::fabs(other.box_.center[k]) + reach[k] + std::fabs(motion[k]));
  }
  // Far enough from touching that the general test's rounding cannot decide otherwise.
  const float margin = 1e-5f * size;
  // Overlapping where it ends (boxes along the axes are their bounds), as most pairs found
  // again do: the swept volume holds its end.
  if (std::fabs(d[0]) - reach[0] < -margin && std::fabs(d[1]) - reach[1] < -margin &&
      std::fabs(d[2]) - reach[2] < -margin)
    return 1;
  // Intersects the intervals of s in which each axis overlaps; the boxes meet if some s in [0, 1]
  // is left. With d = 3, reach = 1 and motion = 4 an axis overlaps from s = 0.5 to s = 1. An axis
  // without motion either overlaps throughout or rules the pair out, and must not reach the
  // division.
  auto overlaps = [&](float slack) {
    float from = 0, to = 1;
    for (int k = 0; k < 3; ++k) {
      const float r = reach[k] + slack;
      if (motion[k] == 0) {
        if (std::fabs(d[k]) > r) return false;
        continue;
      }
      float s0 = (d[k] - r) / motion[k], s1 = (d[k] + r) / motion[k];
      // A negative motion gives the two ends in reverse order.
      if (s0 > s1) std::swap(s0, s1);
      from = std::max(from, s0);
      to = std::min(to, s1);
      if (from > to) return false;
    }
    return true;
  };
  // Boxes that meet even when shrunk by the margin surely overlap, and boxes that stay apart even
  // when grown by it surely do not. Whatever lies between goes back to the caller as undecided.
  if (overlaps(-margin)) return 1;
  if (!overlaps(margin)) return 0;
  return -1;
}

bool ColliderShape::Overlaps(const ColliderShape& other, Vec3 motion) const {
  if (kind_ == Kind::None || other.kind_ == Kind::None) return false;
  if (kind_ == Kind::Box && other.kind_ == Kind::Box && aligned_ && other.aligned_) {
    const int aligned = AlignedBoxesOverlap(other, motion);
    if (aligned >= 0) return aligned == 1;
  }
  // Spheres are dealt with before the convex tests, since ConvexAgainst answers false for them.
  if (kind_ == Kind::Sphere) return SphereAgainst(other, motion);
  // With the roles exchanged the relative motion turns round: seen from this shape, the other
  // moved by -motion.
  if (other.kind_ == Kind::Sphere) return other.SphereAgainst(*this, -motion);
  Vec3 lo, hi;
  if (kind_ == Kind::Box) {
    const Convex c = SweptTo(ConvexOf(box_), motion);
    collision::BoundsOf(c, lo, hi);
    return other.ConvexAgainst(c, lo, hi);
  }
  // A mesh: each of its triangles against the other shape.
  const Vec3 otherLo = glm::min(other.lo_, other.lo_ + motion), otherHi = glm::max(other.hi_, other.hi_ + motion);
  for (int i = 0, n = TriangleCount(); i < n; ++i) {
    Vec3 a{0}, b{0}, c{0};
    if (!Triangle(i, a, b, c)) continue;
    // The triangle is not swept yet; the other shape's box was widened by motion instead, which
    // describes the same relative path. The swept convex is thus built only for triangles that may
    // meet it.
    TriangleBounds(a, b, c, lo, hi);
    if (!BoxesOverlap(lo, hi, otherLo, otherHi)) continue;
    const Convex t = SweptTo(ConvexOf(a, b, c), motion);
    collision::BoundsOf(t, lo, hi);
    if (other.ConvexAgainst(t, lo, hi)) return true;
  }
  return false;
}

bool ColliderShape::Overlaps(const Obb& box) const {
  if (kind_ == Kind::None) return false;
  if (kind_ == Kind::Sphere) {
    const Vec3 p = ClosestPoint(box, center_);
    return glm::dot(p - center_, p - center_) <= radius_ * radius_;
  }
  const Convex c = ConvexOf(box);
  Vec3 lo, hi;
  collision::BoundsOf(c, lo, hi);
  return ConvexAgainst(c, lo, hi);
}

bool ColliderShape::SphereAgainst(const ColliderShape& other, Vec3 motion) const {
  const Vec3 from = center_ - motion;
  const float len = glm::length(motion);
  const bool moved = len > 1e-6f;
  // The casts need a unit direction even when nothing moved. With a length of 0 any direction
  // serves, because a cast that starts touching a shape hits it at distance 0.
  const Vec3 dir = moved ? motion / len : Vec3(0, 0, 1);
  float t;
  switch (other.kind_) {
    case Kind::None:
      return false;
    case Kind::Sphere: {
      // Two spheres meet if the other centre comes within the sum of the radii of the path
      // travelled: radii 1 and 0.5 compare the squared distance with 2.25.
      const float r = radius_ + other.radius_;
      return SegmentPointDistanceSq(from, center_, other.center_) <= r * r;
    }
    case Kind::Box:
      return SphereCastObb(from, radius_, dir, moved ? len : 0.0f, other.box_, t);
    case Kind::Mesh: {
      const Vec3 lo = glm::min(from, center_) - radius_, hi = glm::max(from, center_) + radius_;
      for (int i = 0, n = other.TriangleCount(); i < n; ++i) {
        Vec3 a{0}, b{0}, c{0}, tlo, thi;
        if (!other.Triangle(i, a, b, c)) continue;
        TriangleBounds(a, b, c, tlo, thi);
        if (!BoxesOverlap(lo, hi, tlo, thi)) continue;
        if (SphereCastTriangle(from, radius_, dir, moved ? len : 0.0f, a, b, c, t)) return true;
      }
      return false;
    }
  }
  return false;
}

// lo and hi must be the bounds of c including its sweep, or the first test could reject a real
// overlap.
bool ColliderShape::ConvexAgainst(const Convex& c, Vec3 lo, Vec3 hi) const {
  if (!BoxesOverlap(lo, hi, lo_, hi_)) return false;
  if (kind_ == Kind::Box) return Overlap(c, ConvexOf(box_));
  if (kind_ != Kind::Mesh) return false;
  for (int i = 0, n = TriangleCount(); i < n; ++i) {
    Vec3 a{0}, b{0}, d{0}, tlo, thi;
    if (!Triangle(i, a, b, d)) continue;
    TriangleBounds(a, b, d, tlo, thi);
    if (BoxesOverlap(lo, hi, tlo, thi) && Overlap(c, ConvexOf(a, b, d))) return true;
  }
  return false;
}

bool ColliderShape::Raycast(Vec3 o, Vec3 d, float maxT, RaycastHit& hit) const {
  float t = 0;
  switch (kind_) {
    case Kind::None:
      return false;
    case Kind::Sphere:
      if (!RaySphere(o, d, maxT, center_, radius_, t)) return false;
      hit.point = o + d * t;
      // A ray that starts inside has no entry point, so its normal faces back along the ray.
      hit.normal = t > 0 ? Normalized(hit.point - center_, -d) : -d;
      break;
    case Kind::Box:
      if (!RayObb(o, d, maxT, box_, t, hit.normal)) return false;
      hit.point = o + d * t;
      break;
    case Kind::Mesh: {
      // Only rejects rays that miss the whole mesh; the t it yields is replaced by that of the
      // nearest triangle.
      if (!RayBox(o, d, maxT, lo_, hi_, t)) return false;
      int best = -1;
      float bestT = maxT, bu = 0, bv = 0, u, v;
      for (int i = 0, n = TriangleCount(); i < n; ++i) {
        Vec3 a{0}, b{0}, c{0};
        // The best distance so far is the limit for the next triangle. The check for best < 0 lets
        // a first hit at exactly maxT count, and of equally distant triangles the earliest stays.
        if (Triangle(i, a, b, c) && RayTriangle(o, d, bestT, a, b, c, t, u, v) && (best < 0 || t < bestT))
          best = i, bestT = t, bu = u, bv = v;
      }
      if (best < 0) return false;
      Vec3 a{0}, b{0}, c{0};
      Triangle(best, a, b, c);
      t = bestT;
      hit.point = o + d * t;
      const Vec3 n = Normalized(glm::cross(b - a, c - a), -d);
      hit.normal = glm::dot(n, d) > 0 ? -n : n;  // the face the ray met
      hit.textureCoord = Vec2(0, 0);
      const auto& uvs = mesh_->uvs;
      const uint32_t* idx = &mesh_->indices[static_cast<size_t>(best) * 3];
      // Interpolates only when there is one coordinate per vertex; otherwise (0, 0) stays.
      // Triangle has already checked these indices against the same count. For bu = bv = 0.25 the
      // corners weigh 0.5, 0.25 and 0.25.
      if (uvs.size() == verts_.size())
        hit.textureCoord = uvs[idx[0]] * (1 - bu - bv) + uvs[idx[1]] * bu + uvs[idx[2]] * bv;
      break;
    }
  }
  hit.distance = t;
  return true;
}

bool ColliderShape::SphereCast(Vec3 o, float radius, Vec3 d, float maxT, RaycastHit& hit) const {
  float t = 0;
  Vec3 surface{0, 0, 0};
  switch (kind_) {
    case Kind::None:
      return false;
    case Kind::Sphere: {
      // Casting a sphere at a sphere is a ray against one with both radii added. A cast of radius
      // 1 from the origin along z at a sphere of radius 2 centred at z = 10 stops at t = 7, and
      // the contact lies at z = 8.
      if (!RaySphere(o, d, maxT, center_, radius_ + radius, t)) return false;
      surface = center_ + Normalized(o + d * t - center_, -d) * radius_;
      break;
    }
    case Kind::Box:
      if (!SphereCastObb(o, radius, d, maxT, box_, t)) return false;
      surface = ClosestPoint(box_, o + d * t);
      break;
    case Kind::Mesh: {
      int best = -1;
      float bestT = maxT, s;
      for (int i = 0, n = TriangleCount(); i < n; ++i) {
        Vec3 a{0}, b{0}, c{0};
        if (Triangle(i, a, b, c) && SphereCastTriangle(o, radius, d, bestT, a, b, c, s) && (best < 0 || s < bestT))
          best = i, bestT = s;
      }
      if (best < 0) return false;
      Vec3 a{0}, b{0}, c{0};
      Triangle(best, a, b, c);
      t = bestT;
      surface = ClosestPointOnTriangle(o + d * t, a, b, c);
      break;
    }
  }
  hit.distance = t;
  hit.textureCoord = Vec2(0, 0);
  if (t <= 0) {  // overlapping at the start
    // There is no first contact to report here, so the cast's own start stands in for it.
    hit.point = o;
    hit.normal = -d;
  } else {
    hit.point = surface;
    // Points from the contact to the centre of the cast sphere, so at an edge or corner it can
    // differ from the normals of the faces there.
    hit.normal = Normalized(o + d * t - surface, -d);
  }
  return true;
}
