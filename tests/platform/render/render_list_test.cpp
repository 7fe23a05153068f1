// The render system's list holds exactly the active mesh renderers, each once, however pooled
// objects switch on and off, are cloned or destroyed.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <vector>

#include "platform/render/mesh_renderer.h"
#include "platform/render/render_system.h"
#include "platform/scene/world.h"

namespace {

struct Fixture {
  Engine engine;
  World world{engine};
  std::vector<SceneObject*> objects;

  SceneObject* Make() {
    SceneObject* o = world.CreateObject("Piece");
    world.AddComponent<MeshRenderer>(*o);
    world.Activate(*o);
    objects.push_back(o);
    return o;
  }

  // The list against the renderers of the live, active objects: same members, no repeats.
  void ExpectListed(const char* step) {
    std::vector<const MeshRenderer*> expected;
    for (SceneObject* o : objects)
      if (!o->IsDestroyed() && o->ActiveInHierarchy()) expected.push_back(o->GetComponent<MeshRenderer>());
    const auto* rs = world.GetSystem<RenderSystem>();
    ASSERT_NE(rs, nullptr);
    std::vector<const MeshRenderer*> listed(rs->MeshRenderers().begin(), rs->MeshRenderers().end());
    std::sort(expected.begin(), expected.end());
    std::sort(listed.begin(), listed.end());
    EXPECT_EQ(listed, expected) << step;
  }
};

TEST(RenderList, FollowsSwitchingOnAndOffCloningAndDestroying) {
  Fixture f;
  for (int i = 0; i < 6; ++i) f.Make();
  f.ExpectListed("made");
  // The first, a middle one and the last out; the last one filling a gap must keep its place.
  f.objects[0]->SetActive(false);
  f.objects[3]->SetActive(false);
  f.objects[5]->SetActive(false);
  f.ExpectListed("three off");
  f.objects[3]->SetActive(false);  // twice: nothing more happens
  f.ExpectListed("off twice");
  f.objects[3]->SetActive(true);
  f.objects[0]->SetActive(true);
  f.ExpectListed("back on");
  // A clone of an active renderer is listed on its own, not in its source's place.
  SceneObject* copy = f.world.Clone(*f.objects[1]);
  ASSERT_NE(copy, nullptr);
  f.objects.push_back(copy);
  f.ExpectListed("cloned");
  f.objects[1]->SetActive(false);
  f.ExpectListed("source off");
  f.world.Destroy(*f.objects[2]);
  f.world.Destroy(*copy);
  f.world.Tick(1.0f / 30);
  f.ExpectListed("destroyed");
}

TEST(RenderList, StaysRightOverManySwitches) {
  Fixture f;
  for (int i = 0; i < 40; ++i) f.Make();
  std::mt19937 rng(7);
  for (int step = 0; step < 2000; ++step) {
    SceneObject* o = f.objects[rng() % f.objects.size()];
    o->SetActive(!o->ActiveSelf());
  }
  f.ExpectListed("after 2000 switches");
}

}  // namespace
