#pragma once
#include <vector>

#include "game/track/obstacles_list.h"
#include "platform/core/math.h"
#include "platform/scene/behaviour.h"

// Fills the track ahead of the runner along +z from pooled clones: an item spawner places runs
// of single items (cycling through its templates, with jitter), an obstacle spawner places
// whole sets from a layout, one family per set. Spawning keeps updateIntervalDis ahead of the
// runner and stops for good at maxSpawnDis; the game manager's skip zones keep stretches clear.
class SpawnController : public Behaviour {
 public:
  COMPONENT_TYPE(SpawnController, Behaviour)
  void Reflect(Reflector& r) override;
  void CheckLevel(LevelCheck& check) const override;
  void OnStart() override;
  void OnUpdate() override;
  void OnDrawGizmos(Gizmos& g) override;

  void SpawnItem();
  void SpawnObstacle();
  // Where the base of the last placement of the whole run will lie, by the same steps as the
  // spawning from the current state (lengths as measured at the set-up); obstacle spawners
  // and those that cannot advance answer with the latest placement.
  float LastPlacementZ() const;
  // An obstacle spawner's plan from its authored fields alone: the base z of every set it will
  // place over the run that no skip zone removes (a slot lies at base + its local z).
  void PlannedSetZ(std::vector<float>& out) const;
  // The family of the next obstacle set: uniform among all but the last one used.
  int GetObsInd();
  // An inactive object for the slot: the pool's oldest, or a fresh clone under spawnCon.
  SceneObject* SetPool(SceneObject* tmpl, SceneNode* spawnCon, std::vector<SceneNode*>& poolList,
                       bool skipPool);

  // Authored.
  float initialCounts = 1;
  float spacing = 0;
  Vec3 initialOffset{0, 0, 0};
  std::vector<SceneObject*> spawnItem;
  int maxCount = 1;
  float maxSpawnDis = 100;
  float updateIntervalDis = 30;
  Vec3 randMax{0, 0, 0};
  bool excludeSkip = false;
  bool isObstacle = false;
  std::vector<SceneNode*> obsContainer;
  std::vector<ObstaclesList> obsList;

  // The pool shared by all items of this spawner, oldest first.
  std::vector<SceneNode*> pooledList;
  // The base position of the latest placement (read by the finish and the closets).
  Vec3 nextPos{0, 0, 0};

  // Runtime state, public for tests.
  Vec3 lastPos{0, 0, 0};
  bool neverSpawned = false;  // false until the first placement
  int linearSpawnInd = 0;
  int countperSet = 0;
  int obsType = 0;
  int lastObsType = 0;

 private:
  void Spawn();
  void SetSpawnPos(SceneObject& spawnObj);
  void SetObstacles(const SceneNode& obsCon);
  // Destroys the object when the current placement lies in a skip zone; true if it did.
  bool CheckSkippable(SceneObject& spawnObj);
  float ItemLength(int index) const;

  SceneNode* player_ = nullptr;
  SceneNode* spawnContainer_ = nullptr;
  std::vector<float> itemLengths_;  // z extent of each item template's mesh, measured once
};
