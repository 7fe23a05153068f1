#include "game/motion/material_fades.h"

#include <gtest/gtest.h>

#include "platform/render/mesh_renderer.h"
#include "platform/scene/world.h"

namespace {

constexpr float kDt = 1.0f / 30.0f;

// An owner of the tasks and a node with a mesh renderer on a shared material.
struct MaterialFadeTest : ::testing::Test {
  Engine engine;
  World world{engine};
  Behaviour* owner = nullptr;
  SceneObject* target = nullptr;
  MeshRenderer* renderer = nullptr;
  Material* shared = nullptr;

  void SetUp() override {
    world.BeginLoading();
    owner = world.AddComponent<Behaviour>(*world.CreateObject("Host"));
    target = world.CreateObject("Target");
    renderer = world.AddComponent<MeshRenderer>(*target);
    world.FinishLoading();
    shared = world.MakeAsset<Material>("materials/shared");
    renderer->SetSharedMaterial(shared);
    world.Tick(kDt);
  }

  SceneNode* Node() { return &target->Node(); }
  Material& Own() { return renderer->GetMaterial(); }

  int FramesToEnd(TaskHandle h, int limit = 200) {
    for (int i = 1; i <= limit; ++i) {
      world.Tick(kDt);
      if (!owner->IsTaskRunning(h)) return i;
    }
    return -1;
  }
};

TEST_F(MaterialFadeTest, BlinkFlashModuRampsLinearlyThenDropsToZero) {
  // Speed 4, maxFlash 2: a quarter-second ramp to 2 on the renderer's own instance.
  world.Tick(0.125f);
  TaskHandle h = owner->StartTask(ExtensionMethod::BlinkFlashModu(Node(), 4, 2));
  EXPECT_NEAR(Own().GetFloat("_Flash"), 1, 1e-5f);
  EXPECT_FALSE(shared->HasProperty("_Flash")) << "the shared material stays untouched";
  world.Tick(0.1f);
  EXPECT_NEAR(Own().GetFloat("_Flash"), 1.8f, 1e-5f);
  world.Tick(0.1f);
  EXPECT_NEAR(Own().GetFloat("_Flash"), 2, 1e-5f) << "clamped at the top";
  world.Tick(0.1f);
  EXPECT_FALSE(owner->IsTaskRunning(h));
  EXPECT_EQ(Own().GetFloat("_Flash"), 0);
}

TEST_F(MaterialFadeTest, BlinkEmissionPulsesAboveItsStartValueAndComesBack) {
  Own().SetFloat("_Emission", 1);
  world.Tick(0.25f);
  // inc 3 comes before speed 2: half time after a quarter second.
  TaskHandle h = owner->StartTask(ExtensionMethod::BlinkEmission(Node(), 3, 2));
  EXPECT_NEAR(Own().GetFloat("_Emission"), 4, 1e-4f);
  ASSERT_GT(FramesToEnd(h), 0);
  EXPECT_NEAR(Own().GetFloat("_Emission"), 1, 1e-6f);
}

TEST_F(MaterialFadeTest, BlinkTintGoesTowardWhiteAndBack) {
  struct Case {
    Rgba start;
    Rgba half;
  };
  const Case cases[] = {{Rgba{0, 0, 0, 0}, Rgba{1, 1, 1, 1}}, {Rgba{1, 1, 1, 1}, Rgba{1, 1, 1, 1}}};
  for (const Case& c : cases) {
    Own().SetColor("_Color", Rgba{0.3f, 0.3f, 0.3f, 1});  // not read: the pulse starts at startCol
    world.Tick(0.25f);
    TaskHandle h = owner->StartTask(ExtensionMethod::BlinkTint(Node(), c.start, 2));
    EXPECT_NEAR(Own().color.r, c.half.r, 1e-5f);
    EXPECT_NEAR(Own().color.a, c.half.a, 1e-5f);
    world.Tick(0.125f);  // lerp 0.75: grey on the way back from black
    EXPECT_NEAR(Own().color.g, c.start.g + (1 - c.start.g) * std::sin(0.75f * math::kPi), 1e-5f);
    ASSERT_GT(FramesToEnd(h), 0);
    EXPECT_NEAR(Own().color.b, c.start.b, 1e-5f);
    EXPECT_NEAR(Own().color.a, c.start.a, 1e-5f);
  }
}

TEST_F(MaterialFadeTest, ANodeWithoutARendererEndsAtOnce) {
  SceneObject* bare = world.CreateObject("Bare");
  world.Activate(*bare);
  EXPECT_FALSE(owner->IsTaskRunning(owner->StartTask(ExtensionMethod::BlinkFlashModu(&bare->Node(), 1, 1))));
  EXPECT_FALSE(owner->IsTaskRunning(owner->StartTask(ExtensionMethod::BlinkEmission(&bare->Node(), 1, 1))));
  EXPECT_FALSE(owner->IsTaskRunning(owner->StartTask(ExtensionMethod::BlinkTint(nullptr, Rgba{}, 1))));
}

}  // namespace
