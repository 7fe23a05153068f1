/*
 * Checks how input becomes movement and what stops or limits the runner. The tests change the
 * fixture's input state, which Tick hands to the engine before the world advances, then compare
 * the runner's position or fields across frames. That state outlives both Tick and Load, so a test
 * that runs several cases resets it or sets it anew for the next one.
 */
#include <gtest/gtest.h>

#include "tests/game/player/run_fixture.h"

namespace {

using run_fixture::kDt;
using run_fixture::Level;
using run_fixture::RunFixture;

void Hold(InputState& s, Key k, bool on) { s.keys[static_cast<size_t>(k)] = on; }

TEST_F(RunFixture, SteeringAddsKeysAndTouchUpToTwiceHorSpeed) {
  struct Case {
    const char* what;
    float key;         // -1 left, +1 right, 0 none
    float touchPx;     // finger travel per frame (touchDeltaX is 10)
    float expectedVx;  // units per second once both have ramped up (horSpeed 5)
  };
  // Key and touch each give an axis from -1 to 1, and their sum is scaled by horSpeed. A travel of
  // 20 px asks for 20 / 10 = 2 and is cut to 1, so with the key it makes (1 + 1) * 5 = 10.
  const Case cases[] = {
      {"no input", 0, 0, 0},
      {"key", 1, 0, 5},
      {"touch", 0, 10, 5},
      {"touch asking for 2 gets 1", 0, 20, 5},
      {"key and touch together", 1, 20, 10},
      {"key against touch", -1, 10, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The level text already holds a boundaryX of 2, so the later value has to win; otherwise the
    // runner would stop at the edge before the speed is measured.
    Load(Level(R"(, "boundaryX": 1000)"));
    input = InputState{};
    input.pointerDown = c.touchPx != 0;
    Hold(input, Key::Right, c.key > 0);
    Hold(input, Key::Left, c.key < 0);
    // Twenty frames are 0.67 s, while the key needs 0.33 s and the touch 0.25 s to ramp up.
    for (int i = 0; i < 20; ++i) {  // the key axis ramps at 3/s, the touch at 4/s
      input.pointer.x += c.touchPx;
      Tick();
    }
    // Measured over a single further frame, so the ramp does not lower the result.
    const Vec3 before = runner->Node().Position();
    input.pointer.x += c.touchPx;
    Tick();
    const Vec3 after = runner->Node().Position();
    EXPECT_NEAR((after.x - before.x) / kDt, c.expectedVx, 1e-3f);
    EXPECT_NEAR((after.z - before.z) / kDt, 10, 1e-3f) << "forward at verSpeed whatever the steering";
  }
}

TEST_F(RunFixture, ARunnerPushedPastTheBoundaryStopsExactlyOnIt) {
  for (Key k : {Key::Right, Key::Left}) {
    Load(Level());
    input = InputState{};
    Hold(input, k, true);
    input.pointerDown = true;
    for (int i = 0; i < 60; ++i) {
      input.pointer.x += k == Key::Right ? 30.0f : -30.0f;
      Tick();
    }
    // Exact equality holds only if the position is clamped to the boundary, not merely stopped
    // near it.
    EXPECT_EQ(runner->Node().Position().x, k == Key::Right ? 2.0f : -2.0f);
  }
}

TEST_F(RunFixture, TouchAxisRampsAtFourPerSecondAndFallsBackWhenTheFingerRestsOrLifts) {
  Load(Level());
  const float step = 4 * kDt;
  // The finger lands (no travel on that frame), then moves 2 x touchDeltaX a frame.
  input.pointerDown = true;
  Tick();
  EXPECT_EQ(runner->touchAcc, 0);
  for (int i = 1; i <= 10; ++i) {
    input.pointer.x += 20;
    Tick();
    // The step is 4/30 = 0.133, so frame 7 gives 0.933 and frame 8 is the first to be capped at 1.
    EXPECT_NEAR(runner->touchAcc, std::min(1.0f, i * step), 1e-5f) << "frame " << i;
  }
  // Resting on the screen and lifting the finger fall back alike.
  for (bool lift : {false, true}) {
    SCOPED_TRACE(lift ? "lifted" : "resting");
    input.pointerDown = !lift;
    for (int i = 1; i <= 10; ++i) {
      Tick();
      EXPECT_NEAR(runner->touchAcc, std::max(0.0f, 1 - i * step), 1e-5f) << "frame " << i;
    }
    // Brings the axis back to 1, which takes 8 of these 10 frames, so that the lifted case starts
    // from the top as well.
    input.pointerDown = true;
    for (int i = 0; i < 10; ++i) {
      input.pointer.x += 20;
      Tick();
    }
  }
}

TEST_F(RunFixture, OutsidePlayingOrOnTheIronTheRunnerNeitherMovesNorShoots) {
  struct Case {
    const char* what;
    GameState state;
    bool ironControlled;
  };
  for (const Case& c : {Case{"completed", GameState::Completed, false}, Case{"failed", GameState::Failed, false},
                        Case{"filling racks", GameState::FillRack, false},
                        Case{"on the iron", GameState::Playing, true}}) {
    SCOPED_TRACE(c.what);
    // The target is in reach from the start, so only the state or the iron can hold back the fire.
    Load(Level("", run_fixture::Target("T", 3)));
    Ticks(3);
    gm->gameState = c.state;
    runner->ironControlled = c.ironControlled;
    const Vec3 at = runner->Node().Position();
    input = InputState{};
    Hold(input, Key::Right, true);
    Ticks(60);
    EXPECT_EQ(runner->Node().Position(), at);
    EXPECT_EQ(BulletCount(), 0);
  }
}

TEST_F(RunFixture, ANodeMovedWhileOnTheIronIsWhereTheRunContinues) {
  Load(Level());
  Ticks(3);
  runner->ironControlled = true;
  runner->Node().SetPosition(Vec3(1, 0, 50));
  Tick();
  runner->ironControlled = false;
  // The run goes on from pos and not from the node, so without this copy it would resume from the
  // place where the iron took over.
  runner->pos = runner->Node().Position();  // what the station's release does
  Tick();
  EXPECT_NEAR(runner->Node().Position().z, 50 + 10 * kDt, 1e-4f);
  EXPECT_EQ(runner->Node().Position().x, 1);
}

TEST_F(RunFixture, FireRateAndRangeStayInsideTheirBounds) {
  Load(Level());
  Tick();
  // The set-up adds 1 to each: curSpeed 1 -> 2, range 9 -> 10.
  EXPECT_EQ(runner->clothData.curSpeed, 2);
  EXPECT_EQ(runner->clothData.range, 10);
  struct Case {
    float inc;
    float speed;  // bounds 0.5 .. 10
    float range;  // bounds 1 .. 30
  };
  for (Case c : {Case{1.5f, 3.5f, 11.5f}, Case{-1000, 0.5f, 1}, Case{1000, 10, 30}}) {
    // Both calls add to the current value, so the start is restored for the next case: 2 + 1.5 =
    // 3.5 and 10 + 1.5 = 11.5, while steps of 1000 end on a bound.
    runner->clothData.curSpeed = 2;
    runner->clothData.range = 10;
    runner->SetSpeed(c.inc);
    runner->SetRange(c.inc);
    EXPECT_EQ(runner->clothData.curSpeed, c.speed) << c.inc;
    EXPECT_EQ(runner->clothData.range, c.range) << c.inc;
  }
}

}  // namespace
