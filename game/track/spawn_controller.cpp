#include "game/track/spawn_controller.h"

#include <algorithm>
#include <cstdio>
#include <string>

#include "game/flow/game_manager.h"
#include "game/player/player_movement.h"
#include "game/track/auto_destruct.h"
#include "platform/core/game_time.h"
#include "platform/core/random.h"
#include "platform/render/gizmos.h"
#include "platform/render/mesh_renderer.h"
#include "platform/scene/scene_object.h"
#include "platform/scene/world_clock.h"
#include "platform/scene/world_objects.h"

namespace {
// Obstacle sets keep this much further from a skip zone than items do.
constexpr float kObstacleSkipMargin = 10;
// Pools rarely hold more than a screenful of pieces; reserving keeps steady play allocation-free.
constexpr size_t kPoolReserve = 32;
// Children of a placement parent: every object placed there over a long level.
constexpr size_t kPlacedReserve = 128;
// The least a placement may move on (see CheckLevel).
constexpr float kMinAdvance = 0.01f;
}  // namespace

void SpawnController::Reflect(Reflector& r) {
  r("initialCounts", initialCounts, FieldBounds{-100000, 200});  // 0 or less: no call
  r("spacing", spacing, FieldBounds{0, 1000});
  r("initialOffset", initialOffset);
  r("spawnItem", spawnItem);
  r("maxCount", maxCount, FieldBounds{-100000, 1000});  // below 1: places nothing
  r("maxSpawnDis", maxSpawnDis, FieldBounds{0, 100000});
  r("updateIntervalDis", updateIntervalDis, FieldBounds{0, 10000});
  r("randMax", randMax, FieldBounds{0, 100});
  r("excludeSkip", excludeSkip);
  r("isObstacle", isObstacle);
  r("obsContainer", obsContainer);
  r("obsList", obsList);
}

void SpawnController::CheckLevel(LevelCheck& check) const {
  if (isObstacle) {
    if (obsList.empty()) check.Problem("obsList", "at least one obstacle family", "an empty list");
    for (size_t i = 0; i < obsList.size(); ++i)
      if (obsList[i].obsList.empty()) {
        const std::string field = "obsList/" + std::to_string(i) + "/obsList";
        check.Problem(field.c_str(), "at least one template", "an empty list");
      }
    if (obsContainer.empty() || !obsContainer[0])
      check.Problem("obsContainer", "a layout node at index 0", "nothing");
    return;
  }
  if (maxCount < 1) return;  // places nothing, needs nothing
  bool itemsOk = !spawnItem.empty();
  if (spawnItem.empty()) check.Problem("spawnItem", "at least one item template", "an empty list");
  for (size_t i = 0; i < spawnItem.size(); ++i) {
    const std::string field = "spawnItem/" + std::to_string(i);
    if (!spawnItem[i]) check.Problem(field.c_str(), "an item template", "nothing");
    else if (!spawnItem[i]->GetComponent<MeshRenderer>())
      check.Problem(field.c_str(), "a template with a MeshRenderer on its root", spawnItem[i]->Path());
    else if (check.Refused(spawnItem[i])) {
      // Its mesh (or another part) was refused where it is declared: its length is unknown.
    } else continue;
    itemsOk = false;
  }
  if (!itemsOk) return;
  // Each placement moves on by the spacing, the jitter's depth and its template's length. If
  // none moves on, every set lands where the last one did, one set a frame for as long as the
  // run lasts. A hundredth is a step a float still takes at the largest maxSpawnDis.
  float longest = 0;
  for (const SceneObject* item : spawnItem) longest = std::max(longest, item->GetComponent<MeshRenderer>()->WorldBounds().Size().z);
  if (!(spacing + randMax.z + longest >= kMinAdvance)) {
    char found[96];
    std::snprintf(found, sizeof found, "%g with a randMax z of %g and items at most %g long", static_cast<double>(spacing),
                  static_cast<double>(randMax.z), static_cast<double>(longest));
    check.Problem("spacing", "a spacing that moves each placement on: with randMax z and the longest item at least 0.01",
                  found);
  }
}

void SpawnController::OnStart() {
  const PlayerMovement* runner = PlayerMovement::instance(*this);
  player_ = runner ? &runner->Node() : nullptr;
  spawnContainer_ = &Node();
  itemLengths_.clear();
  for (const SceneObject* item : spawnItem) {
    const MeshRenderer* mr = item ? item->GetComponent<MeshRenderer>() : nullptr;
    itemLengths_.push_back(mr ? mr->WorldBounds().Size().z : 0.0f);
  }
  pooledList.reserve(kPoolReserve);
  spawnContainer_->ReserveChildren(kPlacedReserve);
  for (ObstaclesList& family : obsList) {
    family.obsPooledList.reserve(kPoolReserve);
    if (family.obsParents) family.obsParents->ReserveChildren(kPlacedReserve);
  }
  // As many calls as the smallest whole number not below initialCounts; no distance checks.
  for (int made = 0; static_cast<float>(made) < initialCounts; ++made) Spawn();
}

