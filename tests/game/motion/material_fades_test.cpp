/*
 * Runs the material and UI fade tasks with hand-picked frame lengths and checks the values they
 * write on the way and at the end. StartTask runs a task's first step at once, and that step reads
 * the delta of the last Tick, so the length ticked before a start decides the first value seen.
 * The material tests use the renderer of the shared tween world, the UI tests build a world with
 * an image and a label. The loops reuse one object, so a pass sets its own start state first.
 */
#include "game/motion/material_fades.h"

#include <gtest/gtest.h>

#include "platform/render/mesh_renderer.h"
#include "platform/scene/world.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"
#include "tween_fixture.h"

namespace {

// An owner of the tasks and a node with a mesh renderer on a shared material.
struct MaterialFadeTest : TweenWorld {
  MeshRenderer* renderer = nullptr;
  Material* shared = nullptr;

  void AddToTarget() override { renderer = world.AddComponent<MeshRenderer>(*target); }
  // TweenWorld::SetUp calls AddToTarget, which creates the renderer. It has to run first: until
  // then renderer is null and cannot take the shared material.
  void SetUp() override {
    TweenWorld::SetUp();
    shared = world.MakeAsset<Material>("materials/shared");
    renderer->SetSharedMaterial(shared);
  }

  SceneNode* Node() { return &target->Node(); }
  Material& Own() { return renderer->GetMaterial(); }
};

TEST_F(MaterialFadeTest, BlinkFlashModuRampsLinearlyThenDropsToZero) {
  // Speed 4, maxFlash 2: a quarter-second ramp to 2 on the renderer's own instance.
  world.Tick(0.125f);
  TaskHandle h = owner->StartTask(ExtensionMethod::BlinkFlashModu(Node(), 4, 2));
  EXPECT_NEAR(Own().GetFloat("_Flash"), 1, 1e-5f);
  EXPECT_FALSE(shared->HasProperty("_Flash")) << "the shared material stays untouched";
  // Progress is elapsed time times speed: 0.225 s x 4 = 0.9 of the ramp, so 1.8 of 2. The next
  // tick would reach 1.3 and is held at 1; the tick after that ends the task and writes 0.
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
  // The pulse is half a sine wave on top of the start value: sin(0.5 x pi) = 1 adds the whole inc,
  // 1 + 3 = 4. With the two arguments swapped the value here would be about 2.41.
  EXPECT_NEAR(Own().GetFloat("_Emission"), 4, 1e-4f);
  // FramesToEnd returns -1 when the task outlives its limit, so the value below is not read in the
  // middle of a pulse.
  ASSERT_GT(FramesToEnd(h), 0);
  EXPECT_NEAR(Own().GetFloat("_Emission"), 1, 1e-6f);
}

TEST_F(MaterialFadeTest, BlinkTintGoesTowardWhiteAndBack) {
  struct Case {
    Rgba start;
    Rgba half;
  };
  // Starting from zero alpha shows that alpha pulses along with the colour. From white there is
  // nothing left to add, so the tint holds at 1 throughout.
  const Case cases[] = {{Rgba{0, 0, 0, 0}, Rgba{1, 1, 1, 1}}, {Rgba{1, 1, 1, 1}, Rgba{1, 1, 1, 1}}};
  for (const Case& c : cases) {
    Own().SetColor("_Color", Rgba{0.3f, 0.3f, 0.3f, 1});  // not read: the pulse starts at startCol
    // The pass before ended on kDt frames, so a quarter second is ticked again to put the first
    // step at 0.25 x 2 = 0.5.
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
  // No Tick follows the start: the task has to finish within the step that StartTask itself runs.
  EXPECT_FALSE(owner->IsTaskRunning(owner->StartTask(ExtensionMethod::BlinkFlashModu(&bare->Node(), 1, 1))));
  EXPECT_FALSE(owner->IsTaskRunning(owner->StartTask(ExtensionMethod::BlinkEmission(&bare->Node(), 1, 1))));
  EXPECT_FALSE(owner->IsTaskRunning(owner->StartTask(ExtensionMethod::BlinkTint(nullptr, Rgba{}, 1))));
}

// UI fades: an image with a label beside it.
struct UiFadeTest : ::testing::Test {
  Engine engine;
  World world{engine};
  Behaviour* owner = nullptr;
  Image* img = nullptr;
  Text* txt = nullptr;

  void SetUp() override {
    world.BeginLoading();
    owner = world.AddComponent<Behaviour>(*world.CreateObject("Host"));
    img = world.AddComponent<Image>(*world.CreateObject("Meter"));
    txt = world.AddComponent<Text>(*world.CreateObject("Label"));
    world.FinishLoading();
    world.Tick(kDt);
  }
};

TEST_F(UiFadeTest, FadeOutScreenRunsTheAlphaKeepingTheColourThenSetsTheFlag) {
  for (const bool isActive : {false, true}) {
    SCOPED_TRACE(isActive);
    // The pass with isActive false leaves the image inactive, so the next one has to switch it on
    // again.
    img->Object().SetActive(true);
    img->color = Rgba{0.2f, 0.4f, 0.6f, 1};
    world.Tick(0.25f);
    TaskHandle h = owner->StartTask(ExtensionMethod::FadeOutScreen(img, 1, 0, 2, isActive));
    EXPECT_EQ(img->color, (Rgba{0.2f, 0.4f, 0.6f, 0.5f}));
    // This tick brings progress to 0.5 s x 2 = 1 and alpha to 0; the task must be over by the one
    // after it.
    world.Tick(0.25f);
    world.Tick(0.25f);
    EXPECT_FALSE(owner->IsTaskRunning(h));
    EXPECT_EQ(img->color, (Rgba{0.2f, 0.4f, 0.6f, 0}));
    EXPECT_EQ(img->Object().ActiveSelf(), isActive);
  }
  // An inactive image is not activated by the fade.
  img->Object().SetActive(false);
  // At speed 0.5 the fade takes two seconds. The check after one frame falls well before its end,
  // where the flag would set the image active.
  owner->StartTask(ExtensionMethod::FadeOutScreen(img, 0, 1, 0.5f, true));
  world.Tick(kDt);
  EXPECT_FALSE(img->Object().ActiveSelf());
}

TEST_F(UiFadeTest, FillImageMeterFillsOneStepAFrameAndLabelsThePercentage) {
  struct Case {
    float final;
    float allowedTime;
    const char* halfLabel;  // after one second
    const char* endLabel;
    bool labelShownAtEnd;
  };
  // The fill grows evenly from 0 to final over allowedTime, so one second of two gives half: 0.27
  // / 2 is 13.5 percent, labelled 14%. Of these cases, the full meter alone hides its label at the
  // end.
  const Case cases[] = {
      {0.5f, 2, "25%", "50%", true},
      {1, 2, "50%", "100%", false},
      {0.25f, 2, "12%", "25%", true},  // 12.5 goes to the even neighbour
      {0.27f, 2, "14%", "27%", true},  // 13.5 likewise
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.final);
    txt->Object().SetActive(false);
    txt->text.clear();
    TaskHandle h = owner->StartTask(ExtensionMethod::FillImageMeter(img, 0, c.final, c.allowedTime, txt));
    EXPECT_EQ(img->fillAmount, 0);
    EXPECT_TRUE(txt->Object().ActiveSelf());
    EXPECT_EQ(txt->text, "") << "the first step waits for the next frame";
    world.Tick(1);
    EXPECT_NEAR(img->fillAmount, c.final / 2, 1e-6f);
    EXPECT_EQ(txt->text, c.halfLabel);
    // The tick that reaches the final fill also ends the task, with no further frame as in the
    // flash.
    world.Tick(1);
    EXPECT_FALSE(owner->IsTaskRunning(h));
    EXPECT_EQ(img->fillAmount, c.final);
    EXPECT_EQ(txt->text, c.endLabel);
    EXPECT_EQ(txt->Object().ActiveSelf(), c.labelShownAtEnd);
  }
}

TEST_F(UiFadeTest, FillImageMeterWithoutTimeNeverEndsAndWithoutLabelStillFills) {
  // With an allowedTime of zero the fill stays at its start value instead of jumping to 1, and the
  // label shows that value.
  TaskHandle h = owner->StartTask(ExtensionMethod::FillImageMeter(img, 0.3f, 1, 0, txt));
  for (int i = 0; i < 60; ++i) world.Tick(kDt);
  EXPECT_TRUE(owner->IsTaskRunning(h));
  EXPECT_EQ(img->fillAmount, 0.3f);
  EXPECT_EQ(txt->text, "30%");
  // The endless task must be stopped before the image is used again, or two tasks would drive the
  // same fill.
  owner->StopTask(h);

  h = owner->StartTask(ExtensionMethod::FillImageMeter(img, 0, 1, 0.5f, nullptr));
  // Half a second is 15 frames of kDt; the other five leave room for rounding in the summed time.
  for (int i = 0; i < 20; ++i) world.Tick(kDt);
  EXPECT_FALSE(owner->IsTaskRunning(h));
  EXPECT_EQ(img->fillAmount, 1);
}

}  // namespace
