#pragma once
#include <string>
#include <unordered_set>
#include <vector>

#include "game/flow/game_state.h"

class SceneObject;
class SpawnController;
class World;

// What must hold in every frame of a run, whatever the input: every gathered outfit is on a
// rack or in the inventory (never both, never lost), no pooled object sits in two pools (or
// twice in one) or is active while pooled, and the game state moves only along the
// transitions the game allows. Check returns the first break, or an empty string.
class SoakInvariants {
 public:
  // A level was (re)loaded into world: it must start in Playing.
  std::string OnLevelLoaded(World& world);
  std::string Check(World& world);

  // The furthest state reached since the last load (Playing < Failed/Completed < FillRack).
  GameState LastState() const { return last_; }
  bool ReachedRacks() const { return reachedRacks_; }

 private:
  std::string CheckState(World& world);
  std::string CheckLedger(World& world);
  std::string CheckPools(World& world);
  // One pool's entries: each inactive unless destroyed, and in no other pool.
  template <class List, class ObjectOf>
  std::string CheckPool(const char* name, const List& pool, ObjectOf objectOf);
  void FindSpawners(World& world);

  GameState last_ = GameState::Playing;
  bool reachedRacks_ = false;
  int frame_ = 0;
  std::vector<SpawnController*> spawners_;
  std::unordered_set<const SceneObject*> pooled_;  // scratch, reused every frame
};
