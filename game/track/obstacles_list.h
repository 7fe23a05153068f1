#pragma once
#include <vector>

#include "platform/scene/reflector.h"
#include "platform/scene/scene_object.h"


// One obstacle family: its templates, the parent its objects are cloned under and the pool the
// whole family shares, oldest first.
struct ObstaclesList {
  std::vector<SceneObject*> obsList;
  float obsWeightage = 1;  // authored, but the family choice is uniform
  SceneNode* obsParents = nullptr;

  std::vector<SceneNode*> obsPooledList;

  void Reflect(Reflector& r) {
    r("obsList", obsList);
    r("obsWeightage", obsWeightage);
    r("obsParents", obsParents);
  }
};
