/*
 * Connects the main loop's callbacks to the autopilot, the run's statistics and an optional
 * campaign. SceneFile picks the level, OnLevelLoaded clears the figures of the previous load, and
 * AfterFrame observes the world and notices the result panel. The count of panel frames kept there
 * decides in Finished when a normal run ends, and Summary prints the figures and yields the exit
 * code. The live reload calls carry the runner's distance across in keptZ_.
 */
#include "runner_delegate.h"

#include <algorithm>
#include <cinttypes>
#include <cmath>
#include <cstdio>

#include "game/dump/game_dump.h"
#include "game/flow/game_state.h"
#include "game/player/player_movement.h"
#include "game/score/score_keeper.h"
#include "platform/scene/engine.h"
#include "platform/core/game_time.h"
#include "platform/core/printable.h"
#include "platform/scene/scene_object.h"
#include "platform/scene/world_clock.h"
#include "platform/scene/world_objects.h"

namespace {
constexpr int kProgressFrames = 150;  // a line every five seconds of game time
constexpr int kPanelFrames = 30;      // a second of the result panel before the run ends
// Indexed by outfit type in step with RunStats::hungByType, so it needs one name for each of that
// array's six slots, in the same order.
const char* const kTypeNames[] = {"TShirt", "Trouser", "Skirt", "Shoes", "Socks", "Towels"};
}  // namespace

// Without a campaign the authored path is used as it is. With one, BeforeReload gets the engine's
// kept data before the level is chosen, and Share gets it afterwards. A note from the campaign is
// only printed and does not stop the load.
std::string RunnerDelegate::SceneFile(Engine& engine, const std::string& authored) {
  sceneFile_ = authored;
  if (!campaign_) return sceneFile_;
  campaign_->BeforeReload(engine.kept);
  std::string note;
  sceneFile_ = campaign_->SceneFile(&note);
  if (!note.empty()) std::fprintf(stderr, "%s\n", Printable(note).c_str());
  campaign_->Share(engine.kept);
  return sceneFile_;
}

void RunnerDelegate::OnLevelLoaded(World& world) {
  ++loads_;
  autopilot_.Reset();
  // After a reload the figures describe the new run; the summary says that a reload happened.
  stats_.Reset();
  // Lets the next result panel be announced and recorded again, once for each load.
  resultFrames_ = 0;
  std::printf("loaded %s (%zu objects)\n", Printable(sceneFile_.empty() ? options_.level : sceneFile_).c_str(),
              ObjectsOf(world).size());
  if (campaign_ && campaign_->OnSelect()) std::printf("level select (campaign at level %d)\n", campaign_->Current());
  else if (campaign_) std::printf("campaign level %d\n", campaign_->Current());
}

void RunnerDelegate::BeforeFrame(World& world, InputState& state) {
  if (autopilotOn_) autopilot_.Play(world, state);
}

void RunnerDelegate::AfterFrame(World& world) {
  stats_.Observe(world);
  const std::string result = stats_.Result(world);
  // The counter moves only on frames where a panel is up, because the empty test comes first. It
  // is 0 just once per load, so the run is printed and recorded a single time.
  if (!result.empty() && resultFrames_++ == 0) {
    std::printf("result panel: %s at frame %d (t=%.1fs)\n", result.c_str(), TimeOf(world).frameCount,
                TimeOf(world).timeSinceLevelLoad);
    RecordCampaignRun(world, result == "success");
  }
  if (TimeOf(world).frameCount % kProgressFrames == 0) Progress(world);
}

// Without a score keeper the run is recorded with an empty level id, no points and no stars. A
// refusal from RunEnded is reported on stderr and the session goes on.
void RunnerDelegate::RecordCampaignRun(World& world, bool success) {
  if (!campaign_) return;
  const ScoreKeeper* keeper = ScoreKeeper::instance(world);
  std::string why;
  if (!campaign_->RunEnded(success, keeper ? keeper->levelId : "", keeper ? keeper->Points() : 0,
                           keeper ? keeper->Stars(success) : 0, &why))
    std::fprintf(stderr, "%s\n", Printable(why).c_str());
}

void RunnerDelegate::Progress(World& world) {
  char line[160];
  StatusLine(world, line, sizeof line);
  std::printf("t=%.1fs %s\n", TimeOf(world).timeSinceLevelLoad, line);
}

