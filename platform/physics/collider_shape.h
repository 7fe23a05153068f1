#pragma once
#include <cstdint>
#include <vector>

#include "platform/core/math.h"
#include "platform/physics/collision.h"

class Collider;
class Mesh;
class SceneNode;
struct RaycastHit;

// The world-space form of one collider as of its last placement, and the tests against it.
class ColliderShape {
 public:
  enum class Kind { None, Box, Sphere, Mesh };

  // Takes the collider's kind; call once before the first Place.
  void Bind(const Collider& c);
  // From the collider's fields and its node's world matrix; false when nothing it is made from
  // changed since the last placement (checked without a matrix), which leaves the shape as it is.
  bool Place(const Collider& c);
  // Whether the last placement still holds.
  bool SameAsPlaced(const Collider& c) const;
  // Whether the collider's own fields are those of the last placement (its nodes aside), for a
  // collider whose nodes are watched.
  bool SameFieldsAsPlaced(const Collider& c) const;
  // Watches the nodes the last placement was made from (SceneNode::WatchMoves).
  void WatchNodes() const;

  Kind kind() const { return kind_; }
  Vec3 lo() const { return lo_; }
  Vec3 hi() const { return hi_; }
  // The point whose movement between two placements is swept.
  Vec3 anchor() const { return anchor_; }

  // Overlap while this shape moved by motion relative to other, ending where it is now.
  bool Overlaps(const ColliderShape& other, Vec3 motion) const;
  bool Overlaps(const collision::Obb& box) const;
  // hit gets point, normal, distance and, on a mesh, the texture coordinate.
  bool Raycast(Vec3 o, Vec3 d, float maxT, RaycastHit& hit) const;
  bool SphereCast(Vec3 o, float radius, Vec3 d, float maxT, RaycastHit& hit) const;

 private:
  bool SphereAgainst(const ColliderShape& other, Vec3 motion) const;
  // other's convex (with its world box) against this box or mesh.
  bool ConvexAgainst(const collision::Convex& c, Vec3 lo, Vec3 hi) const;
  int TriangleCount() const;
  // False for a triangle whose indices lie outside the vertices.
  bool Triangle(int i, Vec3& a, Vec3& b, Vec3& c) const;

  // What the last placement was made from: the local placement of the node and its ancestors
  // (up to kChain of them) and the collider's own fields. A deeper chain is placed every time.
  static constexpr int kChain = 6;
  struct Link {
    const SceneNode* node = nullptr;
    Vec3 position{0, 0, 0};
    Quat rotation{0, 0, 0, 0};
    Vec3 scale{0, 0, 0};
  };
  void RememberPlacement(const Collider& c);
  void RememberStamps();
  // A box or sphere whose node only moved (its parents and its turn and scale as they were):
  // only the world matrix's origin changes.
  bool OnlyTranslated(const Collider& c) const;
  void Translate(Vec3 origin);
  // Two boxes along the world axes, this one moved by motion: 1 when they overlap, 0 when
  // not, -1 when too close to touching to tell without the general test.
  int AlignedBoxesOverlap(const ColliderShape& other, Vec3 motion) const;
  // What the check reads comes first, side by side.
  Kind kind_ = Kind::None;
  int chainLength_ = -1;  // -1: nothing remembered
  bool placedTrigger_ = false;
  bool aligned_ = false;  // a box whose axes are the world's (in some order and sign)
  // The box's centre and size, or the sphere's centre and radius, as bytes: compared as bytes
  // (a zero that changed sign counts as a change).
  float placedFields_[6] = {0, 0, 0, 0, 0, 0};
  bool FieldsAsPlaced(const Collider& c) const;
  Link chain_[kChain];
  // The world stamps of the node and of its parent when last placed: unchanged, the chain is
  // as remembered without comparing it link by link.
  uint64_t placedStamp_ = 0;
  uint64_t placedParentStamp_ = 0;
  const Mesh* placedMesh_ = nullptr;
  uint64_t placedMeshVersion_ = 0;

  Vec3 lo_{0, 0, 0}, hi_{0, 0, 0};
  Vec3 anchor_{0, 0, 0};
  // The centre's terms without the translation, summed as a matrix times a point sums them,
  // so that a translated shape is the same to the bit as one placed afresh; and the box's
  // half size along the world axes.
  Vec3 centerXY_{0, 0, 0}, centerZ_{0, 0, 0};
  Vec3 extent_{0, 0, 0};
  collision::Obb box_;
  Vec3 center_{0, 0, 0};
  float radius_ = 0;
  const Mesh* mesh_ = nullptr;
  std::vector<Vec3> verts_;  // the mesh's positions in world space
};
