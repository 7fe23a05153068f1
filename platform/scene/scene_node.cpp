/*
 * Turns a node's local placement into world values and world-space requests back into local ones.
 * A stale world matrix is rebuilt on reading from the parent's, recursively up the chain, and gets
 * a new stamp; a change zeroes the stamps of the node and its descendants. Rotation and lossy
 * scale are not cached and walk the parents on each call. Reparenting edits both child lists, then
 * lets the world refresh roots and activity.
 */
#include "platform/scene/scene_node.h"

#include <algorithm>

#include "platform/scene/scene_object.h"
#include "platform/scene/world.h"

Mat4 SceneNode::LocalMatrix() const {
  Mat4 m = glm::mat4_cast(localRotation_);
  m[0] *= localScale_.x;
  m[1] *= localScale_.y;
  m[2] *= localScale_.z;
  m[3] = Vec4(localPosition_, 1);
  return m;
}

namespace {
// Stamps of world matrices; scenes are used from one thread.
uint64_t lastWorldStamp = 0;
}  // namespace

const Mat4& SceneNode::CheckWorldMatrix() const {
  // The same product as without the cache, so the values are the same to the bit.
  if (parent_) world_ = parent_->WorldMatrix() * LocalMatrix();
  else world_ = LocalMatrix();
  // Incremented before use, so the first stamp is 1 and 0 stays free to mean stale.
  worldStamp_ = ++lastWorldStamp;
  return world_;
}

void SceneNode::MarkChildren() const {
  for (const SceneNode* child : children_) {
    if (child->worldStamp_ == 0) continue;  // and so is everything below it
    child->worldStamp_ = 0;
    if (!child->children_.empty()) child->MarkChildren();
  }
}

Mat4 SceneNode::LocalToWorld() const { return WorldMatrix(); }

const Mat4& SceneNode::WorldToLocal() const {
  const Mat4& world = WorldMatrix();
  // Stamps are never reused, so an equal one means the same matrix: the same inverse to the bit.
  if (inverseStamp_ != worldStamp_) {
    inverse_ = glm::inverse(world);
    inverseStamp_ = worldStamp_;
  }
  return inverse_;
}

void SceneNode::NoteMoved() {
  // Cleared first, so further changes report nothing until the node is watched again.
  watched_ = false;
  object_->GetWorld().NoteMoved(*this);
}

void SceneNode::SetPosition(Vec3 p) {
  localPosition_ = parent_ ? parent_->InverseTransformPoint(p) : p;
  Changed();
}

Quat SceneNode::Rotation() const {
  return parent_ ? glm::normalize(parent_->Rotation() * localRotation_) : localRotation_;
}

void SceneNode::SetRotation(Quat q) {
  localRotation_ = glm::normalize(parent_ ? glm::inverse(parent_->Rotation()) * q : q);
  Changed();
}

Vec3 SceneNode::LossyScale() const {
  return parent_ ? parent_->LossyScale() * localScale_ : localScale_;
}

void SceneNode::Rotate(Vec3 degrees, bool selfSpace) {
  const Quat r = math::FromEuler(degrees);
  // Multiplying on the right turns about the node's own axes, on the left about the world's.
  if (selfSpace) SetLocalRotation(localRotation_ * r);
  else SetRotation(r * Rotation());
}

void SceneNode::RotateAround(Vec3 point, Vec3 axis, float degrees) {
  const Quat r = math::AngleAxis(degrees, axis);
  // A half turn about Y around (1,0,0) takes (3,0,0) to (-1,0,0): the offset (2,0,0) becomes
  // (-2,0,0).
  SetPosition(point + r * (Position() - point));
  SetRotation(r * Rotation());
}

void SceneNode::LookAt(Vec3 target, Vec3 up) {
  SetRotation(math::LookRotation(target - Position(), up));
}

SceneNode* SceneNode::GetChild(int index) const {
  if (index < 0 || index >= ChildCount()) return nullptr;
  return children_[static_cast<size_t>(index)];
}

int SceneNode::SiblingIndex() const {
  if (!parent_) return 0;
  const auto& c = parent_->children_;
  return static_cast<int>(std::find(c.begin(), c.end(), this) - c.begin());
}

bool SceneNode::IsChildOf(const SceneNode& ancestor) const {
  for (const SceneNode* n = this; n; n = n->parent_)
    if (n == &ancestor) return true;
  return false;
}

void SceneNode::Detach() {
  if (!parent_) return;
  auto& c = parent_->children_;
  // Needs the node to be in its parent's list; the order of the remaining siblings is kept.
  c.erase(std::find(c.begin(), c.end(), this));
  parent_ = nullptr;
  Changed();
}

bool SceneNode::SetParent(SceneNode* parent, bool keepWorld) {
  if (parent == parent_) return true;
  // IsChildOf counts the node itself, so this refuses self-parenting as well as cycles.
  if (parent && parent->IsChildOf(*this)) return false;
  // Read before Detach, while the old parent chain still defines them.
  const Vec3 worldPos = Position();
  const Quat worldRot = Rotation();
  const Vec3 worldScale = LossyScale();
  Detach();
  parent_ = parent;
  if (parent_) parent_->children_.push_back(this);
  Changed();
  if (keepWorld) {
    SetPosition(worldPos);
    SetRotation(worldRot);
    const Vec3 ps = parent_ ? parent_->LossyScale() : Vec3(1);
    // World scale 6 under a parent scale of 2 gives local 3; an axis the parent flattens to 0 gets
    // 0 instead of a division by zero.
    localScale_ = Vec3(ps.x != 0 ? worldScale.x / ps.x : 0, ps.y != 0 ? worldScale.y / ps.y : 0,
                       ps.z != 0 ? worldScale.z / ps.z : 0);
    Changed();
  }
  // Comes last because it can run activation hooks, which then see the final placement.
  object_->GetWorld().OnParentChanged(*object_);
  return true;
}