void SpawnController::OnUpdate() {
  if (!player_) return;
  // Both strict: a gap of exactly updateIntervalDis, or landing exactly on the limit, waits.
  if (lastPos.z - player_->Position().z < updateIntervalDis && lastPos.z + spacing < maxSpawnDis)
    Spawn();
}

void SpawnController::Spawn() {
  if (isObstacle) SpawnObstacle();
  else SpawnItem();
}

float SpawnController::ItemLength(int index) const {
  return index >= 0 && index < static_cast<int>(itemLengths_.size()) ? itemLengths_[index] : 0.0f;
}

float SpawnController::LastPlacementZ() const {
  if (isObstacle || maxCount < 1 || spawnItem.empty()) return nextPos.z;
  // The same walk as OnUpdate and SpawnItem, without placing anything.
  float z = neverSpawned ? lastPos.z : initialOffset.z;
  int index = linearSpawnInd;
  bool first = !neverSpawned;
  const int items = static_cast<int>(spawnItem.size());
  for (int guard = 0; first || z + spacing < maxSpawnDis; ++guard) {
    if (guard > 1000000) return nextPos.z;  // a track that never reaches its limit
    for (int n = 0; n < maxCount; ++n) {
      if (first) first = false;
      else z += spacing + ItemLength(index) + randMax.z;
      index = (index + 1) % items;
    }
  }
  return z;
}

void SpawnController::PlannedSetZ(std::vector<float>& out) const {
  if (!isObstacle || obsContainer.empty() || !obsContainer[0]) return;
  float depth = 0;
  for (const SceneNode* slot : obsContainer[0]->Children()) depth = std::max(depth, slot->LocalPosition().z);
  // A set that does not advance the run would repeat for ever.
  if (!(spacing + depth > 0)) return;
  const GameManager* gm = GameManager::instance(*this);
  const bool skips = !excludeSkip && gm && gm->skipZ;
  const size_t zones = gm ? std::min(gm->skipStartZ.size(), gm->skipEndZ.size()) : 0;
  // The set-up places initialCounts sets whatever the distance; each later one only while its
  // base (the last set's end plus spacing) stays below maxSpawnDis.
  float base = initialOffset.z;
  for (int made = 0; made < 100000; ++made, base += depth + spacing) {
    if (static_cast<float>(made) >= initialCounts && !(base < maxSpawnDis)) break;
    bool skipped = false;
    for (size_t i = 0; skips && i < zones; ++i)
      if (gm->skipStartZ[i] - kObstacleSkipMargin < base && base < gm->skipEndZ[i] + kObstacleSkipMargin) skipped = true;
    if (!skipped) out.push_back(base);
  }
}

void SpawnController::SpawnItem() {
  countperSet = 0;
  if (maxCount < 1 || spawnItem.empty()) return;
  while (countperSet < maxCount) {
    SceneObject* obj = SetPool(spawnItem[linearSpawnInd], spawnContainer_, pooledList, false);
    if (obj) SetSpawnPos(*obj);
    linearSpawnInd = (linearSpawnInd + 1) % static_cast<int>(spawnItem.size());
    lastPos = nextPos;
    ++countperSet;
  }
}

void SpawnController::SetSpawnPos(SceneObject& spawnObj) {
  spawnObj.SetActive(false);
  Random& rng = RngOf(GetWorld());
  const float jx = rng.Range(-randMax.x, randMax.x);
  const float jy = rng.Range(-randMax.y, randMax.y);
  // The length and rotation are those of the template due at this index, whatever clone the
  // pool handed out.
  const SceneObject* due = spawnItem[linearSpawnInd];
  if (!neverSpawned) {
    neverSpawned = true;
    nextPos = initialOffset;
  } else {
    nextPos = lastPos + Vec3(0, 0, spacing + ItemLength(linearSpawnInd) + randMax.z);
  }
  // A skipped item still advances the run of positions.
  if (CheckSkippable(spawnObj)) return;
  spawnObj.Node().SetPosition(nextPos + Vec3(jx, jy, 0));
  if (due) spawnObj.Node().SetRotation(due->Node().Rotation());
  spawnObj.SetActive(true);
}

