/*
 * Moves and spins a projectile each frame until it passes its range, then pools it for the runner
 * to relaunch from a new start point.
 */
#include "game/player/cloth_bullet.h"

#include "game/flow/game_manager.h"
#include "game/player/player_movement.h"
#include "platform/core/game_time.h"
#include "platform/render/mesh_renderer.h"
#include "platform/scene/scene_object.h"
#include "platform/scene/world_clock.h"

void ClothBullet::OnUpdate() {
  if (!clothData) return;
  SceneNode& node = Node();
  const float dt = TimeOf(GetWorld()).deltaTime;
  node.SetPosition(node.Position() + Vec3(0, 0, clothData->moveSpeed * dt));
  node.Rotate(Vec3(0, rotSpeed * dt, 0), true);
  // Tested after the move, so a flight may overshoot by up to one frame's travel: 0.2 units at
  // speed 10 and 0.02 s.
  if (glm::distance(startPos, node.Position()) > clothData->range) Deactivate(true);
}

void ClothBullet::SetStartPos(Vec3 start, int colInd) {
  const GameManager* gm = GameManager::instance(*this);
  // With an empty palette or an index outside it, the projectile keeps its previous colour but is
  // still placed.
  if (gm && colInd >= 0 && colInd < static_cast<int>(gm->clothCols.size())) {
    bulletCol = gm->clothCols[static_cast<size_t>(colInd)];
    if (auto* mr = Object().GetComponent<MeshRenderer>()) mr->GetMaterial().color = bulletCol;
  }
  // A reused projectile would otherwise measure its range from its last launch.
  startPos = start;
  Node().SetPosition(start);
}

void ClothBullet::Deactivate(bool /*switchOff*/) {
  // A projectile already idle (caught twice in one frame) must not enter the pool twice.
  if (!Object().ActiveSelf()) return;
  // Without a runner it is only switched off, not pooled.
  if (PlayerMovement* runner = PlayerMovement::instance(*this)) runner->inactiveBullets.push_back(this);
  Object().SetActive(false);
}
