// A renderer's material is shared until written through the renderer.
#include <gtest/gtest.h>

#include "platform/render/material.h"
#include "platform/render/mesh_renderer.h"
#include "platform/scene/world.h"

namespace {

// Checks when a renderer gets a material of its own, without a GPU device. Each renderer from Make
// starts on the one shared material. Its first GetMaterial call switches it to an own instance,
// which SharedMaterial then returns too, and writes to that instance must not reach the shared
// material or other renderers.
struct Fixture {
  Engine engine;
  World world{engine};
  Material* shared = world.MakeAsset<Material>("materials/shared");
  MeshRenderer* Make(const char* name) {
    SceneObject* o = world.CreateObject(name);
    auto* r = world.AddComponent<MeshRenderer>(*o);
    r->SetSharedMaterial(shared);
    world.Activate(*o);
    return r;
  }
};

TEST(MaterialInstance, FirstWriteMakesAnOwnInstanceAndAskingAgainKeepsIt) {
  Fixture f;
  f.shared->color = {0.5f, 0.5f, 0.5f, 1};
  MeshRenderer* a = f.Make("A");
  MeshRenderer* b = f.Make("B");
  EXPECT_EQ(a->SharedMaterial(), f.shared);
  Material& mine = a->GetMaterial();
  mine.SetColor("_Color", {1, 0, 0, 1});
  EXPECT_NE(&mine, f.shared);
  EXPECT_EQ(a->SharedMaterial(), &mine) << "the instance is what is drawn";
  EXPECT_EQ(&a->GetMaterial(), &mine);
  EXPECT_EQ(a->GetMaterial().color, (Rgba{1, 0, 0, 1})) << "a colour set earlier survives";
  EXPECT_EQ(f.shared->color, (Rgba{0.5f, 0.5f, 0.5f, 1}));
  EXPECT_EQ(b->SharedMaterial(), f.shared);
}

TEST(MaterialInstance, ACloneWritesItsOwnInstanceNotItsSources) {
  Fixture f;
  MeshRenderer* source = f.Make("Gate");
  source->GetMaterial().SetFloat("_Flash", 0.25f);
  SceneObject* copy = f.world.Clone(source->Object());
  auto* clone = copy->GetComponent<MeshRenderer>();
  ASSERT_NE(clone, nullptr);
  // Read before the clone's first GetMaterial call, so the value is what cloning alone gave it.
  EXPECT_FLOAT_EQ(clone->SharedMaterial()->GetFloat("_Flash"), 0.25f) << "starts from what the source showed";
  clone->GetMaterial().SetFloat("_Flash", 1);
  EXPECT_NE(&clone->GetMaterial(), &source->GetMaterial());
  EXPECT_FLOAT_EQ(source->GetMaterial().GetFloat("_Flash"), 0.25f);
  // The second argument is the answer for a name that was not set, so -1 shows that no write
  // reached the shared material.
  EXPECT_FLOAT_EQ(f.shared->GetFloat("_Flash", -1), -1);
}

}  // namespace
