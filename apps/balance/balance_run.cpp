/*
 * Plays one level with a simulated player inside the App loop and records how the run went. Play
 * builds the options and hands App a BalanceRun; through the callbacks the player acts before each
 * frame, and AfterFrame then measures the run and decides whether it has ended. Summary adds the
 * collected figures to the outcome, which Play returns.
 */
#include "balance_run.h"

#include "game/flow/game_state.h"
#include "game/hud/progress_bar.h"
#include "game/player/hazard.h"
#include "game/player/player_movement.h"
#include "game/score/score_keeper.h"
#include "platform/core/game_time.h"
#include "platform/scene/scene_object.h"
#include "platform/scene/world_clock.h"
#include "platform/scene/world_objects.h"

// Pointers kept from an earlier level's objects must not be used again, so they are cleared before
// Track scans the new world.
void BalanceRun::OnLevelLoaded(World& world) {
  player_.Reset();
  stats_.Reset();
  outcome_ = RunOutcome{};
  outcome_.seed = seed_;
  scanned_ = 0;
  hazards_.clear();
  bar_ = nullptr;
  started_ = false;
  reachedRacks_ = false;
  done_ = false;
  Track(world);
}

// scanned_ remembers how far the list has been read, so each call looks only at objects added
// since the last; this needs new objects to join at the end of the list.
void BalanceRun::Track(World& world) {
  const auto& objects = ObjectsOf(world);
  for (; scanned_ < objects.size(); ++scanned_) {
    const SceneObject& o = *objects[scanned_];
    if (o.IsTemplate()) continue;
    if (const auto* h = o.GetComponent<Hazard>()) hazards_.push_back(h);
    if (const auto* b = o.GetComponent<ProgressBar>(); b && !bar_) bar_ = b;
  }
}

void BalanceRun::AfterFrame(World& world) {
  stats_.Observe(world);
  Track(world);
  const GameState* runState = GameStateOf(world);
  const PlayerMovement* pm = PlayerMovement::instance(world);
  if (!runState || !pm) return;
  const float z = pm->Node().Position().z;
  if (!started_) {
    started_ = true;
    startZ_ = z;
  }
  if (*runState == GameState::Playing) {
    // Outside Playing the distance stands still, so a failed run keeps the value of its last
    // playing frame.
    outcome_.distance = z - startZ_;
    if (bar_) outcome_.progress = bar_->Shown() < 0 ? 0 : bar_->Shown();
  }
  reachedRacks_ = reachedRacks_ || *runState == GameState::FillRack;
  if (*runState == GameState::Failed) {
    outcome_.end = RunOutcome::End::Hazard;
    outcome_.cause = "unknown";
    // There is no break: if several hazards have fired, the last in the list names the cause.
    for (const Hazard* h : hazards_)
      if (h->Fired()) {
        outcome_.cause = h->Object().name;
        outcome_.noticedAhead = player_.NoticedAhead(h->Object());
      }
    if (trace_)
      std::fprintf(trace_, "t=%.2f ended by %s at x %.2f z %.1f\n", TimeOf(world).timeSinceLevelLoad,
                   outcome_.cause.c_str(), pm->Node().Position().x, z);
    done_ = true;
  } else if (stats_.Result(world) == "success") {
    outcome_.end = RunOutcome::End::Success;
    outcome_.cause = "finished";
    outcome_.progress = 1;
    done_ = true;
  }
}

int BalanceRun::Summary(World& world) {
  // Timeout still in place means that AfterFrame saw neither a failure nor a success.
  if (outcome_.end == RunOutcome::End::Timeout) {
    const GameState* runState = GameStateOf(world);
    const bool racks = reachedRacks_ || (runState && *runState != GameState::Playing);
    outcome_.cause = racks ? "timeout at the racks" : "timeout on the track";
  }
  outcome_.closetsFilled = stats_.closetsFilled();
  outcome_.gatesPassed = stats_.gatesPassed();
  outcome_.outfitsHung = stats_.outfitsHung;
  outcome_.garmentsIroned = stats_.garmentsIroned;
  outcome_.troop = stats_.troop;
  if (const ScoreKeeper* k = ScoreKeeper::instance(world)) {
    outcome_.score = k->Points();
    outcome_.stars = k->Stars(outcome_.end == RunOutcome::End::Success);
  }
  outcome_.gameTime = TimeOf(world).timeSinceLevelLoad;
  outcome_.digest = stats_.digest;
  return outcome_.end == RunOutcome::End::Success ? 0 : 1;
}

RunOutcome BalanceRun::Play(const std::string& level, const PlayerModel& model, uint64_t seed, float maxSeconds,
                            std::FILE* trace) {
  AppOptions o;
  o.level = level;
  o.headless = true;
  o.backend = "none";
  o.seed = seed;
  o.maxSeconds = maxSeconds;
  o.liveReload = "never";
  // run must outlive the App that calls back into it; the outcome is copied out before run goes
  // away.
  BalanceRun run(model, seed);
  run.SetTrace(trace);
  App(o, run).Run();
  return run.Outcome();
}
