/*
 * Holds a player's campaign record in memory and turns it into JSON and back. Changes only raise
 * values: ReachLevel and RecordRun keep the better of old and new within the class's bounds, and
 * MergeFrom passes another record through those same two methods. FromJson checks every field it
 * reads against those bounds before it stores it.
 */
#include "game/progress/progress.h"

#include <algorithm>
#include <nlohmann/json.hpp>

namespace {
constexpr int kVersion = 1;

bool IntIn(const nlohmann::json& j, int lo, int hi) {
  return j.is_number_integer() && j.get<long long>() >= lo && j.get<long long>() <= hi;
}
}  // namespace

void Progress::ReachLevel(int number) {
  highestLevel_ = std::clamp(std::max(highestLevel_, number), 1, kMaxLevel);
}

bool Progress::RecordRun(const std::string& levelId, int score, int stars) {
  if (levelId.empty() || levelId.size() > kMaxIdBytes) return false;
  // A full map takes no new level, but levels already in it can still improve.
  if (!levels_.count(levelId) && levels_.size() >= kMaxLevels) return false;
  score = std::clamp(score, 0, kMaxScore);
  stars = std::clamp(stars, 0, kMaxStars);
  LevelRecord& record = levels_[levelId];
  // Must be worked out before the record changes. Score and stars improve separately: 500 points
  // with 2 stars, then a run of 400 with 3, leaves 500 with 3 and returns true.
  const bool better = score > record.bestScore || stars > record.stars;
  record.bestScore = std::max(record.bestScore, score);
  record.stars = std::max(record.stars, stars);
  return better;
}

const LevelRecord* Progress::Find(const std::string& levelId) const {
  auto it = levels_.find(levelId);
  return it == levels_.end() ? nullptr : &it->second;
}

void Progress::MergeFrom(const Progress& other) {
  ReachLevel(other.highestLevel_);
  for (const auto& [id, record] : other.levels_) RecordRun(id, record.bestScore, record.stars);
}

std::string Progress::ToJson() const {
  // Starts as an object, so a player without levels saves {} and not null, which FromJson would
  // refuse.
  nlohmann::json levels = nlohmann::json::object();
  for (const auto& [id, record] : levels_)
    levels[id] = {{"bestScore", record.bestScore}, {"stars", record.stars}};
  const nlohmann::json j = {{"version", kVersion}, {"highestLevel", highestLevel_}, {"levels", levels}};
  // Ids come from level files; a stray byte is replaced rather than failing the save.
  return j.dump(2, ' ', false, nlohmann::json::error_handler_t::replace) + "\n";
}

std::optional<Progress> Progress::FromJson(const std::string& text, std::string* why) {
  auto fail = [&](const std::string& reason) -> std::optional<Progress> {
    if (why) *why = reason;
    return std::nullopt;
  };
  // With exceptions turned off, bad text gives a discarded value, tested next.
  const nlohmann::json j = nlohmann::json::parse(text, nullptr, false);
  if (j.is_discarded()) return fail("not JSON");
  if (!j.is_object()) return fail("not an object");
  // The contains test must come first: indexing a const object by an absent key is undefined.
  if (!j.contains("version") || j["version"] != kVersion)
    return fail("/version: expected " + std::to_string(kVersion));
  if (!j.contains("highestLevel") || !IntIn(j["highestLevel"], 1, kMaxLevel))
    return fail("/highestLevel: expected a level number from 1 to " + std::to_string(kMaxLevel));
  Progress p;
  p.highestLevel_ = j["highestLevel"].get<int>();
  if (!j.contains("levels") || !j["levels"].is_object()) return fail("/levels: expected an object");
  if (j["levels"].size() > kMaxLevels) return fail("/levels: more than " + std::to_string(kMaxLevels));
  for (const auto& [id, record] : j["levels"].items()) {
    const std::string at = "/levels/" + id;
    if (id.empty() || id.size() > kMaxIdBytes) return fail(at + ": expected a level id of 1 to 200 bytes");
    if (!record.is_object()) return fail(at + ": expected an object");
    if (!record.contains("bestScore") || !IntIn(record["bestScore"], 0, kMaxScore))
      return fail(at + "/bestScore: expected a score from 0 to " + std::to_string(kMaxScore));
    if (!record.contains("stars") || !IntIn(record["stars"], 0, kMaxStars))
      return fail(at + "/stars: expected 0 to 3 stars");
    p.levels_[id] = {record["bestScore"].get<int>(), record["stars"].get<int>()};
  }
  return p;
}
