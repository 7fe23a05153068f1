/*
 * Checks the short-lived feedback on screen: pop labels that rise and fade, a particle burst
 * before the camera, and the fade that covers a level reload. A small level is loaded from text,
 * and the effects are started through static calls that take the world and find their component in
 * it. Each frame feeds empty input to the engine and then ticks the world by a thirtieth of a
 * second. The engine outlives the world, so a second load stands for the next level.
 */
#include <gtest/gtest.h>

#include "game/feedback/pop_labels.h"
#include "game/feedback/screen_fx.h"
#include "game/flow/ui_manager.h"
#include "game/game_types.h"
#include "platform/camera_rig/camera_brain.h"
#include "platform/level/level_loader.h"
#include "platform/particles/particle_emitter.h"
#include "platform/scene/scene_object.h"
#include "platform/scene/world.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/text.h"

namespace {

constexpr float kDt = 1.0f / 30.0f;

// Two pop labels, a camera with a brain, a star burst and a fade cover.
constexpr const char* kLevel = R"({
  "objects": [
    {"name": "Pops", "components": [{"type": "PopLabels", "labels": ["./A", "./B"], "rise": 1, "duration": 0.5}],
     "children": [
       {"name": "A", "active": false, "scale": [2, 2, 2], "components": [{"type": "Text", "color": [1, 1, 1, 0.8]}]},
       {"name": "B", "active": false, "components": [{"type": "Text"}]}]},
    {"name": "Eye", "position": [0, 3, -5], "components": [{"type": "Camera"}, {"type": "CameraBrain"}]},
    {"name": "Vcam", "position": [0, 3, -5], "components": [{"type": "VirtualCamera"}]},
    {"name": "Stars", "components": [{"type": "ParticleEmitter", "playOnAwake": false, "rateOverTime": 0,
                                       "bursts": [{"time": 0, "count": 5}]}]},
    {"name": "Fx", "components": [{"type": "ScreenFx", "brain": "/Eye", "successFX": ["/Stars"],
                                   "burstDistance": 4, "fade": "/UI/Fade", "fadeSeconds": 0.3}]},
    {"name": "UI", "components": [{"type": "Canvas"}], "children": [
      {"name": "Fade", "components": [{"type": "RectTransform"}, {"type": "CanvasGroup", "alpha": 0}]}]}
  ]})";

struct FeedbackTest : testing::Test {
  void SetUp() override {
    // The types must be registered before the load, since the level text names its components by
    // type.
    RegisterGameTypes();
    Load();
  }
  // Replaces the world but keeps the engine, as a reload does. The one frame at the end lets the
  // components set themselves up before a test looks at them.
  void Load() {
    world = std::make_unique<World>(engine);
    LevelLoader loader;
    ASSERT_TRUE(loader.LoadText(*world, kLevel, "level.json", ".")) << testing::PrintToString(loader.Errors());
    Frame();
  }
  void Frame() {
    engine.input.BeginFrame({}, kDt);
    world->Tick(kDt);
  }
  Text* Label(const char* path) { return world->Find(path)->GetComponent<Text>(); }
  // Declared before the world so that it is still there while the world is being destroyed.
  Engine engine;
  std::unique_ptr<World> world;
};

