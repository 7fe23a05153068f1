#include "game/track/auto_destruct.h"

#include <algorithm>

#include "game/flow/game_manager.h"
#include "game/player/player_movement.h"
#include "platform/scene/scene_object.h"
#include "platform/scene/world_objects.h"

namespace {
constexpr float kDefaultDestructionDis = 20;
}

void AutoDestruct::OnStart() {
  player_ = PlayerMovement::instance ? &PlayerMovement::instance->Node() : nullptr;
  if (destructionDis == 0) destructionDis = kDefaultDestructionDis;
}

void AutoDestruct::OnUpdate() {
  if (!player_ || !GameManager::instance) return;
  if (GameManager::instance->gameState != GameState::Playing) return;
  if (Node().Position().z - player_->Position().z < -destructionDis) Deactivate();
}

void AutoDestruct::Deactivate() {
  if (!poolList) {
    Destroy(GetWorld(), Object());
    return;
  }
  // Returned twice, it would be handed out twice.
  if (std::find(poolList->begin(), poolList->end(), &Node()) != poolList->end()) return;
  poolList->push_back(&Node());
  Object().SetActive(false);
}
