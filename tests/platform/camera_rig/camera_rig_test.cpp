/*
 * Runs the camera rig through world ticks and checks where the camera ends up. Virtual cameras
 * compete by priority; the brain picks the live one and carries its position and field of view
 * over to the main object, blending when the live camera changes. Follow and framing components
 * work out a virtual camera's place and angle from its target. RigTest shares one brain between
 * the steps of a test, while the table tests build a new world for each case so that no damping or
 * blend carries over.
 */
#include <gtest/gtest.h>

#include "platform/camera_rig/camera_brain.h"
#include "platform/camera_rig/screen_framing.h"
#include "platform/camera_rig/third_person_follow.h"
#include "platform/camera_rig/virtual_camera.h"
#include "platform/render/camera.h"
#include "platform/scene/world.h"

namespace {

void ExpectNear(Vec3 a, Vec3 b, float eps, const std::string& what) {
  EXPECT_NEAR(a.x, b.x, eps) << what;
  EXPECT_NEAR(a.y, b.y, eps) << what;
  EXPECT_NEAR(a.z, b.z, eps) << what;
}

// The members are initialised in the order they are declared, and each needs those above it: the
// world takes the engine, the main object comes from the world, and the brain and the camera sit
// on that object.
struct RigTest : testing::Test {
  Engine engine;
  World world{engine};
  SceneObject* main = world.CreateObject("Main");
  CameraBrain* brain = world.AddComponent<CameraBrain>(*main);
  Camera* camera = world.AddComponent<Camera>(*main);

