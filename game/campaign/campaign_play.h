#pragma once
#include <functional>
#include <memory>
#include <string>

#include "game/campaign/campaign.h"
#include "game/progress/progress.h"
#include "game/progress/progress_store.h"

class KeptValues;

// The campaign as one player goes through it: which level is up, what a finished run changes,
// and what the loaded level may show of it. A won run opens the next level; the panel's button
// (which loads scene 0) then plays it, and after a lost run the same level again.
class CampaignPlay {
 public:
  // store: where progress is kept (a file, the page's storage); none keeps it for this session
  // only.
  CampaignPlay(Campaign campaign, std::unique_ptr<ProgressStore> store);

  // Reads the kept progress and starts at the highest level reached. warning: a bad kept
  // value was moved aside.
  void Start(std::string* warning);

  // A player (not the autopilot) who has gone past the first level starts the session on the
  // campaign's level select (its `select` scene), from which PLAY goes on at the level reached.
  void SelectAtStart(bool on) { selectAtStart_ = on; }

  int Current() const { return current_; }
  // The scene given last is the level select.
  bool OnSelect() const { return onSelect_; }
  // Makes endless level `number` and gives its file, or empty with why. A setting of the
  // program's, so that a build without the level generator (the page) does not carry it.
  using EndlessMaker = std::function<std::string(int number, const Campaign& campaign, std::string* why)>;
  void MakeEndlessWith(EndlessMaker maker) { endlessMaker_ = std::move(maker); }

  // The file scene 0 loads now: the level select at the start of a session (see
  // SelectAtStart), else the current campaign level, or past the last one an endless level,
  // made on first use (the last campaign level when none can be made, with why in `note`).
  std::string SceneFile(std::string* note);

  // Puts into the engine's kept values what the level shows: its number ("campaign/level"),
  // the campaign's length ("campaign/count"), the highest level reached ("campaign/highest"),
  // every level's best ("best/<levelId>/points", "best/<levelId>/stars") and the stars of each
  // campaign level by number ("campaign/<n>/stars", for the level select).
  void Share(KeptValues& kept) const;

  // A run of the current level ended. A win keeps its score and stars and opens the next
  // level, saved at once when progress is kept; false with why when that failed.
  bool RunEnded(bool success, const std::string& levelId, int points, int stars, std::string* why);
  // Before scene 0 is loaded again: go on to the level the last run opened, or to one the
  // player picked ("campaign/choice" in kept values, a level reached already).
  void BeforeReload(KeptValues& kept);

  const Progress& Kept() const { return progress_; }

 private:
  Campaign campaign_;
  std::unique_ptr<ProgressStore> store_;
  Progress progress_;
  int current_ = 1;
  bool advance_ = false;
  bool selectAtStart_ = false;
  bool started_ = false;  // a scene has been given
  bool onSelect_ = false;
  EndlessMaker endlessMaker_;
  int endlessMade_ = 0;  // the endless level now made
  std::string endlessFile_;
};
