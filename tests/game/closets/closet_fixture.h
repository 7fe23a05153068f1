#pragma once
// Closets on a bare track: a garment template (or several), a side platform spawner at x = -4,
// a straight pop curve, and projectiles made to order.
#include <functional>
#include <string>
#include <vector>

#include "game/closets/closet.h"
#include "game/outfits/dress.h"
#include "game/player/cloth_bullet.h"
#include "game/track/spawn_controller.h"
#include "platform/core/easing_curve.h"
#include "platform/physics/collider.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/sphere_collider.h"
#include "tests/game/track/game_fixture.h"

struct ClosetFixture : GameFixture {
  Material* dressMat = nullptr;
  SpawnController* side = nullptr;

  explicit ClosetFixture(int templates = 1, uint64_t seed = 7) : GameFixture(seed) {
    auto* curve = world.MakeAsset<EasingCurve>("curves/pop");
    *curve = EasingCurve::Linear(0, 1);
    gm->popCurve = curve;
    dressMat = world.MakeAsset<Material>("materials/dress");
    for (int i = 0; i < templates; ++i) gm->availDress.push_back(DressTemplate(i));
    SceneObject* sideTrack = world.CreateObject("SideTrack");
    side = world.AddComponent<SpawnController>(*sideTrack);
    side->initialCounts = 0;
    side->initialOffset = Vec3(-4, 0, 0);
    gm->sideTrackContainer = &sideTrack->Node();
    world.Activate(*sideTrack);
    runner->walkDisX = 2;
    runner->initialPlayerDis = 1;
    runner->playerDis = 1.5f;
  }

  // Template id: the garment's outfitID, so tests can tell templates apart.
  Dress* DressTemplate(int id) {
    SceneObject* t = BoxTemplate("Dress" + std::to_string(id), Vec3(0.3f, 0.5f, 0.05f));
    t->GetComponent<MeshRenderer>()->SetSharedMaterial(dressMat);
    auto* d = world.AddComponent<Dress>(*t);
    d->outfitData.outfitID = id;
    d->localDressPos = Vec3(0, -0.3f, 0);
    d->localEulerAng = Vec3(0, 90, 0);
    return d;
  }

  // A closet at z with its rail and hanger, set up by one frame; before stands for what more
  // the closet holds before it is activated.
  Closet* MakeCloset(float z, const std::function<void(SceneObject&)>& before = nullptr) {
    SceneObject* o = world.CreateObject("Closet");
    o->Node().SetPosition(Vec3(0, 0, z));
    auto* box = world.AddComponent<BoxCollider>(*o);
    box->isTrigger = true;
    box->size = Vec3(1.5f, 2, 1);
    auto* c = world.AddComponent<Closet>(*o);
    SceneObject* rail = world.CreateObject("Rail", &o->Node());
    rail->Node().SetLocalPosition(Vec3(-0.3f, 1.5f, 0));
    SceneObject* hanger = world.CreateObject("Hanger", &rail->Node());
    c->dressHanger = hanger;
    c->boundaryX = 2;
    c->moveSpeed = 1;
    c->sideTrackSpeed = 6;
    if (before) before(*o);
    world.Activate(*o);
    return c;
  }

  // A projectile in flight with a colour of its own.
  ClothBullet* Bullet(Rgba col) {
    SceneObject* o = world.CreateObject("Bullet");
    o->tag = "ClothBullet";
    world.AddComponent<SphereCollider>(*o)->isTrigger = true;
    auto* b = world.AddComponent<ClothBullet>(*o);
    b->bulletCol = col;
    world.Activate(*o);
    return b;
  }

  Collider& RunnerCollider() {
    if (auto* c = runner->Object().GetComponent<Collider>()) return *c;
    return *world.AddComponent<BoxCollider>(runner->Object());
  }

  static Collider& ColliderOf(Behaviour& b) { return *b.Object().GetComponent<Collider>(); }

  // Ticks until the closet is in the troop (the hop takes about a third of a second).
  bool TickUntilReleased(Closet& c, int limit = 60) {
    for (int i = 0; i < limit && !c.released; ++i) Tick();
    return c.released;
  }
};

inline Rgba Shade(int i) { return Rgba(0.1f * static_cast<float>(i), 0.5f, 1 - 0.1f * static_cast<float>(i), 1); }
