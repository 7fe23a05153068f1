#include "game/gates/multiplier.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "game/flow/game_manager.h"
#include "game/motion/core_tweens.h"
#include "game/player/cloth_bullet.h"
#include "game/player/player_movement.h"
#include "game/flow/run_report.h"
#include "game/sound/sound_board.h"
#include "game/feedback/pop_labels.h"
#include "game/feedback/particle_spawner.h"
#include "platform/core/game_time.h"
#include "platform/core/random.h"
#include "platform/physics/collider.h"
#include "platform/render/mesh_renderer.h"
#include "platform/scene/scene_object.h"
#include "platform/scene/world_clock.h"
#include "platform/scene/world_objects.h"
#include "platform/ui/text.h"

namespace {
constexpr float kIncRate = 0.2f;
// A fire-range gate adds four times its rate to the range.
constexpr float kRangePerRate = 4;
// A drawn gate is a fire-range gate one time in five.
constexpr float kFireRangeOdds = 0.8f;
constexpr float kPatrolStartFactor = 0.2f;
constexpr float kPulseInc = 0.3f;
constexpr float kPulseSpeed = 4;
constexpr float kFlashSpeed = 4;
constexpr float kFlashMax = 0.4f;
// The value pops above the gate's header.
constexpr float kPopHeight = 2.2f;
}  // namespace

void Multiplier::Reflect(Reflector& r) {
  r("mulCols", mulCols);
  r("headerTxt", headerTxt);
  r("mulTxt", mulTxt);
  r("minRate", minRate, FieldBounds{-10, 10});
  r("maxRate", maxRate, FieldBounds{-10, 10});
  r("mulType", mulType);
  r("mulMesh", mulMesh);
  r("boundaryX", boundaryX, FieldBounds{0, 1000});
  r("moveSpeed", moveSpeed, FieldBounds{0, 100});
  r("twinned", twinned);
  r("isMoveZ", isMoveZ);
  r("maxZMove", maxZMove, FieldBounds{0, 1000});
  r("moveSpeedZ", moveSpeedZ, FieldBounds{0, 100});
  r("curRate", curRate, FieldBounds{-10, 10});
  r("isMoveable", isMoveable);
  r("dir", dir, FieldBounds{-1, 1});
  r("signWords", signWords);
  r("signArrow", signArrow);
}

void Multiplier::CheckLevel(LevelCheck& check) const {
  if (mulCols.size() < 2)
    check.Problem("mulCols", "two colours (negative, zero or more)", std::to_string(mulCols.size()));
  if (mulMesh.size() < 2 || !mulMesh[0] || !mulMesh[1])
    check.Problem("mulMesh", "two mesh renderers (header, body)", std::to_string(mulMesh.size()));
}

Multiplier::MulType Multiplier::DrawType(Random& rng) {
  return rng.Value() >= kFireRangeOdds ? MulType::FireRange : MulType::FireRate;
}

void Multiplier::OnStart() {
  pos = Node().Position();
  const GameManager* gm = GameManager::instance(*this);
  // Each renderer gets its own instance of the shared material, so colouring one gate never
  // colours another.
  if (gm && mulMesh.size() >= 2) {
    if (mulMesh[0]) {
      mulMesh[0]->SetSharedMaterial(gm->mulHeaderMat);
      if (gm->mulHeaderMat) mulMesh[0]->GetMaterial();
    }
    if (mulMesh[1]) {
      mulMesh[1]->SetSharedMaterial(gm->mulMat);
      if (gm->mulMat) mulMesh[1]->GetMaterial();
    }
  }
  Random& rng = RngOf(GetWorld());
  if (twinned) {
    if (isMoveable) PatrolDraw();
  } else {
    const float v = rng.Value();
    isMoveable = v < 0.5f;
    if (isMoveable) {
      isMoveZ = rng.Value() < 0.5f;
      PatrolDraw();
    } else {
      Split();
    }
    mulType = DrawType(rng);
    curRate = rng.Range(minRate, maxRate);
  }
  Node().SetPosition(pos);
  if (mulTxt) orgMulScale_ = mulTxt->Node().LocalScale();
  incRate = kIncRate;
  lastRate = curRate;
  SetMulData();
}

void Multiplier::PatrolDraw() {
  dir = RngOf(GetWorld()).Range(-2.0f, 2.5f) >= 0 ? 1 : -1;
  pos.x *= kPatrolStartFactor;
}

void Multiplier::Split() {
  pos.x = boundaryX;
  twinned = true;
  // The twin is cloned with this gate's fields as they are now: twinned, not patrolling.
  SceneObject* twin = Clone(GetWorld(), Object(), Vec3(-pos.x, pos.y, pos.z), Node().Rotation(),
                                       Node().Parent());
  auto* other = twin ? twin->GetComponent<Multiplier>() : nullptr;
  if (!other) return;
  Random& rng = RngOf(GetWorld());
  other->mulType = DrawType(rng);
  other->curRate = rng.Range(minRate, maxRate);
}