  void SetUp() override {
    brain->defaultBlend = 1;
    world.Activate(*main);
  }
  // The priority and the active flag are set before Activate, so a camera made with active = false
  // does not compete until a test calls SetActive(true). Fields a test sets on the returned camera
  // before the next tick still count for that tick.
  VirtualCamera* MakeCamera(const char* name, int priority, Vec3 at, bool active = true) {
    SceneObject* o = world.CreateObject(name);
    o->Node().SetPosition(at);
    auto* v = world.AddComponent<VirtualCamera>(*o);
    v->priority = priority;
    o->SetActive(active);
    world.Activate(*o);
    return v;
  }
  // A quarter second is exact in binary, so four ticks add up to exactly the 1 s blend set in
  // SetUp.
  void Tick() { world.Tick(0.25f); }
  Vec3 CameraPosition() const { return main->Node().Position(); }
};

TEST_F(RigTest, BrainBlendsFromActivationOfAHigherPriorityCameraUntilTheBlendTimeHasPassed) {
  VirtualCamera* a = MakeCamera("A", 10, {0, 0, 0});
  a->fieldOfView = 40;
  VirtualCamera* b = MakeCamera("B", 20, {8, 0, 0}, false);
  b->fieldOfView = 80;
  Tick();
  EXPECT_EQ(brain->Live(), a);
  EXPECT_FALSE(brain->IsBlending()) << "the first live camera is a cut";
  EXPECT_FLOAT_EQ(camera->fieldOfView, 40);

  b->Object().SetActive(true);
  EXPECT_TRUE(brain->IsBlending()) << "from the moment of activation";
  Tick();
  EXPECT_EQ(brain->Live(), b);
  EXPECT_TRUE(brain->IsBlending());
  // The tick that switches cameras shows the blend at time 0; time starts to count with the next
  // tick.
  ExpectNear(CameraPosition(), {0, 0, 0}, 1e-5f, "the switch frame shows the blend's start");
  const float eased[] = {0.15625f, 0.5f, 0.84375f};  // 3t^2 - 2t^3 at t = 1/4, 1/2, 3/4
  for (float e : eased) {
    Tick();
    EXPECT_TRUE(brain->IsBlending());
    ExpectNear(CameraPosition(), {8 * e, 0, 0}, 1e-4f, "eased position");
    // At t = 1/4 the ease is 3/16 - 2/64 = 0.15625, which puts the camera at x = 1.25 with a field
    // of view of 46.25.
    EXPECT_NEAR(camera->fieldOfView, 40 + 40 * e, 1e-3f);
  }
  Tick();
  EXPECT_FALSE(brain->IsBlending()) << "one second of blend at 0.25 s frames";
  ExpectNear(CameraPosition(), {8, 0, 0}, 1e-5f, "at the new camera");
  EXPECT_FLOAT_EQ(camera->fieldOfView, 80);

  // Back to A when B goes: again a blend.
  b->Object().SetActive(false);
  EXPECT_TRUE(brain->IsBlending());
  Tick();
  EXPECT_EQ(brain->Live(), a);
}

TEST_F(RigTest, PriorityDecidesAndTiesGoToTheLatestActivated) {
  VirtualCamera* a = MakeCamera("A", 10, {0, 0, 0});
  Tick();
  MakeCamera("Low", 5, {1, 0, 0});
  EXPECT_FALSE(brain->IsBlending()) << "a lower priority takes nothing over";
  Tick();
  EXPECT_EQ(brain->Live(), a);
  EXPECT_FALSE(brain->IsBlending());

  // Equal to A in priority but activated later, so it takes over, and with a blend like any other
  // change of live camera.
  VirtualCamera* tie = MakeCamera("Tie", 10, {2, 0, 0});
  Tick();
  EXPECT_EQ(brain->Live(), tie);
  EXPECT_TRUE(brain->IsBlending());
}

TEST_F(RigTest, TargetChangeOnTheLiveCameraIsDampedAndIsNoBlend) {
  SceneObject* t1 = world.CreateObject("T1");
  SceneObject* t2 = world.CreateObject("T2");
  t2->Node().SetPosition({0, 0, 10});
  VirtualCamera* v = MakeCamera("Follow", 10, {0, 0, 0});
  auto* body = world.AddComponent<ThirdPersonFollow>(v->Object());
  body->cameraDistance = 4;
  body->damping = {1, 1, 1};
  v->follow = &t1->Node();
  v->lookAt = &t1->Node();
  Tick();
  // There is no earlier place to damp from on the first frame, so even with a damping of 1 s the
  // camera stands 4 behind the target right away.
  ExpectNear(CameraPosition(), {0, 0, -4}, 1e-5f, "placed at once on its first frame");

  // Only the targets change and the virtual camera stays live, so the move is left to the follow
  // component's damping. The new resting place is z = 10 - 4 = 6.
  v->follow = v->lookAt = &t2->Node();
  float lastZ = -4;
  for (int i = 0; i < 4; ++i) {
    EXPECT_FALSE(brain->IsBlending());
    Tick();
    EXPECT_FALSE(brain->IsBlending());
    EXPECT_GT(CameraPosition().z, lastZ) << "moves toward the new target";
    EXPECT_LT(CameraPosition().z, 6.0f) << "but not at once";
    lastZ = CameraPosition().z;
  }
  // After the damping time 99% of the way is covered.
  EXPECT_NEAR(CameraPosition().z, 6 - 0.1f, 1e-3f);
  ExpectNear(main->Node().Forward(), {0, 0, 1}, 1e-4f, "looks at the target");
}

// The arm adds to the shoulder's height, 2 + 0.5 = 2.5, and the distance goes back along the
// target's forward. Turned 90 degrees, forward is +x and right is -z, so 5 back and 1 to the right
// become x = -5 and z = -1.
TEST(ThirdPersonFollow, PositionForAKnownOffsetAndDistance) {
  struct Case {
    const char* name;
    Vec3 targetPos, targetEuler;
    Vec3 expected;
  };
  // Shoulder (1, 2, 0), arm 0.5, distance 5, in the target's frame.
  const Case cases[] = {
      {"unrotated", {0, 0, 0}, {0, 0, 0}, {1, 2.5f, -5}},
      {"moved", {3, 0, 10}, {0, 0, 0}, {4, 2.5f, 5}},
      {"turned to face +x", {0, 0, 0}, {0, 90, 0}, {-5, 2.5f, -1}},
  };
  for (const Case& c : cases) {
    Engine engine;
    World world{engine};
    SceneObject* target = world.CreateObject("Target");
    target->Node().SetPosition(c.targetPos);
    target->Node().SetEulerAngles(c.targetEuler);
    SceneObject* cam = world.CreateObject("Cam");
    auto* v = world.AddComponent<VirtualCamera>(*cam);
    auto* body = world.AddComponent<ThirdPersonFollow>(*cam);
    body->shoulderOffset = {1, 2, 0};
    body->verticalArmLength = 0.5f;
    body->cameraDistance = 5;
    v->follow = &target->Node();
    world.Activate(*cam);
    ExpectNear(body->TargetPosition(target->Node()), c.expected, 1e-5f, c.name);
    world.Tick(0.1f);
    ExpectNear(v->StatePosition(), c.expected, 1e-5f, c.name);
    // No lookAt is set here, so the camera takes its direction from the followed target.
    ExpectNear(cam->Node().Forward(), target->Node().Forward(), 1e-5f, c.name);
  }
}

// The shot a phone player sees: on every screen shape the followed target stands at the
// framing's screen height, and a portrait screen narrower than the reference keeps the reference's
// width of the scene in view (the field of view grows, up to its cap); a wider one keeps the
// authored angle; a screen on its side has the angle of the same screen held upright.
TEST(ScreenFraming, PlacesTheTargetAtItsScreenHeightAndKeepsTheWidthOnNarrowScreens) {
  struct Case {
    int width, height;
    float fov;  // vertical, degrees
  };
  const Case cases[] = {
      {1080, 1920, 60},     // the reference aspect
      {390, 844, 70.2f},    // narrower: tan(fov / 2) * aspect = tan(30) * 9 / 16
      {360, 800, 71.64f},   // narrower still
      {768, 1024, 60},      // wider: the authored angle
      {844, 390, 70.2f},    // landscape: as the same phone upright
      {915, 412, 71.6f},
      {1024, 768, 60},      // a tablet on its side
      {100, 1000, 80},      // the cap
  };
  // For 390x844 the aspect is 0.462, and 0.3248 / 0.462 = 0.703 is the tangent of 35.1 degrees, so
  // the angle is 70.2. For 100x1000 the same sum gives about 146 degrees, which the cap brings
  // down to 80.
  for (const Case& c : cases) {
    const std::string what = std::to_string(c.width) + "x" + std::to_string(c.height);
    Engine engine;
    engine.screenWidth = c.width;
    engine.screenHeight = c.height;
    World world{engine};
    SceneObject* runner = world.CreateObject("Runner");
    runner->Node().SetPosition({2, 0, 30});
    SceneObject* main = world.CreateObject("Main");
    world.AddComponent<CameraBrain>(*main);
    auto* camera = world.AddComponent<Camera>(*main);
    SceneObject* cam = world.CreateObject("Cam");
    auto* v = world.AddComponent<VirtualCamera>(*cam);
    v->fieldOfView = 60;
    v->follow = v->lookAt = &runner->Node();
    auto* body = world.AddComponent<ThirdPersonFollow>(*cam);
    body->shoulderOffset = {0, 5, 0};
    body->cameraDistance = 8;
    auto* framing = world.AddComponent<ScreenFraming>(*cam);
    framing->maxFieldOfView = 80;
    framing->screenY = 0.3f;
    world.Activate(*main);
    world.Activate(*cam);
    world.Activate(*runner);
    world.Tick(1 / 30.0f);

    EXPECT_NEAR(camera->fieldOfView, c.fov, 0.05f) << what;
    // The widened angle goes to the rendering camera only. Written back here, it would be widened
    // again on the next frame.
    EXPECT_FLOAT_EQ(v->fieldOfView, 60) << what << ": the authored angle is kept";
    const Vec3 at = camera->WorldToScreenPoint(runner->Node().Position());
    // Divided by the screen size, so the tolerance is the same thousandth of the screen for every
    // shape.
    EXPECT_NEAR(at.x / c.width, 0.5f, 1e-3f) << what;
    EXPECT_NEAR(at.y / c.height, 0.3f, 1e-3f) << what;
  }
}

}  // namespace

namespace {

TEST_F(RigTest, AShakeTurnsTheCameraAboutItsPlaceAndDiesAwayWithinItsSeconds) {
  MakeCamera("A", 10, {0, 2, 0});
  Tick();
  // Taken after the first tick, once the brain has placed the camera.
  const Quat rest = main->Node().Rotation();
  brain->Shake(3, 1);
  float largest = 0;
  for (int i = 0; i < 3; ++i) {
    world.Tick(0.07f);
    // A single tick may catch the shake near its rest angle, so the largest of three is kept.
    largest = std::max(largest, math::Angle(rest, main->Node().Rotation()));
    ExpectNear(CameraPosition(), {0, 2, 0}, 1e-5f, "the camera stays where it is placed");
  }
  EXPECT_GT(largest, 0.5f);
  EXPECT_LT(largest, 3 * 1.5f);
  // 23 ticks of 0.07 s make 1.61 s since the shake began, well past its 1 s.
  for (int i = 0; i < 20; ++i) world.Tick(0.07f);
  EXPECT_LT(math::Angle(rest, main->Node().Rotation()), 1e-3f) << "back at rest after the shake";
}

}  // namespace
