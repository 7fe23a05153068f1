#include "game/campaign/campaign_play.h"

#include <algorithm>

#include "game/levelgen/level_generator.h"
#include "platform/core/kept_values.h"

namespace {
constexpr const char* kEndlessName = "endless";
}

CampaignPlay::CampaignPlay(Campaign campaign, std::unique_ptr<ProgressFile> file)
    : campaign_(std::move(campaign)), file_(std::move(file)) {}

void CampaignPlay::Start(std::string* warning) {
  if (file_) progress_ = file_->Load(warning);
  current_ = progress_.HighestLevel();
}

std::string CampaignPlay::SceneFile(std::string* note) {
  if (current_ <= campaign_.Count()) return campaign_.File(current_);
  const std::string fallback = campaign_.File(campaign_.Count());
  if (endlessMade_ == current_) return campaign_.Folder() + "/" + kEndlessName + ".json";
  LevelGenerator::Base base;
  std::string why;
  LevelGenOptions options;
  options.seed = static_cast<std::uint64_t>(current_);
  options.difficulty = campaign_.EndlessDifficulty();
  options.length = campaign_.EndlessLength();
  options.name = kEndlessName;
  if (LevelGenerator::ReadBase(campaign_.Folder(), base, why)) {
    auto files = LevelGenerator::Generate(base, options, why);
    // Each endless level keeps its own best, under its number.
    const std::string id = campaign_.LevelId(current_);
    if (!files.empty()) {
      const std::string from = "\"levelId\": \"" + std::string(kEndlessName) + "\"";
      if (auto at = files.front().text.find(from); at != std::string::npos)
        files.front().text.replace(at, from.size(), "\"levelId\": \"" + id + "\"");
    }
    if (!files.empty() && !LevelGenerator::Write(campaign_.Folder(), files, why).empty()) {
      endlessMade_ = current_;
      return campaign_.Folder() + "/" + kEndlessName + ".json";
    }
  }
  if (note) *note = "cannot make endless level " + std::to_string(current_) + " (" + why + "); playing the last level";
  return fallback;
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
    kept.Set("best/" + id + "/points", std::max(kept.Get("best/" + id + "/points", 0), record.bestScore));
    kept.Set("best/" + id + "/stars", std::max(kept.Get("best/" + id + "/stars", 0), record.stars));
  }
}

bool CampaignPlay::RunEnded(bool success, const std::string& levelId, int points, int stars, std::string* why) {
  advance_ = success;
  if (!success) return true;
  if (!levelId.empty()) progress_.RecordRun(levelId, points, stars);
  progress_.ReachLevel(current_ + 1);
  if (!file_) return true;
  if (!file_->Save(progress_, why)) return false;
  // What another window reached meanwhile is in the file now; keep it here too.
  progress_.MergeFrom(file_->Load(nullptr));
  return true;
}

void CampaignPlay::BeforeReload(KeptValues& kept) {
  const int choice = kept.Get("campaign/choice", 0);
  kept.Set("campaign/choice", 0);
  if (choice >= 1 && choice <= progress_.HighestLevel()) {
    current_ = choice;
  } else if (advance_) {
    current_ = std::min(current_ + 1, Progress::kMaxLevel);
  }
  advance_ = false;
}
