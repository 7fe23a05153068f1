#pragma once
#include <gtest/gtest.h>

#include <string>

#include "game/flow/flow_types.h"
#include "game/flow/game_manager.h"
#include "game/ironing/interaction_area.h"
#include "game/ironing/ironing_cam.h"
#include "game/ironing/ironing_controller.h"
#include "game/ironing/ironing_dress.h"
#include "game/ironing/ironing_types.h"
#include "game/player/player_movement.h"
#include "game/player/player_types.h"
#include "platform/level/level_loader.h"
#include "platform/level/platform_types.h"
#include "platform/particles/particle_emitter.h"
#include "platform/physics/physics_world.h"
#include "platform/render/camera.h"
#include "platform/render/material.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/render_target.h"
#include "platform/render/texture.h"
#include "platform/scene/type_info.h"
#include "platform/scene/world.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/mesh_collider.h"

// A small ironing station. The iron starts at z 0 on the track; garment A lies under its path
// from z 2 to 4, garment B from z 5 to 7 (a gap of 1 between them), garment C off to the side.
// The iron is 2 long, so its probes sit 0.9 ahead of and behind its centre. The paint plane is
// far off to the side: a paint camera looks along +z at it, its view covering -1..1 exactly.
// The runner waits at z -6, in front of the approach's entry box (z -4), the exit box at z 9.
inline const char* kStationLevel = R"({
  "assets": {
    "textures": {"black": {"width": 4, "height": 4, "pattern": "solid", "color": [0, 0, 0, 1]},
                 "white": {"width": 4, "height": 4, "pattern": "solid", "color": [1, 1, 1, 1]}},
    "renderTargets": {"paint": {"width": 32, "height": 32}},
    "meshes": {"iron": {"primitive": "cube", "size": [1, 0.3, 2]},
               "cloth": {"primitive": "plane", "size": [2, 2]},
               "quad": {"primitive": "quad", "size": [2, 2]},
               "box": {"primitive": "cube", "size": [0.5, 1, 0.5]}},
    "sprites": {"brush": {"texture": "asset:textures/white"}},
    "materials": {"cloth": {"shader": "unlit", "color": [0.5, 0.5, 0.5, 1]},
                  "paint": {"shader": "unlit"}},
    "curves": {"pop": {"keys": [[0, 0, 1, 1], [1, 1, 1, 1]]}}
  },
  "templates": [{"name": "Bullet", "components": [{"type": "ClothBullet"}]}],
  "objects": [
    {"name": "GM", "components": [{"type": "GameManager", "clothCols": [[1, 1, 1, 1]],
      "blackTex": "asset:textures/black", "popCurve": "asset:curves/pop",
      "normalCam": "/NormalCam", "interactionCam": "/InteractionCam"}]},
    {"name": "NormalCam"},
    {"name": "InteractionCam", "active": false,
     "components": [{"type": "IroningCam", "ironing": "/Station/Iron"}]},
    {"name": "Runner", "tag": "Player", "layer": 3, "position": [0, 0.5, -6],
     "components": [{"type": "PlayerMovement", "bulletObj": "template:Bullet", "verSpeed": 6,
                     "horSpeed": 2, "boundaryX": 2},
                    {"type": "BoxCollider", "size": [0.5, 1, 0.5]}],
     "children": [{"name": "Body"}]},
    {"name": "Station", "components": [{"type": "InteractionArea", "playerEntryPt": [0, 0.5, -4],
      "playerExitPt": [0, 0.5, 9], "playerChkSize": [2, 1, 0.5], "ironBox": "/Station/Iron",
      "playerLayer": [3, 4]}],
     "children": [
      {"name": "Iron", "position": [0, 0.5, 0],
       "components": [{"type": "MeshRenderer", "mesh": "asset:meshes/iron"},
                      {"type": "IroningController", "ironingDressLayer": [6],
                       "brush": "/Paint/Brush", "paintBG": "/Paint/BG", "paintCam": "/Paint/Cam",
                       "horSpeed": 2, "verSpeed": 3, "boundaryX": 1.5, "heatFX": "./Heat",
                       "ironRot": 10, "rotSpeed": 90}],
       "children": [{"name": "Heat", "components": [{"type": "ParticleEmitter", "playOnAwake": false}]}]},
      {"name": "A", "layer": 6, "position": [0, 0, 3], "components": [
        {"type": "MeshRenderer", "mesh": "asset:meshes/cloth", "material": "asset:materials/cloth"},
        {"type": "MeshCollider", "mesh": "asset:meshes/cloth"}, {"type": "IroningDress"}]},
      {"name": "B", "layer": 6, "position": [0, 0, 6], "components": [
        {"type": "MeshRenderer", "mesh": "asset:meshes/cloth", "material": "asset:materials/cloth"},
        {"type": "MeshCollider", "mesh": "asset:meshes/cloth"}, {"type": "IroningDress"}]},
      {"name": "C", "layer": 6, "position": [10, 0, 3], "components": [
        {"type": "MeshRenderer", "mesh": "asset:meshes/cloth", "material": "asset:materials/cloth"},
        {"type": "MeshCollider", "mesh": "asset:meshes/cloth"}, {"type": "IroningDress"}]}
     ]},
    {"name": "Paint", "position": [100, 0, 0], "children": [
      {"name": "Cam", "position": [0, 0, -5], "components": [{"type": "Camera", "orthographic": true,
        "orthographicSize": 1, "background": [0, 0, 0, 1], "targetTexture": "asset:renderTargets/paint"}]},
      {"name": "BG", "active": false, "position": [0, 0, 0.5],
       "components": [{"type": "MeshRenderer", "mesh": "asset:meshes/quad", "material": "asset:materials/paint"}]},
      {"name": "Brush", "active": false,
       "components": [{"type": "SpriteRenderer", "sprite": "asset:sprites/brush", "size": [0.2, 0.2]}]}
    ]}
  ]
})";

