#include "game/ironing/ironing_controller.h"

#include <gtest/gtest.h>

#include <cmath>

#include "station_fixture.h"

namespace {

constexpr float kEps = 1e-4f;

bool SameRotation(Quat p, Quat q) { return std::fabs(glm::dot(p, q)) > 0.99999f; }

struct IroningControllerTest : StationFixture {
  // A finger dragging right by this many pixels a frame: twice what full deflection needs.
  void DragRight(float pixelsPerFrame) {
    input.pointerDown = true;
    input.pointer.x += pixelsPerFrame;
  }
};

TEST_F(IroningControllerTest, WaitingIronStandsStillWithTheBrushHidden) {
  PlaceIron(3);  // right over garment A
  brush->Object().SetActive(true);
  Tick(10);
  EXPECT_FALSE(brush->Object().ActiveSelf());
  EXPECT_EQ(iron->Node().LocalPosition(), Vec3(0, 0.5f, 3));
  EXPECT_EQ(iron->selCloth, nullptr);
  EXPECT_EQ(a->transTex, nullptr);
}

TEST_F(IroningControllerTest, KeysAndTouchAddUpForSpeedAndYawAndTheRunnerRidesAlong) {
  iron->boundaryX = 100;
  StartIron();
  input.keys[static_cast<size_t>(Key::Right)] = true;
  const float pixels = 2 * runner->touchDeltaX;
  for (int i = 0; i < 45; ++i) {
    DragRight(pixels);
    Tick();
    ASSERT_EQ(runner->Node().Position(), iron->Node().Position()) << "frame " << i;
  }
  const Vec3 before = iron->Node().LocalPosition();
  DragRight(pixels);
  Tick();
  const Vec3 step = iron->Node().LocalPosition() - before;
  EXPECT_NEAR(step.x, 2 * iron->horSpeed * kDt, kEps);
  // Forward along the parent's +z whatever the yaw; the height never changes.
  EXPECT_NEAR(step.z, iron->verSpeed * kDt, kEps);
  EXPECT_EQ(step.y, 0);
  EXPECT_NEAR(iron->rotZ, 2 * iron->ironRot, 1e-3f);
  // The touch smoothing advanced twice a frame: already at full deflection.
  EXPECT_EQ(runner->touchAcc, 1);
}

TEST_F(IroningControllerTest, TurnsTowardTheSteeringAtMostRotSpeed) {
  iron->ironRot = 45;
  StartIron();
  input.keys[static_cast<size_t>(Key::Right)] = true;
  // The keyboard axis reaches 1 after a third of a second; the turn lags at 90 degrees a second.
  float last = 0;
  for (int i = 0; i < 30; ++i) {
    Tick();
    const float yaw = iron->rotZ;
    EXPECT_LE(yaw - last, iron->rotSpeed * kDt + 1e-3f) << "frame " << i;
    last = yaw;
  }
  EXPECT_NEAR(last, 45, 1e-3f);
}

TEST_F(IroningControllerTest, XIsClampedAndTheRunnerFollowsExactly) {
  StartIron();
  input.keys[static_cast<size_t>(Key::Left)] = true;
  Tick(60);
  EXPECT_EQ(iron->Node().LocalPosition().x, -iron->boundaryX);
  EXPECT_EQ(runner->Node().Position(), iron->Node().Position());
  input.keys[static_cast<size_t>(Key::Left)] = false;
  input.keys[static_cast<size_t>(Key::Right)] = true;
  Tick(90);
  EXPECT_EQ(iron->Node().LocalPosition().x, iron->boundaryX);
  EXPECT_EQ(runner->Node().Position(), iron->Node().Position());
}

struct YawCase {
  Key key;
  float rotZ;
};

struct IroningYawTest : StationFixture, ::testing::WithParamInterface<YawCase> {};

TEST_P(IroningYawTest, YawReadsAsRotZInZeroTo360AndTurnsTheBrushBack) {
  REQUIRE_PHYSICS();
  iron->verSpeed = 0;
  PlaceIron(3);
  StartIron();
  input.keys[static_cast<size_t>(GetParam().key)] = true;
  Tick(30);
  EXPECT_NEAR(iron->rotZ, GetParam().rotZ, 1e-3f);
  EXPECT_TRUE(SameRotation(brush->LocalRotation(), math::AngleAxis(-GetParam().rotZ, Vec3(0, 0, 1))));
}

INSTANTIATE_TEST_SUITE_P(PlusMinusTen, IroningYawTest,
                         ::testing::Values(YawCase{Key::Right, 10}, YawCase{Key::Left, 350}));

TEST_F(IroningControllerTest, BrushJumpsToAFarTargetAndGlidesToANearOne) {
  REQUIRE_PHYSICS();
  iron->verSpeed = 0;
  PlaceIron(3);
  StartIron();
  Tick(3);
  const Vec3 target = iron->paintPt;
  ASSERT_EQ(brush->LocalPosition(), target);
  struct Case {
    float offset;
    float expected;  // distance left after one frame
  } const cases[] = {{0.25f, 0}, {0.15f, 0.15f - 2 * kDt}};
  for (const Case& k : cases) {
    brush->SetLocalPosition(target + Vec3(k.offset, 0, 0));
    Tick();
    EXPECT_EQ(iron->paintPt, target);
    EXPECT_NEAR(brush->LocalPosition().x - target.x, k.expected, kEps) << k.offset;
  }
}

TEST_F(IroningControllerTest, BackProbePointIsShiftedUpThePlaneByHalfTheBrush) {
  REQUIRE_PHYSICS();
  iron->verSpeed = 0;
  // Centre 0.5 into garment A: the back probe (0.9 behind) misses, the centre one hits.
  PlaceIron(2.5f);
  StartIron();
  Tick();
  // Garment A spans z 2..4, its v runs with z: the centre probe at z 2.5 is v 0.25.
  EXPECT_NEAR(iron->paintPt.y, 2 * 0.25f - 1, kEps);
  PlaceIron(3.5f);  // the back probe at z 2.6 now hits
  Tick();
  EXPECT_NEAR(iron->paintPt.y, 2 * 0.3f - 1 + iron->brushSizeY, kEps);
  EXPECT_NEAR(iron->brushSizeY, 0.1f, kEps);
}

TEST_F(IroningControllerTest, SelectionSeedsOverTwoFramesFromBlackTexThenFromTheLastReadBack) {
  REQUIRE_PHYSICS();
  Camera* cam = iron->paintCam;
  SceneObject& bg = iron->paintBG->Object();
  PlaceIron(3);
  StartIron();
  iron->verSpeed = 0;
  Tick();
  // First frame: the garment's texture drawn with colour cleared; the brush still hidden.
  ASSERT_EQ(iron->selCloth, a);
  EXPECT_EQ(a->transTex, black);
  EXPECT_EQ(iron->paintBG->GetMaterial().mainTexture, black);
  EXPECT_TRUE(bg.ActiveSelf());
  EXPECT_EQ(cam->clearMode, ClearMode::DepthOnly);  // set at this frame's end, for the next
  EXPECT_FALSE(brush->Object().ActiveSelf());
  Tick();
  // Second frame's end: the background goes, the brush and the live target come.
  EXPECT_FALSE(bg.ActiveSelf());
  EXPECT_TRUE(brush->Object().ActiveSelf());
  EXPECT_EQ(a->dressMat->GetTexture("_TransTex"), paint);
  Tick(5);
  EXPECT_EQ(iron->selCloth, a);

  // Stopping lets the garment go with a read-back of its own, a square of the target's height.
  paint->Resize(64, 32);
  iron->moveStarted = false;
  Tick();
  EXPECT_EQ(iron->selCloth, nullptr);
  EXPECT_FALSE(brush->Object().ActiveSelf());
  ASSERT_NE(a->transTex, nullptr);
  EXPECT_NE(a->transTex, black);
  EXPECT_EQ(a->transTex, &a->ReadBackTexture());
  EXPECT_EQ(a->transTex->Width(), paint->Height());
  EXPECT_EQ(a->transTex->Height(), paint->Height());
  EXPECT_EQ(a->dressMat->GetTexture("_TransTex"), a->transTex);

  // Selected again, it continues from its read-back, not from black.
  iron->MoveStarted();
  Tick();
  EXPECT_EQ(iron->selCloth, a);
  EXPECT_EQ(iron->paintBG->GetMaterial().mainTexture, &a->ReadBackTexture());
  EXPECT_EQ(cam->clearMode, ClearMode::DepthOnly);

  // A garment never under the iron keeps no texture and an untouched material.
  EXPECT_EQ(c->transTex, nullptr);
  EXPECT_FALSE(c->dressMat->HasProperty("_TransTex"));
  EXPECT_EQ(b->transTex, nullptr);
}

// Records, every frame after the per-frame hooks and before drawing, whether the brush shows.
FrameTask WatchBrushAtDrawTime(SceneNode* brush, int* framesShown) {
  for (;;) {
    co_await NextFrame{};
    if (brush->Object().ActiveInHierarchy()) ++*framesShown;
  }
}

TEST_F(IroningControllerTest, OnlyFrontProbeOverAGarmentReselectsEveryFrameWithoutPainting) {
  REQUIRE_PHYSICS();
  iron->verSpeed = 0;
  PlaceIron(4.95f);  // in the gap: the front probe at 5.85 is over garment B, the others miss
  StartIron();
  int framesShown = 0;
  world.Find("/GM")->GetComponent<GameManager>()->StartTask(WatchBrushAtDrawTime(brush, &framesShown));
  Tick(3);
  uint64_t version = b->ReadBackTexture().Version();
  for (int i = 0; i < 4; ++i) {
    Tick();
    // Let go by the back probe's miss and selected again by the front probe's hit.
    EXPECT_EQ(iron->selCloth, b);
    EXPECT_GT(b->ReadBackTexture().Version(), version);
    version = b->ReadBackTexture().Version();
  }
  EXPECT_EQ(framesShown, 0);
}

TEST_F(IroningControllerTest, MovingOnAcrossAGapHandsTheSelectionToTheNextGarment) {
  REQUIRE_PHYSICS();
  PlaceIron(2.5f);
  StartIron();
  // At 3 units a second from z 2.5 to past 6.3: A is painted, let go over the gap, then B is
  // taken once the back probe is over it.
  Tick(40);
  EXPECT_EQ(iron->selCloth, b);
  EXPECT_EQ(a->transTex, &a->ReadBackTexture());
  EXPECT_EQ(a->dressMat->GetTexture("_TransTex"), a->transTex);
  EXPECT_EQ(b->dressMat->GetTexture("_TransTex"), paint);
  EXPECT_TRUE(brush->Object().ActiveSelf());
}

TEST_F(IroningControllerTest, MoveStartedPlaysTheHeatEffect) {
  auto* heat = world.Find("/Station/Iron/Heat")->GetComponent<ParticleEmitter>();
  ASSERT_FALSE(heat->IsPlaying());
  iron->MoveStarted();
  EXPECT_TRUE(iron->moveStarted);
  EXPECT_TRUE(heat->IsPlaying());
}

TEST(IroningCam, FollowsTheIronsHeightAndTrackButNotItsSide) {
  Engine engine;
  World world{engine};
  SceneObject* ironObj = world.CreateObject("Iron");
  SceneObject* camObj = world.CreateObject("Cam");
  auto* cam = world.AddComponent<IroningCam>(*camObj);
  cam->ironing = &ironObj->Node();
  world.Activate(*camObj);
  ironObj->Node().SetPosition(Vec3(1.5f, 2, 7));
  world.Tick(1.0f / 30);
  EXPECT_EQ(camObj->Node().Position(), Vec3(0, 2, 7));
}

}  // namespace