TEST_F(FeedbackTest, PopsRiseAndFadeOnLabelsTakenInTurnAndAReusedLabelStartsFromItsOwnLook) {
  Text* a = Label("/Pops/A");
  PopLabels::Show(*world, "+1", {1, 2, 3});
  EXPECT_TRUE(a->Object().ActiveSelf());
  EXPECT_EQ(a->text, "+1");
  // Eleven frames are about 0.37 s of the 0.5 s duration: A has risen from 2 past 2.5 and is
  // fading, but is still out when the next pop comes, which therefore takes B.
  for (int i = 0; i < 11; ++i) Frame();
  EXPECT_GT(a->Node().Position().y, 2.5f);
  EXPECT_LT(a->color.a, 0.8f) << "fading out";
  PopLabels::Show(*world, "+12", {0, 0, 0});
  EXPECT_EQ(Label("/Pops/B")->text, "+12");
  // Both labels out: the third pop cuts A's short and restarts it from its own scale and alpha.
  PopLabels::Show(*world, "+1", {5, 0, 0});
  EXPECT_EQ(a->Node().Position(), Vec3(5, 0, 0));
  EXPECT_FLOAT_EQ(a->color.a, 0.8f);
  // Twenty frames are about 0.67 s, longer than a pop, so both labels must be hidden again. A also
  // has its scale of 2 and its alpha of 0.8 back, ready for the next use.
  for (int i = 0; i < 20; ++i) Frame();
  EXPECT_FALSE(a->Object().ActiveSelf());
  EXPECT_FALSE(Label("/Pops/B")->Object().ActiveSelf());
  EXPECT_EQ(a->Node().LocalScale(), Vec3(2, 2, 2));
  EXPECT_FLOAT_EQ(a->color.a, 0.8f);
}

TEST_F(FeedbackTest, TheSuccessBurstGoesOffInFrontOfTheCamera) {
  ScreenFx::Celebrate(*world);
  const auto* stars = world->Find("/Stars")->GetComponent<ParticleEmitter>();
  EXPECT_TRUE(stars->IsPlaying());
  const SceneNode& eye = world->Find("/Eye")->Node();
  // The factor is the burstDistance from kLevel. The emitter itself stands elsewhere, so it must
  // have been moved here for the burst.
  const Vec3 expected = eye.Position() + eye.Forward() * 4.0f;
  EXPECT_NEAR(glm::distance(stars->Node().Position(), expected), 0, 1e-4f);
}

TEST_F(FeedbackTest, TheScreenFadesOutBeforeTheReloadAndTheNextLevelFadesIn) {
  const CanvasGroup* fade = world->Find("/UI/Fade")->GetComponent<CanvasGroup>();
  EXPECT_FALSE(fade->Object().ActiveSelf()) << "hidden while the level plays";
  ASSERT_TRUE(ScreenFx::FadeOutAndReload(*world));
  ASSERT_TRUE(ScreenFx::FadeOutAndReload(*world)) << "a second tap changes nothing";
  EXPECT_TRUE(fade->Object().ActiveSelf());
  int frames = 0;
  float last = fade->alpha;
  // A negative requestedScene means that no reload has been asked for yet. The limit of 100 frames
  // ends the loop if none ever is.
  while (engine.requestedScene < 0 && frames < 100) {
    Frame();
    ++frames;
    EXPECT_GE(fade->alpha, last);
    last = fade->alpha;
  }
  EXPECT_EQ(engine.requestedScene, 0);
  // The reload has to wait for the full fade: 0.3 s is 9 frames, give or take two. A second tap
  // that restarted the fade would also break the rising alpha checked above.
  EXPECT_NEAR(frames * kDt, 0.3f, 2 * kDt);
  EXPECT_FLOAT_EQ(fade->alpha, 1);

  // The request is cleared by hand, since the test does the reload itself.
  engine.requestedScene = -1;
  Load();
  const CanvasGroup* next = world->Find("/UI/Fade")->GetComponent<CanvasGroup>();
  EXPECT_TRUE(next->Object().ActiveSelf());
  EXPECT_GT(next->alpha, 0.8f) << "the new level starts covered";
  // Twelve frames are 0.4 s, enough for the 0.3 s fade-in to end and the cover to switch itself
  // off.
  for (int i = 0; i < 12; ++i) Frame();
  EXPECT_FALSE(next->Object().ActiveSelf());
  Load();
  EXPECT_FALSE(world->Find("/UI/Fade")->ActiveSelf()) << "only the level after a fade-out starts covered";
}

}  // namespace