struct StationFixture : ::testing::Test {
  static constexpr float kDt = 1.0f / 30.0f;

  Engine engine;
  World world{engine};
  InputState input;
  IroningController* iron = nullptr;
  PlayerMovement* runner = nullptr;
  InteractionArea* area = nullptr;
  IroningDress *a = nullptr, *b = nullptr, *c = nullptr;
  SceneNode* brush = nullptr;
  RenderTarget* paint = nullptr;
  Texture* black = nullptr;

  void SetUp() override {
    TypeRegistry& r = TypeRegistry::Get();
    RegisterPlatformTypes(r);
    RegisterFlowTypes(r);
    RegisterPlayerTypes(r);
    RegisterIroningTypes(r);
    LevelLoader loader;
    const bool ok = loader.LoadText(world, kStationLevel, "station.json", ".");
    std::string errors;
    for (const auto& e : loader.Errors()) errors += e + "\n";
    ASSERT_TRUE(ok) << errors;
    iron = Find<IroningController>("/Station/Iron");
    runner = Find<PlayerMovement>("/Runner");
    area = Find<InteractionArea>("/Station");
    a = Find<IroningDress>("/Station/A");
    b = Find<IroningDress>("/Station/B");
    c = Find<IroningDress>("/Station/C");
    brush = &world.Find("/Paint/Brush")->Node();
    paint = static_cast<RenderTarget*>(world.FindAsset("renderTargets/paint"));
    black = static_cast<Texture*>(world.FindAsset("textures/black"));
  }

  template <class T>
  T* Find(const char* path) {
    SceneObject* o = world.Find(path);
    return o ? o->GetComponent<T>() : nullptr;
  }

  void Tick(int frames = 1) {
    for (int i = 0; i < frames; ++i) {
      engine.input.BeginFrame(input, kDt);
      world.Tick(kDt);
    }
  }

  // The iron under the player's control from its current place, as after the runner's slide.
  void StartIron() {
    runner->ironControlled = true;
    iron->MoveStarted();
  }

  // Puts the iron (and its motion law's accumulator) at local z.
  void PlaceIron(float z) {
    Vec3 p = iron->Node().LocalPosition();
    p.z = z;
    iron->pos = p;
    iron->Node().SetLocalPosition(p);
  }

  // The probes' ray casts see garment A once the colliders took their poses.
  bool PhysicsAnswers() {
    Tick();  // colliders take their poses in the physics phase
    return PhysicsOf(world).Raycast(Vec3(0, 1, 3), Vec3(0, -1, 0), 2, PhysicsLayers{1u << 6});
  }
};

#define REQUIRE_PHYSICS() ASSERT_TRUE(PhysicsAnswers()) << "a ray cast down onto garment A missed"
