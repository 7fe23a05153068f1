#pragma once
#include "platform/scene/level_check.h"
#include "platform/scene/reflector.h"
#include "platform/scene/type_info.h"

#include <string>

class SceneNode;
class SceneObject;
class World;

// Anything attached to a SceneObject: behaviours, colliders, renderers, cameras, UI elements.
class Gizmos;

class Component {
 public:
  using TypeOwner = Component;
  static const TypeInfo& StaticType() {
    static const TypeInfo info{"Component", nullptr, nullptr, false};
    return info;
  }
  virtual const TypeInfo& Type() const { return StaticType(); }

  Component() = default;
  Component(const Component&) = delete;
  Component& operator=(const Component&) = delete;
  virtual ~Component() = default;

  // The authored fields, by their level-file names. Runtime state is not listed.
  virtual void Reflect(Reflector&) {}

  // Called by the level loader after the fields are read, before any hook runs.
  virtual void CheckLevel(LevelCheck&) const {}

  // The owning object became active / inactive in the hierarchy (after its creation hook).
  virtual void OnEnable() {}
  virtual void OnDisable() {}

  // Made as a spare copy at load (fields in place, no hooks): make now what the first use in
  // play would allocate.
  virtual void PrepareStorage() {}

  // Debug shapes of what play does not show (volumes, ranges, targets), drawn while gizmos
  // are switched on.
  virtual void OnDrawGizmos(Gizmos& /*g*/) {}

  SceneObject& Object() const { return *object_; }
  SceneNode& Node() const { return *node_; }
  World& GetWorld() const;

 private:
  friend class World;
  SceneObject* object_ = nullptr;
  SceneNode* node_ = nullptr;  // the object's, kept here for the hooks that read it every frame
  bool enabled_ = false;  // OnEnable ran without a matching OnDisable
};
