#include "game/player/player_movement.h"

#include <cmath>
#include <string>

#include "game/flow/game_manager.h"
#include "game/player/cloth_bullet.h"
#include "game/sound/sound_board.h"
#include "platform/core/game_time.h"
#include "platform/core/math.h"
#include "platform/particles/particle_emitter.h"
#include "platform/physics/physics_world.h"
#include "platform/scene/engine.h"
#include "platform/scene/scene_object.h"
#include "platform/scene/world_clock.h"
#include "platform/scene/world_objects.h"


namespace {
// Shots are made only at targets straight ahead: a thin sphere swept a little past the range.
constexpr float kShootRadius = 0.2f;
constexpr float kShootReachExtra = 1.0f;
// The touch steering value changes by at most this much per second.
constexpr float kTouchRampPerSecond = 4.0f;
}  // namespace

void PlayerMovement::Reflect(Reflector& r) {
  r("horSpeed", horSpeed, FieldBounds{0, 100});
  r("verSpeed", verSpeed, FieldBounds{0, 100});
  r("clothData", clothData);
  r("walkDisX", walkDisX, FieldBounds{0, 100});
  r("starFX", starFX);
  r("boundaryX", boundaryX, FieldBounds{0, 1000});
  r("touchDeltaX", touchDeltaX, FieldBounds{0.01, 10000});
  r("bulletContainer", bulletContainer);
  r("bulletObj", bulletObj);
  r("shootingLayer", shootingLayer);
  r("initialPlayerDis", initialPlayerDis, FieldBounds{0, 100});
  r("playerDis", playerDis, FieldBounds{0, 100});
  r("fakeDeath", fakeDeath);
  r("gunBodyTrans", gunBodyTrans);
  r("bodyParts", bodyParts);
}

void PlayerMovement::CheckLevel(LevelCheck& check) const {
  if (!bulletObj) check.Problem("bulletObj", "a projectile template", "nothing");
  else if (!bulletObj->GetComponent<ClothBullet>())
    check.Problem("bulletObj", "a template that carries a ClothBullet", bulletObj->Path());
  // Hiding the runner itself (or something above it) would stop the runner.
  for (size_t i = 0; i < bodyParts.size(); ++i) {
    const std::string field = "bodyParts/" + std::to_string(i);
    if (!bodyParts[i]) check.Problem(field.c_str(), "an object below the runner", "nothing");
    else if (bodyParts[i] == &Object() || !bodyParts[i]->Node().IsChildOf(Node()))
      check.Problem(field.c_str(), "an object below the runner", bodyParts[i]->Path());
  }
}

void PlayerMovement::OnCreate() {
  ClaimInstance();
  speedMul = 1;
}

void PlayerMovement::OnStart() {
  pos = Node().Position();
  followPlayers.clear();
  inactiveBullets.clear();
  // The pool never holds more than the projectiles in flight at once; a few slots up front
  // keep steady play free of allocation.
  inactiveBullets.reserve(16);
  followPlayers.reserve(64);  // a long level's troop
  if (bulletContainer) bulletContainer->ReserveChildren(32);  // the projectiles ever in flight at once
  SetSpeed(1);
  SetRange(1);
}

void PlayerMovement::OnUpdate() {
  const GameManager* gm = GameManager::instance(*this);
  if (gm && gm->gameState == GameState::Playing && !ironControlled) {
    if (!hit) Move();
    const float sinceShot = TimeOf(GetWorld()).timeSinceLevelLoad - lastShoot;
    // With curSpeed 0 the interval is infinite: the comparison is false and nothing fires.
    if (sinceShot > 1.0f / clothData.curSpeed) AutoShoot();
  }
  FollowPlayer();
}

void PlayerMovement::Move() {
  const float dt = TimeOf(GetWorld()).deltaTime;
  // Keys and touch add up unclamped, so together they reach twice horSpeed.
  const float h = EngineOf(GetWorld()).input.GetAxis("Horizontal") + GetTouchAxis();
  pos.x += h * horSpeed * dt;
  pos.z += verSpeed * speedMul * dt;
  pos.x = math::Clamp(pos.x, -boundaryX, boundaryX);
  Node().SetPosition(pos);
}

float PlayerMovement::GetTouchAxis() {
  const Input& input = EngineOf(GetWorld()).input;
  const float step = TimeOf(GetWorld()).deltaTime * kTouchRampPerSecond;
  if (input.TouchCount() == 0) {
    touchAcc = math::MoveTowards(touchAcc, 0.0f, step);
    return touchAcc;
  }
  const float target = input.GetTouch(0).deltaPosition.x / touchDeltaX;
  touchAcc = math::Clamp(math::MoveTowards(touchAcc, target, step), -1.0f, 1.0f);
  return touchAcc;
}

void PlayerMovement::SetSpeed(float speedInc) {
  clothData.curSpeed = math::Clamp(clothData.curSpeed + speedInc, clothData.minSpeed, clothData.maxSpeed);
}

void PlayerMovement::SetRange(float rangeInc) {
  clothData.range = math::Clamp(clothData.range + rangeInc, clothData.minRange, clothData.maxRange);
}

void PlayerMovement::AutoShoot() {
  const float reach = clothData.range + kShootReachExtra;
  if (PhysicsOf(GetWorld()).SphereCast(Node().Position(), kShootRadius, Vec3(0, 0, 1), reach,
                                       shootingLayer))
    ReleaseBullet();
}

ClothBullet* PlayerMovement::TakeBullet() {
  // The pool is first in, first out: the projectile idle longest goes first.
  while (!inactiveBullets.empty()) {
    ClothBullet* bullet = inactiveBullets.front();
    inactiveBullets.erase(inactiveBullets.begin());
    if (bullet->Object().IsDestroyed()) continue;
    bullet->Object().SetActive(true);
    return bullet;
  }
  if (!bulletObj) return nullptr;
  const Quat rotation = bulletObj->Node().Rotation();
  SceneObject* clone = Clone(GetWorld(), *bulletObj, Node().Position(), rotation, bulletContainer);
  auto* bullet = clone ? clone->GetComponent<ClothBullet>() : nullptr;
  if (bullet) bullet->clothData = &clothData;
  return bullet;
}

void PlayerMovement::ReleaseBullet() {
  lastShoot = TimeOf(GetWorld()).timeSinceLevelLoad;
  ClothBullet* bullet = TakeBullet();
  if (!bullet) return;
  // The index moves before it is used: the first projectile of a level takes colour 1.
  const GameManager* gm = GameManager::instance(*this);
  const int count = gm ? static_cast<int>(gm->clothCols.size()) : 0;
  if (count > 0) bullColInd = (bullColInd + 1) % count;
  bullet->SetStartPos(Node().Position(), bullColInd);
  SoundBoard::Play(GetWorld(), SoundEvent::Shot);
}
