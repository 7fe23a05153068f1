#pragma once
#include <memory>

#include "autopilot.h"
#include "game/campaign/campaign_play.h"
#include "platform/app/app.h"
#include "run_stats.h"

// The game's side of the main loop: the autopilot's input, progress lines, the end of a run
// and its summary.
class RunnerDelegate : public AppDelegate {
 public:
  // The level the game plays when none is named, from the game's folder (a campaign starts
  // from the list beside it).
  static constexpr const char* kDefaultLevel = "levels/default/level.json";
  RunnerDelegate(const AppOptions& options, bool autopilot, bool reloadAtEnd)
      : options_(options),
        autopilotOn_(autopilot),
        reloadAtEnd_(reloadAtEnd),
        autopilot_(reloadAtEnd, options.headless ? 0 : kWatchedPanelFrames) {}
  // Plays the campaign rather than the options' one level: scene 0 is its current level.
  void PlayCampaign(std::unique_ptr<CampaignPlay> campaign) { campaign_ = std::move(campaign); }
  std::string SceneFile(Engine& engine, const std::string& authored) override;
  void OnLevelLoaded(World& world) override;
  void BeforeFrame(World& world, InputState& state) override;
  void AfterFrame(World& world) override;
  bool Finished(World& world) override;
  void OnQuit(World&) override { quit_ = true; }
  // The game's figures of the moment: distance, closets, troop, outfits and the game state.
  void StatusLine(World& world, char* out, size_t size) override;
  // A live reload with --keep-position: the runner goes on from the distance it had reached.
  void BeforeLiveReload(World& world) override;
  void AfterLiveReload(World& world) override;
  // The level editor's play from here: the runner starts at that distance.
  void StartAt(World& world, float distance) override;
  nlohmann::json GameDump(World& world) override;
  int Summary(World& world) override;

  const RunStats& Stats() const { return stats_; }
  int Loads() const { return loads_; }

 private:
  void Progress(World& world);
  // A campaign level's run ended: its score and stars are kept, a win opens the next level.
  void RecordCampaignRun(World& world, bool success);

  // In a window the autopilot leaves a result panel up for two seconds before it plays again.
  static constexpr int kWatchedPanelFrames = 60;
  const AppOptions& options_;
  bool autopilotOn_;
  bool reloadAtEnd_;  // the run ends once the success panel's button has loaded the level again
  Autopilot autopilot_;
  RunStats stats_;
  int loads_ = 0;
  int resultFrames_ = 0;  // frames since a result panel came up
  bool quit_ = false;     // the player ended the session
  float keptZ_ = 0;       // the runner's distance before a live reload
  std::unique_ptr<CampaignPlay> campaign_;
  std::string sceneFile_;  // the level file loaded last
};
