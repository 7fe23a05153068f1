/*
 * Keeps the current level number and moves it between scene loads. Start sets it from the kept
 * progress, SceneFile and Share serve a load, RunEnded notes whether to go on, and BeforeReload
 * acts on that note. The number changes only in Start and BeforeReload, so between a win and the
 * reload it is still the level just played.
 */
#include "game/campaign/campaign_play.h"

#include <algorithm>

#include "platform/core/kept_values.h"

CampaignPlay::CampaignPlay(Campaign campaign, std::unique_ptr<ProgressStore> store)
    : campaign_(std::move(campaign)), store_(std::move(store)) {}

void CampaignPlay::Start(std::string* warning) {
  if (store_) progress_ = store_->Load(warning);
  current_ = progress_.HighestLevel();
}

std::string CampaignPlay::SceneFile(std::string* note) {
  const bool first = !started_;
  started_ = true;
  onSelect_ = first && selectAtStart_ && !campaign_.Select().empty() && progress_.HighestLevel() > 1;
  if (onSelect_) return campaign_.Select();
  if (current_ <= campaign_.Count()) return campaign_.File(current_);
  // One made file is remembered, so replaying the same endless level does not make it again.
  if (endlessMade_ == current_) return endlessFile_;
  std::string why = "this build makes no endless levels";
  if (endlessMaker_) {
    const std::string file = endlessMaker_(current_, campaign_, &why);
    if (!file.empty()) {
      endlessMade_ = current_;
      endlessFile_ = file;
      return file;
    }
  }
  // current_ stays at the endless number and endlessMade_ is not set, so the next call tries the
  // maker again.
  if (note) *note = "cannot make endless level " + std::to_string(current_) + " (" + why + "); playing the last level";
  return campaign_.File(campaign_.Count());
}

void CampaignPlay::Share(KeptValues& kept) const {
  kept.Set("campaign/level", current_);
  kept.Set("campaign/count", campaign_.Count());
  kept.Set("campaign/highest", progress_.HighestLevel());
  for (int n = 1; n <= campaign_.Count(); ++n) {
    const LevelRecord* record = progress_.Find(campaign_.LevelId(n));
    kept.Set("campaign/" + std::to_string(n) + "/stars", record ? record->stars : 0);
  }
  for (const auto& [id, record] : progress_.Levels()) {
    // Share may run when the engine already holds a better result; the larger one stays.
    kept.Set("best/" + id + "/points", std::max(kept.Get("best/" + id + "/points", 0), record.bestScore));
    kept.Set("best/" + id + "/stars", std::max(kept.Get("best/" + id + "/stars", 0), record.stars));
  }
}

bool CampaignPlay::RunEnded(bool success, const std::string& levelId, int points, int stars, std::string* why) {
  advance_ = success;
  if (!success) return true;
  // A level without an id keeps no score, yet the win still opens the next level.
  if (!levelId.empty()) progress_.RecordRun(levelId, points, stars);
  progress_.ReachLevel(current_ + 1);
  if (!store_) return true;
  // A failed save leaves the win in progress_ and advance_ set, so this session still goes on.
  if (!store_->Save(progress_, why)) return false;
  // What another window reached meanwhile is kept now; keep it here too.
  progress_.MergeFrom(store_->Load(nullptr));
  return true;
}

void CampaignPlay::BeforeReload(KeptValues& kept) {
  // The choice is cleared as it is read, so it counts for one reload. It outranks a win: after
  // winning level 3, a pick of 2 plays 2 and the advance is dropped. A pick beyond the highest
  // level is ignored.
  const int choice = kept.Get("campaign/choice", 0);
  kept.Set("campaign/choice", 0);
  if (choice >= 1 && choice <= progress_.HighestLevel()) {
    current_ = choice;
  } else if (advance_) {
    current_ = std::min(current_ + 1, Progress::kMaxLevel);
  }
  advance_ = false;
}
