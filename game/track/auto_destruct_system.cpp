#include "game/track/auto_destruct_system.h"

#include "game/flow/game_state.h"
#include "game/track/auto_destruct.h"
#include "platform/scene/scene_node.h"
#include "platform/scene/scene_object.h"

AutoDestructSystem::AutoDestructSystem(World& world) : world_(world) {
  // The default level's pools hold a few hundred spawned objects.
  items_.reserve(512);
  due_.reserve(64);
}

void AutoDestructSystem::Add(AutoDestruct& item) {
  if (item.slot_ >= 0) return;
  item.slot_ = static_cast<int>(items_.size());
  items_.push_back(&item);
}

void AutoDestructSystem::Remove(AutoDestruct& item) {
  if (item.slot_ < 0) return;
  const size_t i = static_cast<size_t>(item.slot_);
  AutoDestruct* last = items_.back();
  items_[i] = last;
  last->slot_ = item.slot_;
  items_.pop_back();
  item.slot_ = -1;
}

void AutoDestructSystem::RunPhase(FramePhase phase) {
  if (phase != FramePhase::CameraRig || items_.empty()) return;
  const GameState* runState = GameStateOf(world_);
  if (!runState || *runState != GameState::Playing) return;
  // Nothing moves during the pass: each runner's place is read once.
  const SceneNode* runner = nullptr;
  float runnerZ = 0;
  for (AutoDestruct* item : items_) {
    if (!item->Started() || !item->player_) continue;
    if (item->player_ != runner) {
      runner = item->player_;
      runnerZ = runner->Position().z;
    }
    if (item->Node().Position().z - runnerZ < -item->destructionDis) due_.push_back(item);
  }
  // Handed back after the pass: a deactivation changes the list.
  for (AutoDestruct* item : due_)
    if (item->slot_ >= 0) item->Deactivate();
  due_.clear();
}
