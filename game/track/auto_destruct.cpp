/*
 * Enrols enabled objects with the world's AutoDestructSystem, which calls Deactivate once the
 * runner is far enough ahead, sending the object to its pool or destroying it.
 */
#include "game/track/auto_destruct.h"

#include <algorithm>

#include "game/player/player_movement.h"
#include "game/track/auto_destruct_system.h"
#include "platform/scene/scene_object.h"
#include "platform/scene/world_objects.h"
#include "platform/scene/world_systems.h"

namespace {
constexpr float kDefaultDestructionDis = 20;
}

void AutoDestruct::OnStart() {
  const PlayerMovement* runner = PlayerMovement::instance(*this);
  // Left null without a runner, and the system then skips this object.
  player_ = runner ? &runner->Node() : nullptr;
  if (destructionDis == 0) destructionDis = kDefaultDestructionDis;
}

void AutoDestruct::OnEnable() { GetOrAddSystem<AutoDestructSystem>(GetWorld()).Add(*this); }

void AutoDestruct::OnDisable() {
  if (auto* system = GetSystem<AutoDestructSystem>(GetWorld())) system->Remove(*this);
}

void AutoDestruct::Deactivate() {
  if (!poolList || !reuse) {
    Destroy(GetWorld(), Object());
    return;
  }
  // Returned twice, it would be handed out twice.
  if (std::find(poolList->begin(), poolList->end(), &Node()) != poolList->end()) return;
  poolList->push_back(&Node());
  // Going inactive runs OnDisable, which leaves the system's list, so RunPhase calls Deactivate
  // only after its pass.
  Object().SetActive(false);
}
