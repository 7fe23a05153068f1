/*
 * Keeps the end zone just beyond the track while the run is on, and ends the run when the runner
 * crosses a line before it. The crossing sets the game state to Completed and starts a task that
 * changes cameras and tells the RacksManager to begin. GameCompleted later closes that phase with
 * the last camera and confetti.
 */
#include "game/racks/end_area.h"

#include "game/flow/game_manager.h"
#include "game/player/player_movement.h"
#include "game/racks/racks_manager.h"
#include "platform/particles/particle_emitter.h"
#include "game/track/spawn_controller.h"
#include "platform/scene/scene_object.h"


void EndArea::Reflect(Reflector& r) {
  r("platformSpawner", platformSpawner);
  r("platformOffsetZ", platformOffsetZ);
  r("confettiFX", confettiFX);
  r("playerOffset", playerOffset);
  r("fillCam", fillCam);
  r("endCam", endCam);
}

void EndArea::CheckLevel(LevelCheck& check) const {
  if (!fillCam) check.Problem("fillCam", "the camera object of the rack phase", "nothing");
  if (!endCam) check.Problem("endCam", "the closing camera object", "nothing");
}

void EndArea::OnCreate() { ClaimInstance(); }

void EndArea::OnStart() {
  const PlayerMovement* runner = PlayerMovement::instance(*this);
  // Looked up once; without a runner the crossing test in OnUpdate never passes.
  player_ = runner ? &runner->Node() : nullptr;
}

// Same sum as the line in OnUpdate, but based on the spawner's LastPlacementZ instead of its
// current nextPos.
float EndArea::FinalEndPlayerPos() const {
  const float base = platformSpawner ? platformSpawner->LastPlacementZ() : SpawnerZ();
  return base + platformOffsetZ - playerOffset;
}

// With no spawner, a zone at z = 50 and an offset of 10 give 40; OnUpdate adds the 10 back.
float EndArea::SpawnerZ() const {
  if (platformSpawner) return platformSpawner->nextPos.z;
  // Without a spawner the end zone's own place is the base: it then stays where it stands.
  return Node().Position().z - platformOffsetZ;
}

void EndArea::OnUpdate() {
  const GameManager* gm = GameManager::instance(*this);
  if (gm && gm->gameState == GameState::Playing) {
    // Computed before the crossing test, so the starting 0 is never used while playing.
    endCheckPos_ = SpawnerZ() + platformOffsetZ;
    // With SpawnerZ 200, platformOffsetZ 10 and playerOffset 3, the zone stands at 210 and the
    // line is at 207.
    endPlayerPos_ = endCheckPos_ - playerOffset;
    SceneNode& node = Node();
    const Vec3 p = node.Position();
    node.SetPosition(Vec3(p.x, p.y, endCheckPos_));
  }
  // The test ignores the state; the runner moves only while playing.
  if (!player_ || endStarted_ || !(player_->Position().z > endPlayerPos_)) return;
  // The runner stays past the line, so without this flag each later update would start another
  // task.
  endStarted_ = true;
  // Leaving Playing also stops the block above, so the zone keeps its last place.
  if (GameManager* gm = GameManager::instance(*this)) gm->gameState = GameState::Completed;
  StartTask(FillFinalCloset());
}

// The cameras change one frame after the crossing, when the state is already Completed.
FrameTask EndArea::FillFinalCloset() {
  co_await NextFrame{};
  const GameManager* gm = GameManager::instance(*this);
  if (gm && gm->normalCam)
    gm->normalCam->SetActive(false);
  if (fillCam) fillCam->SetActive(true);
  if (RacksManager* racks = RacksManager::instance(*this)) racks->FillStarted();
}

void EndArea::GameCompleted() {
  if (fillCam) fillCam->SetActive(false);
  if (endCam) endCam->SetActive(true);
  if (confettiFX) confettiFX->Play();
}
