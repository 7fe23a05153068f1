#pragma once
#include <cstdint>
#include <string>

#include "autopilot.h"
#include "monkey_input.h"
#include "platform/app/app.h"
#include "platform/core/random.h"
#include "run_stats.h"
#include "soak_invariants.h"

// One monkey run: seeded random input from the first frame to a result panel (held a second,
// so stray taps may hit its reload button) or the frame limit, with the invariants checked
// after every frame. An assisted run lets the autopilot play between the monkey's stretches,
// so that the finish and the racks see random input too.
class MonkeyDelegate : public AppDelegate {
 public:
  MonkeyDelegate(uint64_t seed, bool assisted, int width, int height, int maxFrames);
  void OnLevelLoaded(World& world) override;
  void BeforeFrame(World& world, InputState& state) override;
  void AfterFrame(World& world) override;
  bool Finished(World& world) override;

  const std::string& Fault() const { return fault_; }
  void OnQuit(World& world) override;
  // "success", "failure", "quit" (an Esc press ended it) or "timeout" (no result within the
  // run's frames or game time).
  const std::string& Result() const { return result_; }
  // Frames drawn to the screen with the GPU (every frame with --gpu).
  int FramesDrawn() const { return framesDrawn_; }
  int Loads() const { return loads_; }
  int Frames() const { return frames_; }
  bool ReachedRacks() const { return reachedRacks_; }

 private:
  static constexpr int kStretch = 45;  // frames of one hand before the other may take over

  MonkeyInput monkey_;
  Autopilot autopilot_;
  Random coin_;
  SoakInvariants invariants_;
  RunStats stats_;
  bool assisted_;
  bool monkeyPlays_ = true;
  int maxFrames_;
  int frames_ = 0;
  int framesDrawn_ = 0;
  int loads_ = 0;
  int resultFrames_ = 0;
  bool reachedRacks_ = false;
  std::string result_ = "timeout";
  std::string fault_;
};
