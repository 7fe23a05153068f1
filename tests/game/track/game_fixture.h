#pragma once
// A small world with the two level-wide behaviours most game pieces reach: the game manager
// and a runner that stands still unless a test moves it.
#include <string>

#include "game/flow/game_manager.h"
#include "game/player/player_movement.h"
#include "platform/render/mesh.h"
#include "platform/render/mesh_builder.h"
#include "platform/render/mesh_renderer.h"
#include "platform/scene/world.h"

constexpr float kDt = 1.0f / 30.0f;

struct GameFixture {
  Engine engine;
  World world{engine};
  GameManager* gm = nullptr;
  PlayerMovement* runner = nullptr;

  explicit GameFixture(uint64_t seed = 7) {
    engine.random.Seed(seed);
    world.BeginLoading();
    gm = world.AddComponent<GameManager>(*world.CreateObject("GameManager"));
    gm->clothCols = {Rgba(1, 0, 0, 1), Rgba(0, 1, 0, 1), Rgba(0, 0, 1, 1)};
    SceneObject* r = world.CreateObject("Runner");
    r->tag = "Player";
    runner = world.AddComponent<PlayerMovement>(*r);
    runner->horSpeed = 0;
    runner->verSpeed = 0;
    runner->clothData.curSpeed = 0;  // never fires
    runner->clothData.minSpeed = 0;
    world.FinishLoading();
  }

  // Places the runner; its own movement keeps it there (its speeds are 0).
  void PutRunner(Vec3 p) {
    runner->pos = p;
    runner->Node().SetPosition(p);
  }

  // A template (never active) with a box mesh of the given size on its root.
  SceneObject* BoxTemplate(const std::string& name, Vec3 size) {
    SceneObject* t = world.CreateObject(name);
    auto* mesh = world.MakeAsset<Mesh>("meshes/" + name);
    mesh_builder::Cube(*mesh, size);
    world.AddComponent<MeshRenderer>(*t)->mesh = mesh;
    world.MarkTemplate(*t);
    return t;
  }

  void Tick(int frames = 1) {
    for (int i = 0; i < frames; ++i) world.Tick(kDt);
  }
};
