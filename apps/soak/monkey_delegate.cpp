#include "monkey_delegate.h"

#include "game/flow/game_state.h"
#include "platform/core/game_time.h"
#include "platform/render/gpu_device.h"
#include "platform/render/render_stats.h"
#include "platform/scene/engine.h"
#include "platform/scene/scene_object.h"
#include "platform/scene/world_clock.h"

namespace {
constexpr int kPanelFrames = 30;  // a second of the result panel ends the run
}

MonkeyDelegate::MonkeyDelegate(uint64_t seed, bool assisted, int width, int height, int maxFrames)
    : monkey_(seed, width, height), coin_(seed ^ 0x9e3779b97f4a7c15ull), assisted_(assisted),
      maxFrames_(maxFrames) {}

void MonkeyDelegate::OnLevelLoaded(World& world) {
  ++loads_;
  resultFrames_ = 0;
  autopilot_.Reset();
  const std::string fault = invariants_.OnLevelLoaded(world);
  if (fault_.empty() && !fault.empty()) fault_ = "load " + std::to_string(loads_) + ": " + fault;
}

void MonkeyDelegate::BeforeFrame(World& world, InputState& state) {
  // On the track a random stretch often ends the run at a hazard; it takes fewer of them there so
  // that most assisted runs reach the finish, where it takes half.
  if (assisted_ && frames_ % kStretch == 0) {
    const GameState* runState = GameStateOf(world);
    const bool onTrack = !runState || *runState == GameState::Playing;
    monkeyPlays_ = coin_.Value() < (onTrack ? 0.1f : 0.5f);
  }
  if (!assisted_ || monkeyPlays_) monkey_.Step(state);
  else autopilot_.Play(world, state);
}

void MonkeyDelegate::OnQuit(World&) {
  if (resultFrames_ == 0) result_ = "quit";
}

void MonkeyDelegate::AfterFrame(World& world) {
  ++frames_;
  if (const GpuDevice* gpu = EngineOf(world).gpu; gpu && gpu->screenWanted && gpu->Stats().drawCalls > 0) ++framesDrawn_;
  if (fault_.empty()) {
    const std::string fault = invariants_.Check(world);
    if (!fault.empty()) fault_ = "frame " + std::to_string(TimeOf(world).frameCount) + ": " + fault;
  }
  reachedRacks_ = reachedRacks_ || invariants_.ReachedRacks();
  const std::string result = stats_.Result(world);
  if (result.empty()) return;
  result_ = result;
  ++resultFrames_;
}

bool MonkeyDelegate::Finished(World&) {
  return !fault_.empty() || resultFrames_ >= kPanelFrames || frames_ >= maxFrames_;
}
