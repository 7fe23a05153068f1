#include "game/player/player_movement.h"

#include "game/flow/game_manager.h"
#include "game/player/troop_member.h"
#include "game/flow/run_report.h"
#include "game/sound/sound_board.h"
#include "game/feedback/particle_spawner.h"
#include "platform/physics/collider.h"
#include "platform/render/mesh_renderer.h"
#include "platform/scene/scene_object.h"

void PlayerMovement::AddModel(TroopMember* girlMove) {
  // No duplicate check: a closet joins once, when its hop ends.
  followPlayers.push_back(girlMove);
  // Members touch their neighbours all the way and take nothing from each other.
  if (auto* c = girlMove ? girlMove->Object().GetComponent<Collider>() : nullptr) c->group = kTroopColliders;
  SoundBoard::Play(GetWorld(), SoundEvent::Join);
  RunReport::Count(GetWorld(), ScoreEvent::ClosetFilled);
}

Vec3 PlayerMovement::TroopSlot(int index) const {
  // One line beside the track at x = -walkDisX whatever the runner's own x; slot 0 is
  // initialPlayerDis ahead of the runner, each later slot playerDis further back.
  const Vec3 p = Node().Position();
  return Vec3(-walkDisX, p.y, p.z - static_cast<float>(index) * playerDis + initialPlayerDis);
}

void PlayerMovement::FollowPlayer() {
  // A member's slot is its place in the joining order; members never change places.
  for (size_t i = 0; i < followPlayers.size(); ++i)
    if (TroopMember* member = followPlayers[i]) member->tarPos = TroopSlot(static_cast<int>(i));
}

void PlayerMovement::Die() {
  if (GameManager* gm = GameManager::instance(*this)) gm->GameCompleted(false, 3);
  SceneObject& self = Object();
  // No trigger volume may meet the runner any more.
  for (const auto& c : self.Components())
    if (auto* collider = ComponentCast<Collider>(c.get())) collider->SetEnabled(false);
  if (ParticleSpawner* fx = ParticleSpawner::instance(*this)) fx->SpawnFX(ParticleTypes::KillFX, Node().Position());
  // The body disappears; the troop stays and keeps its slots.
  ShowBody(false);
}

void PlayerMovement::ShowBody(bool show) {
  if (auto* renderer = Object().GetComponent<MeshRenderer>()) renderer->enabled = show;
  for (SceneObject* part : bodyParts)
    if (part && part->ActiveSelf() != show) part->SetActive(show);
}

void PlayerMovement::Damage() {}

void PlayerMovement::ShakeIt() {
  // Nothing defines a shake task, so nothing can be started again; a running one is stopped.
  if (shakeCo) StopTask(shakeCo);
}
