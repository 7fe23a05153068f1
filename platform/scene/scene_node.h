#pragma once
#include <cstdint>
#include <vector>

#include "platform/core/math.h"

class SceneObject;

// The spatial part of a SceneObject: local placement, parent and ordered children. World
// values are derived from the parent chain on demand.
class SceneNode {
 public:
  explicit SceneNode(SceneObject& owner) : object_(&owner) {}
  SceneNode(const SceneNode&) = delete;
  SceneNode& operator=(const SceneNode&) = delete;

  SceneObject& Object() const { return *object_; }

  Vec3 LocalPosition() const { return localPosition_; }
  void SetLocalPosition(Vec3 p) {
    localPosition_ = p;
    Changed();
  }
  Quat LocalRotation() const { return localRotation_; }
  void SetLocalRotation(Quat q) {
    localRotation_ = glm::normalize(q);
    Changed();
  }
  Vec3 LocalScale() const { return localScale_; }
  void SetLocalScale(Vec3 s) {
    localScale_ = s;
    Changed();
  }
  // Degrees, each in [0, 360).
  Vec3 LocalEulerAngles() const { return math::ToEuler(localRotation_); }
  void SetLocalEulerAngles(Vec3 degrees) {
    localRotation_ = math::FromEuler(degrees);
    Changed();
  }

  // The world matrix's translation: a node that did not move costs no arithmetic.
  Vec3 Position() const { return parent_ ? Vec3(WorldMatrix()[3]) : localPosition_; }
  void SetPosition(Vec3 p);
  Quat Rotation() const;
  void SetRotation(Quat q);
  Vec3 EulerAngles() const { return math::ToEuler(Rotation()); }
  void SetEulerAngles(Vec3 degrees) { SetRotation(math::FromEuler(degrees)); }
  // World scale, ignoring skew from rotated non-uniform parents.
  Vec3 LossyScale() const;

  Mat4 LocalMatrix() const;
  Mat4 LocalToWorld() const;
  // A number that changes whenever the world matrix may have: an equal one means the same
  // matrix to the bit, and the same chain of parents (numbers are never reused).
  uint64_t WorldStamp() const {
    WorldMatrix();
    return worldStamp_;
  }
  // Kept with the world matrix it inverts: children placed in world space every frame (the
  // obstacles patrolling under their container) share one inverse.
  const Mat4& WorldToLocal() const;
  Vec3 TransformPoint(Vec3 p) const { return Vec3(LocalToWorld() * Vec4(p, 1)); }
  Vec3 InverseTransformPoint(Vec3 p) const { return Vec3(WorldToLocal() * Vec4(p, 1)); }
  Vec3 TransformDirection(Vec3 d) const { return Rotation() * d; }
  Vec3 InverseTransformDirection(Vec3 d) const { return glm::inverse(Rotation()) * d; }
  Vec3 Forward() const { return Rotation() * Vec3(0, 0, 1); }
  Vec3 Right() const { return Rotation() * Vec3(1, 0, 0); }
  Vec3 Up() const { return Rotation() * Vec3(0, 1, 0); }

  // Turns by euler degrees about the node's own axes (selfSpace) or the world's.
  void Rotate(Vec3 degrees, bool selfSpace = true);
  void RotateAround(Vec3 point, Vec3 axis, float degrees);
  void Translate(Vec3 delta) { SetPosition(Position() + delta); }
  void LookAt(Vec3 target, Vec3 up = Vec3(0, 1, 0));

  SceneNode* Parent() const { return parent_; }
  // keepWorld: keep the world placement (position, rotation, scale) by adjusting the local one.
  // Refuses (returns false) a parent inside this node's own subtree.
  bool SetParent(SceneNode* parent, bool keepWorld = true);
  int ChildCount() const { return static_cast<int>(children_.size()); }
  // Room for this many children, so that parenting clones here in play allocates nothing.
  void ReserveChildren(size_t count) { children_.reserve(count); }
  // nullptr when the index is out of range.
  SceneNode* GetChild(int index) const;
  const std::vector<SceneNode*>& Children() const { return children_; }
  int SiblingIndex() const;
  bool IsChildOf(const SceneNode& ancestor) const;

  // Watching: the next change of this node's local placement or parent puts it on its world's
  // list of moved nodes (World::TakeMovedNodes) and ends the watch. Systems that keep what they
  // derived from still nodes (the physics' resting colliders) watch those nodes and their
  // ancestors instead of checking them every frame.
  void WatchMoves() const { watched_ = true; }
  // Whether it was watched; the watch ends.
  bool EndWatch() {
    const bool was = watched_;
    watched_ = false;
    return was;
  }

 private:
  friend class World;
  void Detach();
  // After every change of the local placement or the parent.
  // A node whose matrix is to be made again has every node below it to be made again too (a
  // matrix is made from its parent's, which is made first), so a change marks the nodes below
  // only when this one was current, and stops at any below that are marked already. Readers,
  // far more frequent than changes, then look at one stamp and never walk up.
  void Changed() {
    if (worldStamp_ != 0 && !children_.empty()) MarkChildren();
    worldStamp_ = 0;
    if (watched_) NoteMoved();
  }
  void MarkChildren() const;
  void NoteMoved();
  // The local-to-world matrix, kept until this node or an ancestor changes (stamps are never
  // reused).
  const Mat4& WorldMatrix() const { return worldStamp_ != 0 ? world_ : CheckWorldMatrix(); }
  const Mat4& CheckWorldMatrix() const;

  SceneObject* object_;
  SceneNode* parent_ = nullptr;
  std::vector<SceneNode*> children_;
  Vec3 localPosition_{0, 0, 0};
  Quat localRotation_{1, 0, 0, 0};
  Vec3 localScale_{1, 1, 1};
  mutable Mat4 world_{1};
  mutable uint64_t worldStamp_ = 0;  // 0: to be made again
  mutable Mat4 inverse_{1};
  mutable uint64_t inverseStamp_ = 0;  // the world matrix's stamp inverse_ was made from
  mutable bool watched_ = false;  // bookkeeping of the watchers, not the node's state
};
