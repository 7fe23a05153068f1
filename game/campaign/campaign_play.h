#pragma once
#include <memory>
#include <string>

#include "game/campaign/campaign.h"
#include "game/progress/progress.h"
#include "game/progress/progress_file.h"

class KeptValues;

// The campaign as one player goes through it: which level is up, what a finished run changes,
// and what the loaded level may show of it. A won run opens the next level; the panel's button
// (which loads scene 0) then plays it, and after a lost run the same level again.
class CampaignPlay {
 public:
  // file: where progress is kept; none keeps it for this session only.
  CampaignPlay(Campaign campaign, std::unique_ptr<ProgressFile> file);

  // Reads the kept progress and starts at the highest level reached. warning: a bad progress
  // file was moved aside.
  void Start(std::string* warning);

  int Current() const { return current_; }
  // The file scene 0 loads now: the current campaign level, or past the last one an endless
  // level, generated on first use into the campaign's folder (the last campaign level when
  // that cannot be written, with why in `note`).
  std::string SceneFile(std::string* note);

  // Puts into the engine's kept values what the level shows: its number ("campaign/level"),
  // the campaign's length ("campaign/count"), the highest level reached ("campaign/highest"),
  // every level's best ("best/<levelId>/points", "best/<levelId>/stars") and the stars of each
  // campaign level by number ("campaign/<n>/stars", for the level select).
  void Share(KeptValues& kept) const;

  // A run of the current level ended. A win keeps its score and stars and opens the next
  // level, saved at once when progress is kept in a file; false with why when that failed.
  bool RunEnded(bool success, const std::string& levelId, int points, int stars, std::string* why);
  // Before scene 0 is loaded again: go on to the level the last run opened, or to one the
  // player picked ("campaign/choice" in kept values, a level reached already).
  void BeforeReload(KeptValues& kept);

  const Progress& Kept() const { return progress_; }

 private:
  Campaign campaign_;
  std::unique_ptr<ProgressFile> file_;
  Progress progress_;
  int current_ = 1;
  bool advance_ = false;
  int endlessMade_ = 0;  // the endless level now in the folder
};
