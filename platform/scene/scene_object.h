#pragma once
#include <memory>
#include <string>
#include <vector>

#include "platform/scene/component.h"
#include "platform/scene/scene_node.h"

class World;

// An object of the level: active flag, name, tag, physics layer, components and one node.
// The world owns it; a pointer to it stays valid for the level's life, and IsDestroyed tells
// whether it has been destroyed.
class SceneObject {
 public:
  SceneObject(World& world, std::string name);
  SceneObject(const SceneObject&) = delete;
  SceneObject& operator=(const SceneObject&) = delete;
  ~SceneObject();

  std::string name;
  std::string tag;
  int layer = 0;

  World& GetWorld() const { return *world_; }
  SceneNode& Node() { return node_; }
  const SceneNode& Node() const { return node_; }

  bool ActiveSelf() const { return activeSelf_; }
  // Active here and in every ancestor (and not destroyed, not a template).
  bool ActiveInHierarchy() const { return activeInHierarchy_; }
  void SetActive(bool active);
  bool IsDestroyed() const { return destroyed_; }
  bool IsTemplate() const { return isTemplate_; }
  // What a clone was copied from (the first source of a clone of a clone); null otherwise.
  const SceneObject* Origin() const { return origin_; }
  // "/Level/Runner", or "template:Closet/Door" inside a template.
  std::string Path() const;

  const std::vector<std::unique_ptr<Component>>& Components() const { return components_; }

  template <class T>
  T* GetComponent() const {
    for (const auto& c : components_)
      if (auto* t = ComponentCast<T>(c.get())) return t;
    return nullptr;
  }
  // This object first, then its descendants depth first (a node before its children).
  template <class T>
  T* GetComponentInChildren(bool includeInactive = false) const;
  template <class T>
  void GetComponentsInChildren(std::vector<T*>& out, bool includeInactive = false) const;

 private:
  friend class World;
  World* world_;
  SceneNode node_;
  std::vector<std::unique_ptr<Component>> components_;
  bool activeSelf_ = true;
  bool activeInHierarchy_ = false;
  bool destroyed_ = false;
  bool isTemplate_ = false;
  bool inRoots_ = false;  // in its world's list of roots
  // The authored object this one was copied from, through any chain of clones; null for
  // authored objects. Spare copies are kept by it.
  const SceneObject* origin_ = nullptr;
};

template <class T>
T* SceneObject::GetComponentInChildren(bool includeInactive) const {
  if (!includeInactive && !activeInHierarchy_ && !isTemplate_) return nullptr;
  if (T* t = GetComponent<T>()) return t;
  for (SceneNode* child : node_.Children()) {
    const SceneObject& o = child->Object();
    if (!includeInactive && !o.activeSelf_) continue;
    if (T* t = o.GetComponentInChildren<T>(includeInactive)) return t;
  }
  return nullptr;
}

template <class T>
void SceneObject::GetComponentsInChildren(std::vector<T*>& out, bool includeInactive) const {
  if (!includeInactive && !activeInHierarchy_ && !isTemplate_) return;
  for (const auto& c : components_)
    if (auto* t = ComponentCast<T>(c.get())) out.push_back(t);
  for (SceneNode* child : node_.Children()) {
    const SceneObject& o = child->Object();
    if (!includeInactive && !o.activeSelf_) continue;
    o.GetComponentsInChildren<T>(out, includeInactive);
  }
}
