#pragma once
// A small level for the run: a game manager with a palette of three, a UI manager with its two
// hidden panels, the runner with its projectile template, and whatever objects a test adds.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "game/flow/game_manager.h"
#include "game/flow/ui_manager.h"
#include "game/game_types.h"
#include "game/player/cloth_bullet.h"
#include "game/player/player_movement.h"
#include "platform/level/level_loader.h"
#include "platform/scene/world.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/sphere_collider.h"

namespace run_fixture {

constexpr float kDt = 1.0f / 30.0f;

// runnerFields: extra fields of the PlayerMovement (a leading comma each); objects: extra
// scene objects under /Level (each with a leading comma).
inline std::string Level(const std::string& runnerFields = "", const std::string& objects = "") {
  return R"({
  "assets": {"curves": {"lin": {"keys": [[0, 0, 1, 1], [1, 1, 1, 1]]}}},
  "templates": [
    {"name": "Bullet", "tag": "ClothBullet", "layer": 2, "components": [
      {"type": "ClothBullet", "rotSpeed": 90},
      {"type": "SphereCollider", "isTrigger": true, "radius": 0.2},
      {"type": "MeshRenderer"}]},
    {"name": "Kill", "components": [{"type": "ParticleEmitter", "playOnAwake": false}]}
  ],
  "objects": [{"name": "Level", "children": [
    {"name": "GM", "components": [{"type": "GameManager", "popCurve": "asset:curves/lin",
      "normalCam": "/Level/NormalCam", "interactionCam": "/Level/InteractionCam",
      "clothCols": [[1, 0, 0], [0, 1, 0], [0, 0, 1]]}]},
    {"name": "NormalCam"},
    {"name": "InteractionCam", "active": false},
    {"name": "UI", "components": [{"type": "UIManager", "successGroup": "./Success", "failGroup": "./Fail"}],
     "children": [
      {"name": "Success", "active": false, "components": [{"type": "CanvasGroup", "alpha": 0}]},
      {"name": "Fail", "active": false, "components": [{"type": "CanvasGroup", "alpha": 0}]}]},
    {"name": "Bullets"},
    {"name": "Runner", "tag": "Player", "layer": 1, "components": [
      {"type": "PlayerMovement", "horSpeed": 5, "verSpeed": 10, "boundaryX": 2, "touchDeltaX": 10,
       "clothData": {"moveSpeed": 20, "curSpeed": 1, "minSpeed": 0.5, "maxSpeed": 10,
                     "range": 9, "minRange": 1, "maxRange": 30},
       "bulletContainer": "/Level/Bullets", "bulletObj": "template:Bullet", "shootingLayer": [8],
       "walkDisX": 2, "initialPlayerDis": 1, "playerDis": 1.5)" +
         runnerFields + R"(},
      {"type": "BoxCollider", "size": [1, 1, 1]},
      {"type": "MeshRenderer"}]})" +
         objects + R"(
  ]}]
})";
}

// A box on the shooting layer whose near side (along z) lies at nearZ, straight ahead.
inline std::string Target(const std::string& name, float nearZ, float x = 0) {
  return R"(, {"name": ")" + name + R"(", "layer": 8, "position": [)" + std::to_string(x) + ", 0, " +
         std::to_string(nearZ + 0.5f) + R"(], "components": [{"type": "BoxCollider", "size": [1, 1, 1]}]})";
}

struct RunFixture : ::testing::Test {
  Engine engine;
  std::unique_ptr<World> world;
  PlayerMovement* runner = nullptr;
  GameManager* gm = nullptr;
  InputState input;

  void Load(const std::string& text) {
    RegisterGameTypes();
    world.reset();
    engine.input = Input{};  // no key axis or finger left over from an earlier level
    world = std::make_unique<World>(engine);
    LevelLoader loader;
    ASSERT_TRUE(loader.LoadText(*world, text, "level.json", ".")) << testing::PrintToString(loader.Errors());
    runner = PlayerMovement::instance(*world);
    gm = GameManager::instance(*world);
    ASSERT_TRUE(runner && gm);
  }

  // One frame with the current input state, at dt seconds.
  void Tick(float dt = kDt) {
    engine.input.BeginFrame(input, dt);
    world->Tick(dt);
  }
  void Ticks(int n) {
    for (int i = 0; i < n; ++i) Tick();
  }

  // Every projectile clone (active or pooled).
  int BulletCount() const {
    int n = 0;
    for (const auto& o : world->Objects())
      if (!o->IsTemplate() && !o->IsDestroyed() && o->GetComponent<ClothBullet>()) ++n;
    return n;
  }
  int ActiveBullets() const {
    int n = 0;
    for (const auto& o : world->Objects())
      if (!o->IsTemplate() && o->ActiveInHierarchy() && o->GetComponent<ClothBullet>()) ++n;
    return n;
  }
};

}  // namespace run_fixture
