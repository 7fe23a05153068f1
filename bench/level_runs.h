#pragma once
// Whole runs of a level through the real main loop with nothing drawn, for the benchmarks and
// the allocation test. The autopilot plays; the game's own part of every frame (the input
// service and World::Tick) is timed and its heap allocations counted apart from the
// autopilot's and the observer's, which run before and after it.
#include <algorithm>
#include <chrono>
#include <ctime>
#include <string>
#include <vector>

#include "game/closets/closet.h"
#include "game/flow/game_state.h"
#include "game/game_types.h"
#include "game/player/player_movement.h"
#include "platform/app/app.h"
#include "platform/scene/scene_object.h"
#include "platform/scene/world.h"
#include "runner_delegate.h"

namespace level_runs {

// The program's count of heap allocations so far; programs that replace operator new set it.
using AllocationCount = long (*)();

inline AppOptions Options(const std::string& level) {
  RegisterGameTypes();
  AppOptions o;
  o.level = level;
  o.headless = true;
  o.backend = "none";
  o.maxSeconds = 240;
  return o;
}

// The runner's delegate, with or without its observer (run figures, digest, progress lines),
// measuring the frames between the autopilot and the observer.
class MeasuredRun : public RunnerDelegate {
 public:
  MeasuredRun(const AppOptions& options, bool observe, AllocationCount allocations = nullptr)
      : RunnerDelegate(options, true, false), observe_(observe), allocations_(allocations) {}

  void OnLevelLoaded(World& world) override {
    RunnerDelegate::OnLevelLoaded(world);
    steady_ = false;
    trackDone_ = false;
    reached_.clear();
  }
  void BeforeFrame(World& world, InputState& state) override {
    cpuStart_ = ThreadSeconds();
    frameStart_ = Clock::now();
    RunnerDelegate::BeforeFrame(world, state);
    if (allocations_) allocStart_ = allocations_();
    start_ = Clock::now();
  }
  void AfterFrame(World& world) override {
    const auto end = Clock::now();
    const long allocated = allocations_ ? allocations_() - allocStart_ : 0;
    const double seconds = std::chrono::duration<double>(end - start_).count();
    ++frames;
    gameSeconds += seconds;
    if (steady_) {
      ++steadyFrames;
      steadyAllocations += allocated;
      if (allocated > 0 && firstSteadyAllocFrame < 0) firstSteadyAllocFrame = world.Time().frameCount;
    }
    if (!steady_ && !trackDone_ && world.Time().frameCount % 10 == 0 && ClosetsReached(world) >= kSteadyCloset) {
      steady_ = true;
      steadyStartFrame = world.Time().frameCount;
    }
    // The track's end (the finish, the racks, the panels) is a change of scene, not steady play.
    if (const GameState* runState = GameStateOf(world); steady_ && runState && *runState != GameState::Playing) {
      steady_ = false;
      trackDone_ = true;
    }
    if (observe_) RunnerDelegate::AfterFrame(world);
    const double frame = std::chrono::duration<double>(Clock::now() - frameStart_).count();
    frameSeconds += frame;
    // The clock reads of the thread's CPU time lie outside both timed spans.
    if (frame - (ThreadSeconds() - cpuStart_) < kWaitedSeconds) {
      ++runFrames;
      runGameSeconds += seconds;
      runFrameSeconds += frame;
    }
  }
  bool Finished(World& world) override { return observe_ && RunnerDelegate::Finished(world); }
  // Quiet: the figures are the caller's to print.
  int Summary(World& world) override {
    gameTime = world.Time().timeSinceLevelLoad;
    return observe_ && Stats().Result(world) == "success" ? 0 : 1;
  }

  int frames = 0;
  double gameSeconds = 0;  // wall time spent in the game's part of the frames
  double frameSeconds = 0;  // and in the whole frames: the autopilot, the game, the observer
  // The same over the frames in which the thread ran throughout: on a busy machine a frame
  // that waited for a core counts its wait, hundreds of times the frame itself.
  int runFrames = 0;
  double runGameSeconds = 0, runFrameSeconds = 0;
  float gameTime = 0;      // game time simulated
  int steadyFrames = 0;
  long steadyAllocations = 0;
  int steadyStartFrame = -1;
  int firstSteadyAllocFrame = -1;

 private:
  using Clock = std::chrono::steady_clock;
  // A frame whose wall time exceeds its thread's CPU time by more waited (a scheduler's slice
  // is a millisecond or more; a frame without a GPU does not wait for anything else).
  static constexpr double kWaitedSeconds = 50e-6;
  static double ThreadSeconds() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
  }

  // Steady play starts once the third closet (the first of the second set) has taken a
  // garment: the first set's closets, and the sets cloned while the pools were empty, have then
  // each been placed, filled and sent off. Filled closets leave with the runner rather than go
  // back to a pool, so the level's first sets are all fresh clones.
  static constexpr int kSteadyCloset = 3;
  int ClosetsReached(World& world) {
    for (const auto& o : world.Objects()) {
      if (o->IsTemplate()) continue;
      const Closet* c = o->GetComponent<Closet>();
      if (c && (c->curDressInd > 0 || c->released) &&
          std::find(reached_.begin(), reached_.end(), c) == reached_.end())
        reached_.push_back(c);
    }
    return static_cast<int>(reached_.size());
  }

  bool observe_;
  AllocationCount allocations_;
  bool steady_ = false;
  bool trackDone_ = false;
  std::vector<const Closet*> reached_;
  long allocStart_ = 0;
  double cpuStart_ = 0;
  Clock::time_point start_, frameStart_;
};

}  // namespace level_runs
