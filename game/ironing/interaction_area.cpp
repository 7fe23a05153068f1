#include "game/ironing/interaction_area.h"

#include "game/flow/game_manager.h"
#include "game/ironing/ironing_controller.h"
#include "game/player/player_movement.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics_world.h"
#include "platform/render/gizmos.h"
#include "platform/scene/scene_object.h"

namespace {
constexpr const char* kPlayerTag = "Player";
}

void InteractionArea::Reflect(Reflector& r) {
  r("playerEntryPt", playerEntryPt);
  r("playerExitPt", playerExitPt);
  r("playerChkSize", playerChkSize, FieldBounds{0, 1000});
  r("ironBox", ironBox);
  r("playerLayer", playerLayer);
}

void InteractionArea::CheckLevel(LevelCheck& check) const {
  if (!ironBox) check.Problem("ironBox", "the station's IroningController", "nothing");
}

void InteractionArea::OnStart() { found_.reserve(8); }

void InteractionArea::CheckPlayerEntry(bool chkEntry) {
  // The centre turns and scales with the node; the box itself stays axis-aligned.
  const Vec3 centre = Node().TransformPoint(chkEntry ? playerEntryPt : playerExitPt);
  PhysicsOf(GetWorld()).OverlapBox(centre, playerChkSize, playerLayer, found_);
  // Any collider of the runner fires, not only the first one found: another object in the box
  // must not let the runner pass unseen.
  for (const Collider* c : found_) {
    if (c->Object().tag != kPlayerTag) continue;
    zoomStarted = true;
    if (!chkEntry) zoomCompleted = true;
    return;
  }
}

void InteractionArea::OnUpdate() {
  PlayerMovement* runner = PlayerMovement::instance(*this);
  if (!zoomStarted) {
    CheckPlayerEntry(true);
    if (!zoomStarted) return;
    if (GameManager* gm = GameManager::instance(*this)) gm->SetInteractionCam(true);
    if (runner) StartTask(runner->MoveToPiping(ironBox, true));
  } else if (!zoomCompleted) {
    CheckPlayerEntry(false);
    if (!zoomCompleted) return;
    if (runner) StartTask(runner->MoveToPiping(ironBox, false));
    if (GameManager* gm = GameManager::instance(*this)) gm->SetInteractionCam(false);
  }
}

void InteractionArea::OnDrawGizmos(Gizmos& g) {
  // Edge lengths of the half-extents: half the size of the boxes that are tested.
  g.color = Rgba{1, 1, 1, 0.2f};
  g.DrawCube(Node().TransformPoint(playerEntryPt), playerChkSize);
  g.DrawCube(Node().TransformPoint(playerExitPt), playerChkSize);
}