void SpawnController::SpawnObstacle() {
  if (obsList.empty() || obsContainer.empty() || !obsContainer[0]) return;
  if (!neverSpawned) {
    neverSpawned = true;
    lastPos = initialOffset - Vec3(0, 0, spacing);
  }
  nextPos = lastPos + Vec3(0, 0, spacing);
  SetObstacles(*obsContainer[0]);
  lastObsType = obsType;
  obsType = GetObsInd();
}

void SpawnController::SetObstacles(const SceneNode& obsCon) {
  float depth = 0;
  Random& rng = RngOf(GetWorld());
  ObstaclesList& family = obsList[static_cast<size_t>(obsType)];
  for (const SceneNode* slot : obsCon.Children()) {
    const int count = static_cast<int>(family.obsList.size());
    SceneObject* tmpl = count > 0 ? family.obsList[static_cast<size_t>(rng.Range(0, count))] : nullptr;
    SceneObject* obj = tmpl ? SetPool(tmpl, family.obsParents, family.obsPooledList, false) : nullptr;
    // The depth counts every slot, also those whose object a skip zone removes.
    if (slot->LocalPosition().z > depth) depth = slot->LocalPosition().z;
    if (!obj || CheckSkippable(*obj)) continue;
    // The rotation is left alone: a fresh clone has the template's, a reused one keeps its own.
    obj->Node().SetPosition(nextPos + slot->LocalPosition() + Vec3(0, tmpl->Node().Position().y, 0));
    obj->SetActive(true);
  }
  lastPos = nextPos + Vec3(0, 0, depth);
}

int SpawnController::GetObsInd() {
  const int families = static_cast<int>(obsList.size());
  const bool lastInList = lastObsType >= 0 && lastObsType < families;
  const int choices = lastInList ? families - 1 : families;
  // With a single family nothing is left after removing the last one: every set uses family 0.
  if (choices <= 0) return 0;
  // Element k of the list 0..families-1 without lastObsType.
  const int k = RngOf(GetWorld()).Range(0, choices);
  return lastInList && k >= lastObsType ? k + 1 : k;
}

SceneObject* SpawnController::SetPool(SceneObject* tmpl, SceneNode* spawnCon,
                                      std::vector<SceneNode*>& poolList, bool skipPool) {
  // First in, first out: the object idle longest goes first.
  while (!poolList.empty() && !skipPool) {
    SceneNode* node = poolList.front();
    poolList.erase(poolList.begin());
    if (!node->Object().IsDestroyed()) return &node->Object();
  }
  if (!tmpl) return nullptr;
  SceneObject* clone = Clone(GetWorld(), *tmpl, spawnCon);
  if (!clone) return nullptr;
  char time[32];
  std::snprintf(time, sizeof time, "%g", static_cast<double>(TimeOf(GetWorld()).time));
  clone->name = tmpl->name;  // appended in place: a spare copy has the room
  clone->name += time;
  clone->SetActive(false);
  if (auto* autoReturn = clone->GetComponent<AutoDestruct>()) autoReturn->poolList = &poolList;
  return clone;
}

bool SpawnController::CheckSkippable(SceneObject& spawnObj) {
  const GameManager* gm = GameManager::instance(*this);
  if (excludeSkip || !gm || !gm->skipZ || gm->skipStartZ.empty()) return false;
  const float margin = isObstacle ? kObstacleSkipMargin : 0.0f;
  const size_t zones = std::min(gm->skipStartZ.size(), gm->skipEndZ.size());
  // By the placement's base z, so all slots of one obstacle set go or stay together.
  for (size_t i = 0; i < zones; ++i) {
    if (gm->skipStartZ[i] - margin < nextPos.z && nextPos.z < gm->skipEndZ[i] + margin) {
      Destroy(GetWorld(), spawnObj);
      return true;
    }
  }
  return false;
}

void SpawnController::OnDrawGizmos(Gizmos& g) {
  // The stretch this spawner fills (from its start to maxSpawnDis), its next placement, and the
  // distance ahead of the runner it keeps filled.
  const Vec3 start = Node().Position() + initialOffset;
  const Vec3 end(start.x, start.y, maxSpawnDis);
  g.color = isObstacle ? Rgba{1, 0.45f, 0.2f, 1} : Rgba{0.3f, 0.9f, 0.4f, 1};
  g.DrawLine(start, end);
  g.DrawWireSphere(lastPos, 0.3f);
  char text[96];
  std::snprintf(text, sizeof text, "%s: to z %.0f", Object().name.c_str(), static_cast<double>(maxSpawnDis));
  g.DrawLabel(start + Vec3(0, 0.6f, 0), text);
  if (player_) {
    const Vec3 p = player_->Position();
    g.DrawLine(Vec3(start.x, start.y + 0.1f, p.z), Vec3(start.x, start.y + 0.1f, p.z + updateIntervalDis));
  }
}