// Distance is the runner's z. A missing runner shows as 0 and a missing state as "none"; text
// longer than size is cut off but still terminated.
void RunnerDelegate::StatusLine(World& world, char* out, size_t size) {
  const GameState* runState = GameStateOf(world);
  const char* phase = runState ? GameStateName(*runState) : "none";
  const PlayerMovement* pm = PlayerMovement::instance(world);
  const float z = pm ? pm->Node().Position().z : 0;
  std::snprintf(out, size, "distance %.1f, closets filled %d, troop %d, outfits %d, phase %s", z,
                stats_.closetsFilled(), stats_.troop, stats_.outfitsGathered, phase);
}

bool RunnerDelegate::Finished(World& world) {
  // In this mode the panel count is ignored: the level must have been loaded a second time and its
  // frame count must have reached 30.
  if (reloadAtEnd_) return loads_ >= 2 && TimeOf(world).frameCount >= kPanelFrames;
  return resultFrames_ >= kPanelFrames;
}

nlohmann::json RunnerDelegate::GameDump(World& world) { return DumpGame(world); }

int RunnerDelegate::Summary(World& world) {
  std::string result = stats_.Result(world);
  // Quitting outranks a panel that is already up, so a run quit on the success panel is summed up
  // as "quit", and its stars are asked for as if it had not succeeded.
  if (quit_) result = "quit";
  if (result.empty()) result = "timeout";
  std::printf("result: %s\n", result.c_str());
  // The first load is not a reload: three loads print 2.
  if (loads_ > 1) std::printf("reloads: %d\n", loads_ - 1);
  const GameState* runState = GameStateOf(world);
  std::printf("state: %s\n", runState ? GameStateName(*runState) : "none");
  std::printf("game time: %.2f\n", TimeOf(world).timeSinceLevelLoad);
  std::printf("frames: %d\n", TimeOf(world).frameCount);
  std::printf("closets filled: %d\n", stats_.closetsFilled());
  std::printf("troop: %d\n", stats_.troop);
  std::printf("gates passed: %d\n", stats_.gatesPassed());
  std::printf("outfits gathered: %d\n", stats_.outfitsGathered);
  std::printf("outfits hung: %d (", stats_.outfitsHung);
  for (size_t t = 0; t < stats_.hungByType.size(); ++t)
    std::printf("%s%s %d", t ? ", " : "", kTypeNames[t], stats_.hungByType[t]);
  std::printf(")\n");
  std::printf("garments ironed: %d\n", stats_.garmentsIroned);
  // As the result panel says it: the game's own count of the run.
  if (const ScoreKeeper* k = ScoreKeeper::instance(world)) {
    std::printf("score: %d\n", k->Points());
    std::printf("stars: %d\n", k->Stars(result == "success"));
    if (!k->Cause().empty()) std::printf("ended by: %s\n", Printable(k->Cause()).c_str());
    // A finished run went the whole way, though the bar stops a step short of the finish.
    const float way = result == "success" ? 1.0f : k->Progress();
    // Rounded down, so a progress of 0.996 prints 99% and not a finished 100%.
    std::printf("progress: %d%%\n", static_cast<int>(std::floor(way * 100)));
  }
  // Padded to 16 hex digits, so digests of two runs can be compared as text.
  std::printf("digest: %016" PRIx64 "\n", stats_.digest);
  // The exit code: 0 for a win or a quit, 1 for a failure or a timeout.
  return result == "success" || result == "quit" ? 0 : 1;
}

void RunnerDelegate::BeforeLiveReload(World& world) {
  const PlayerMovement* runner = PlayerMovement::instance(world);
  // With no runner 0 is kept, which AfterLiveReload can only use to raise a negative start.
  keptZ_ = runner ? runner->Node().Position().z : 0.0f;
}

// Overwrites any distance kept from a reload and shares the placing with AfterLiveReload.
void RunnerDelegate::StartAt(World& world, float distance) {
  keptZ_ = distance;
  AfterLiveReload(world);
}

void RunnerDelegate::AfterLiveReload(World& world) {
  // Before the first frame: the runner reads its position from its node when it starts.
  PlayerMovement* runner = PlayerMovement::instance(world);
  if (!runner) return;
  Vec3 p = runner->Node().Position();
  // Moves the runner forward only: with a level start at z 5, a kept 80 gives 80, while a kept 0
  // leaves 5. The other coordinates stay as the level set them.
  p.z = std::max(p.z, keptZ_);
  runner->Node().SetPosition(p);
}
