#pragma once
#include "platform/core/math.h"
#include "platform/scene/behaviour.h"

// What the runner leads in its troop (a filled closet is one): the runner gives each member its
// slot as the troop grows, and the member moves there on its own.
class TroopMember : public Behaviour {
 public:
  COMPONENT_TYPE(TroopMember, Behaviour)

  Vec3 tarPos{0, 0, 0};  // the troop slot; only its x is read
};