void Multiplier::IncreasePower() {
  curRate += incRate;
  SetMulData();
}

void Multiplier::SetMulData() {
  // Nearest tenth, halfway to the even one (the default rounding mode).
  curRate = std::nearbyint(curRate * 10.0f) / 10.0f;
  const bool negative = curRate < 0;
  // The sign in the player's words where the level gives them (a pair per type: more, less),
  // else the type's name; the arrow points the way the rate goes.
  const size_t word = static_cast<size_t>(mulType) * 2 + (negative ? 1 : 0);
  if (headerTxt) headerTxt->text = word < signWords.size() ? signWords[word] : EnumNames(mulType)[static_cast<int>(mulType)];
  if (signArrow) signArrow->SetLocalEulerAngles(Vec3(0, 0, negative ? 180.0f : 0.0f));
  const size_t colIndex = negative ? 0 : 1;
  if (colIndex < mulCols.size())
    for (MeshRenderer* mr : mulMesh)
      if (mr) mr->GetMaterial().color = mulCols[colIndex];
  if (mulTxt) {
    const int n = static_cast<int>(std::nearbyint(static_cast<double>(curRate) * 10.0));
    // A negative number brings its own minus sign.
    mulTxt->text = (negative ? std::string() : std::string("+")) + std::to_string(n);
  }
  shownRate_ = curRate;
  shown_ = true;
}

void Multiplier::OnUpdate() {
  // lastRate keeps the rate before its first rounding, so this test stays true for a gate
  // drawn off the tenths; the labels are redrawn only when the rate really changed.
  if (lastRate != curRate && !(shown_ && shownRate_ == curRate)) SetMulData();
  if (!isMoveable) return;
  const float dt = TimeOf(GetWorld()).deltaTime;
  if (isMoveZ && shooted && pos.z - startMoveZ < maxZMove) pos.z += moveSpeedZ * dt;
  pos.x += moveSpeed * static_cast<float>(dir) * dt;
  if (pos.x > boundaryX) dir = -1;
  else if (pos.x < -boundaryX) dir = 1;
  Node().SetPosition(Vec3(pos.x, Node().Position().y, pos.z));
}

void Multiplier::OnTriggerEnter(Collider& other) {
  // Pairs reported later in the same physics step as the runner's pass: the gate is served.
  if (const auto* own = Object().GetComponent<Collider>(); own && !own->IsEnabled()) return;
  SceneObject& o = other.Object();
  if (o.tag == "ClothBullet") {
    StartTask(ExtensionMethod::BlewUpScale(mulTxt ? &mulTxt->Node() : nullptr, orgMulScale_,
                                           kPulseInc, kPulseSpeed));
    if (auto* bullet = o.GetComponent<ClothBullet>()) bullet->Deactivate(false);
    // No upper limit while the gate is being shot; the cap applies to what the runner gets.
    IncreasePower();
    if (!shooted) startMoveZ = Node().Position().z;
    shooted = true;
  } else if (o.tag == "Player") {
    PassRunner();
  }
}

void Multiplier::PassRunner() {
  SoundBoard::Play(GetWorld(), SoundEvent::Gate);
  RunReport::Count(GetWorld(), ScoreEvent::GatePassed);
  // The gate's value pops up where the runner passes it, over a burst of sparks.
  if (mulTxt) PopLabels::Show(GetWorld(), mulTxt->text, Node().Position() + Vec3(0, kPopHeight, 0));
  if (ParticleSpawner* fx = ParticleSpawner::instance(*this)) fx->SpawnFX(ParticleTypes::GateFX, Node().Position());
  StartTask(ExtensionMethod::BlinKFlash(&Node(), kFlashSpeed, kFlashMax));
  StartTask(ExtensionMethod::BlewUpScale(&Node(), Node().LocalScale(), kPulseInc, kPulseSpeed));
  // Served once: with the collider off neither the runner nor a projectile meets it again.
  if (auto* c = Object().GetComponent<Collider>()) c->SetEnabled(false);
  const float r = std::min(curRate, maxRate);
  if (PlayerMovement* pm = PlayerMovement::instance(*this)) {
    if (mulType == MulType::FireRate) pm->SetSpeed(r);
    else if (mulType == MulType::FireRange) pm->SetRange(kRangePerRate * r);
  }
  StartTask(ExtensionMethod::BlewUpScale(mulTxt ? &mulTxt->Node() : nullptr, orgMulScale_,
                                         kPulseInc, kPulseSpeed));
}
