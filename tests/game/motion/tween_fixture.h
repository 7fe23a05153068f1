#pragma once
// The world the library's tween tests share: one object whose behaviour owns the tasks and
// one target object they drive, with the first frame already run so that a task's first step
// reads a frame's delta time.
#include <gtest/gtest.h>

#include "platform/scene/world.h"

constexpr float kDt = 1.0f / 30.0f;

inline void ExpectVecNear(Vec3 actual, Vec3 expected, float tolerance = 1e-4f) {
  EXPECT_NEAR(actual.x, expected.x, tolerance);
  EXPECT_NEAR(actual.y, expected.y, tolerance);
  EXPECT_NEAR(actual.z, expected.z, tolerance);
}

struct TweenWorld : ::testing::Test {
  Engine engine;
  World world{engine};
  SceneObject* host = nullptr;
  Behaviour* owner = nullptr;
  SceneObject* target = nullptr;

  void SetUp() override {
    world.BeginLoading();
    host = world.CreateObject("Host");
    owner = world.AddComponent<Behaviour>(*host);
    target = world.CreateObject("Target");
    AddToTarget();
    world.FinishLoading();
    world.Tick(kDt);
  }
  // Components the target needs before the level finishes loading.
  virtual void AddToTarget() {}

  // Frames until the task ends (its first step runs inside StartTask), or -1 after limit.
  int FramesToEnd(TaskHandle h, int limit = 400) {
    for (int i = 1; i <= limit; ++i) {
      world.Tick(kDt);
      if (!owner->IsTaskRunning(h)) return i;
    }
    return -1;
  }
};
