#pragma once
#include <cstdio>
#include <vector>

#include "platform/app/app.h"
#include "run_outcome.h"
#include "run_stats.h"
#include "sim_player.h"

class Hazard;
class ProgressBar;

// One run of a level by a simulated player through the real main loop, nothing drawn. It ends
// when the runner dies (the moment the run fails, not when the panel shows), on the success
// panel, or at the options' game time limit.
class BalanceRun : public AppDelegate {
 public:
  BalanceRun(const PlayerModel& model, uint64_t seed) : player_(model, seed), seed_(seed) {}
  // Lines for what the player noticed and did, and how the run ended (nullptr: none).
  void SetTrace(std::FILE* out) {
    trace_ = out;
    player_.SetTrace(out);
  }
  void OnLevelLoaded(World& world) override;
  void BeforeFrame(World& world, InputState& state) override { player_.Play(world, state); }
  void AfterFrame(World& world) override;
  bool Finished(World&) override { return done_; }
  int Summary(World& world) override;

  const RunOutcome& Outcome() const { return outcome_; }
  // Plays one whole run headless and returns how it went.
  static RunOutcome Play(const std::string& level, const PlayerModel& model, uint64_t seed, float maxSeconds = 240,
                         std::FILE* trace = nullptr);

 private:
  void Track(World& world);

  SimPlayer player_;
  std::FILE* trace_ = nullptr;
  uint64_t seed_;
  RunStats stats_;
  RunOutcome outcome_;
  size_t scanned_ = 0;
  std::vector<const Hazard*> hazards_;
  const ProgressBar* bar_ = nullptr;
  bool started_ = false;
  float startZ_ = 0;
  bool reachedRacks_ = false;
  bool done_ = false;
};
