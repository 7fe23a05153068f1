/*
 * Tests a running world against the game's rules and describes the first break as a text, with an
 * empty string meaning that all holds. A load resets the per-level memory; after that each check
 * compares the world with what earlier ones remembered: the last state seen and the list of
 * spawners. The tests run in a fixed order, state, outfits, pools, then now and then the whole
 * world, and the first fault stops the rest.
 */
#include "soak_invariants.h"

#include "game/flow/game_state.h"
#include "game/player/cloth_bullet.h"
#include "game/player/player_movement.h"
#include "game/racks/outfit_ledger.h"
#include "game/racks/outfit_manager.h"
#include "game/racks/racks_manager.h"
#include "game/feedback/particle_spawner.h"
#include "game/track/spawn_controller.h"
#include "platform/particles/particle_emitter.h"
#include "platform/scene/scene_object.h"
#include "platform/scene/world.h"

namespace {
// Spawners are scene objects of the level, but a template could bring more: look again now
// and then rather than every frame.
constexpr int kRescanFrames = 30;
// The hierarchy and hook lists are checked this often (a walk over every object).
constexpr int kWorldCheckFrames = 10;

// Failed has no way out except a reload. An unchanged state is not listed here, so the caller must
// sort that out first.
bool Allowed(GameState from, GameState to) {
  using S = GameState;
  return (from == S::Playing && (to == S::Completed || to == S::Failed)) ||
         (from == S::Completed && to == S::FillRack) || (from == S::FillRack && to == S::Completed);
}
}  // namespace

std::string SoakInvariants::OnLevelLoaded(World& world) {
  // Zero makes the next Check look for spawners at once, which refills the list cleared below.
  frame_ = 0;
  reachedRacks_ = false;
  spawners_.clear();
  const GameState* runState = GameStateOf(world);
  const GameState now = runState ? *runState : GameState::Playing;
  // Whatever state the last level ended in, a (re)load starts the run again.
  last_ = now;
  if (now != GameState::Playing)
    return std::string("state: a loaded level starts in ") + GameStateName(now) + ", not Playing";
  return {};
}

std::string SoakInvariants::Check(World& world) {
  // The old count is tested here and the raised one below: after a load, checks 1, 31 and 61
  // rescan, while checks 10, 20 and 30 validate the world.
  if (frame_++ % kRescanFrames == 0) FindSpawners(world);
  std::string fault = CheckState(world);
  if (fault.empty()) fault = CheckLedger(world);
  if (fault.empty()) fault = CheckPools(world);
  if (fault.empty() && frame_ % kWorldCheckFrames == 0) {
    fault = world.Validate();
    if (!fault.empty()) fault = "world: " + fault;
  }
  return fault;
}

std::string SoakInvariants::CheckState(World& world) {
  const GameState* runState = GameStateOf(world);
  if (!runState) return {};
  const GameState now = *runState;
  if (now == last_) return {};
  // Only the states seen at two checks are compared, so Playing to Completed to FillRack between
  // them reads as Playing to FillRack and is a fault. last_ then stays as it was.
  if (!Allowed(last_, now))
    return std::string("state: ") + GameStateName(last_) + " -> " + GameStateName(now) +
           " is not a transition of the game";
  last_ = now;
  if (now == GameState::FillRack) reachedRacks_ = true;
  return {};
}

std::string SoakInvariants::CheckLedger(World& world) {
  const OutfitManager* inventory = OutfitManager::instance(world);
  const RacksManager* racks = RacksManager::instance(world);
  if (!inventory || !racks) return {};
  const std::string fault = ValidateOutfitLedger(*inventory, racks->rackHandlers);
  return fault.empty() ? fault : "outfits: " + fault;
}

void SoakInvariants::FindSpawners(World& world) {
  spawners_.clear();
  for (const auto& o : world.Objects())
    if (!o->IsTemplate())
      if (auto* s = o->GetComponent<SpawnController>()) spawners_.push_back(s);
}

template <class List, class ObjectOf>
std::string SoakInvariants::CheckPool(const char* name, const List& pool, ObjectOf objectOf) {
  for (const auto* entry : pool) {
    if (!entry) return std::string("pools: an empty entry in ") + name;
    const SceneObject& o = objectOf(*entry);
    // The set is shared by all pools of one check, so a failed insert catches a repeat within this
    // pool as well as an object met in an earlier one.
    if (!pooled_.insert(&o).second) return "pools: " + o.Path() + " is pooled twice (seen again in " + name + ")";
    if (o.ActiveSelf() && !o.IsDestroyed()) return "pools: " + o.Path() + " is active in " + name;
  }
  return {};
}

std::string SoakInvariants::CheckPools(World& world) {
  // Without this, every object pooled in the previous check would count as a duplicate.
  pooled_.clear();
  std::string fault;
  if (const PlayerMovement* pm = PlayerMovement::instance(world))
    fault = CheckPool("the runner's projectiles", pm->inactiveBullets,
                      [](const ClothBullet& b) -> const SceneObject& { return b.Object(); });
  for (const SpawnController* s : spawners_) {
    const auto node = [](const SceneNode& n) -> const SceneObject& { return n.Object(); };
    // The guards keep a later pool's empty result from overwriting the first fault.
    if (fault.empty()) fault = CheckPool("a spawner's items", s->pooledList, node);
    for (const ObstaclesList& family : s->obsList)
      if (fault.empty()) fault = CheckPool("an obstacle family", family.obsPooledList, node);
  }
  if (const ParticleSpawner* ps = ParticleSpawner::instance(world))
    for (const ParticleContainerData& c : ps->parContainer)
      if (fault.empty())
        fault = CheckPool("an effect pool", c.collectionFX,
                          [](const ParticleEmitter& e) -> const SceneObject& { return e.Object(); });
  return fault;
}
