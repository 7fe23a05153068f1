#include "game/closets/closet.h"

#include "game/outfits/dress.h"
#include "game/feedback/pop_labels.h"
#include "game/flow/game_manager.h"
#include "game/player/cloth_bullet.h"
#include "game/sound/sound_board.h"
#include "game/feedback/particle_spawner.h"
#include "platform/core/game_time.h"
#include "platform/core/random.h"
#include "platform/physics/collider.h"
#include "platform/scene/scene_object.h"
#include "platform/scene/world_clock.h"
#include "platform/scene/world_objects.h"

namespace {
constexpr float kHangerSpacing = 0.1f;
// A full closet's "+1" (one more in the troop) pops above its top.
constexpr float kPopHeight = 2.6f;
}

void Closet::Reflect(Reflector& r) {
  r("boundaryX", boundaryX, FieldBounds{0, 1000});
  r("moveSpeed", moveSpeed, FieldBounds{0, 100});
  r("sideTrackSpeed", sideTrackSpeed, FieldBounds{0, 100});
  r("dressHanger", dressHanger);
  r("isMoveable", isMoveable);
  r("isMoveZ", isMoveZ);
  r("maxZMove", maxZMove, FieldBounds{0, 1000});
  r("moveSpeedZ", moveSpeedZ, FieldBounds{0, 100});
  r("dir", dir, FieldBounds{-1, 1});
}

void Closet::CheckLevel(LevelCheck& check) const {
  if (!dressHanger) check.Problem("dressHanger", "the hanger object", "nothing");
  else if (dressHanger->Node().Parent() == nullptr)
    check.Problem("dressHanger", "a hanger with a parent node to line its copies up under",
                  dressHanger->Path());
}

void Closet::OnEnable() {
  // A closet back from the pool is on the track again, not in the troop.
  if (auto* c = Object().GetComponent<Collider>()) c->group = 0;
}

void Closet::OnStart() {
  // The draws happen in this order; levels replay by seed.
  Random& rng = RngOf(GetWorld());
  Vec3 p = Node().Position();
  p.x = rng.Range(-boundaryX, boundaryX);
  Node().SetPosition(p);
  pos = p;
  isMoveable = rng.Value() < 0.5f;
  dress.clear();
  dress.reserve(kHangerCount);
  GameManager* gm = GameManager::instance(*this);
  availDress_ = gm ? gm->GetAvailDress() : nullptr;
  dir = 1;
  if (isMoveable) dir = rng.Value() < 0.5f ? 1 : -1;
  if (!dressHanger || !availDress_) return;
  AddDress(dressHanger->Node());
  if (auto* first = dressHanger->GetComponentInChildren<Dress>(true)) dress.push_back(first);
  SceneNode* rail = dressHanger->Node().Parent();
  const Vec3 hangerPos = dressHanger->Node().LocalPosition();
  for (int i = 1; i < kHangerCount; ++i) {
    SceneObject* copy = Clone(GetWorld(), *dressHanger, rail);
    if (!copy) continue;
    copy->Node().SetLocalPosition(hangerPos + Vec3(kHangerSpacing * static_cast<float>(i), 0, 0));
    if (auto* d = copy->GetComponentInChildren<Dress>(true)) dress.push_back(d);
  }
}

void Closet::AddDress(SceneNode& transform) {
  SceneObject* clone = Clone(GetWorld(), availDress_->Object(), &transform);
  auto* d = clone ? clone->GetComponent<Dress>() : nullptr;
  if (!d) return;
  clone->Node().SetLocalPosition(d->localDressPos);
  clone->Node().SetLocalEulerAngles(d->localEulerAng);
}

void Closet::OnUpdate() {
  const float dt = TimeOf(GetWorld()).deltaTime;
  if (released) {
    pos.x = tarPos.x;
    pos.z += sideTrackSpeed * dt;
    pos.y = Node().Position().y;
    Node().SetPosition(pos);
    return;
  }
  if (!isMoveable) return;
  // The test comes before the step, so the move may overshoot maxZMove by one step.
  if (isMoveZ && shooted && pos.z - startMoveZ < maxZMove) pos.z += moveSpeedZ * dt;
  pos.x += moveSpeed * static_cast<float>(dir) * dt;
  // Not clamped: the closet may stand a step beyond the boundary for one frame.
  if (pos.x > boundaryX) dir = -1;
  else if (pos.x < -boundaryX) dir = 1;
  // The height is the node's own: during the hop it rises and falls while patrolling on.
  Node().SetPosition(Vec3(pos.x, Node().Position().y, pos.z));
}

void Closet::OnTriggerEnter(Collider& other) {
  if (released) return;
  // Pairs reported later in the same physics step as the fill or touch that switched the
  // collider off: the closet is already on its way and takes nothing more.
  if (const auto* own = Object().GetComponent<Collider>(); own && !own->IsEnabled()) return;
  SceneObject& o = other.Object();
  if (o.tag == "ClothBullet") {
    auto* bullet = o.GetComponent<ClothBullet>();
    if (!bullet) return;
    bullet->Deactivate(false);
    SoundBoard::Play(GetWorld(), SoundEvent::Hit);
    Fill(*bullet);
    if (!shooted) startMoveZ = Node().Position().z;
    shooted = true;
  } else if (o.tag == "Player") {
    GoToSidePlat();
  }
}

void Closet::Fill(ClothBullet& clothBullet) {
  // Never an eighth garment, whatever reaches the closet after the seventh.
  if (!IsDressAvailable()) return;
  if (Dress* d = dress[static_cast<size_t>(curDressInd)]) d->Fill(clothBullet.bulletCol);
  ++curDressInd;
  if (IsDressAvailable()) return;
  SoundBoard::Play(GetWorld(), SoundEvent::Fill);
  if (ParticleSpawner* fx = ParticleSpawner::instance(*this)) fx->SpawnFX(ParticleTypes::SpawnFX, Node().Position());
  PopLabels::Show(GetWorld(), "+1", Node().Position() + Vec3(0, kPopHeight, 0));
  GoToSidePlat();
}

void Closet::GoToSidePlat() {
  // Only the filled garments go along; the others stay hidden on their hangers.
  std::erase_if(dress, [](const Dress* d) { return !d || !d->filled; });
  SetColliderEnabled(false);
  StartTask(MoveSideWays());
}

void Closet::SetColliderEnabled(bool switchOn) {
  if (auto* c = Object().GetComponent<Collider>()) c->SetEnabled(switchOn);
}
