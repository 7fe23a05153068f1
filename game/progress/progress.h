#pragma once
#include <map>
#include <optional>
#include <string>

// The best a player has done on one level.
struct LevelRecord {
  int bestScore = 0;
  int stars = 0;
};

// What a player has reached in the campaign, kept from one day to the next. Two copies of it
// (two windows, or a file and the game) meet by taking the better of each value, so whichever
// writes last never takes back what the other reached.
class Progress {
 public:
  // Bounds a record must stay in; a file outside them is refused, not clamped.
  static constexpr int kMaxLevel = 100000;
  static constexpr int kMaxScore = 1000000000;
  static constexpr int kMaxStars = 3;
  static constexpr std::size_t kMaxLevels = 10000;
  static constexpr std::size_t kMaxIdBytes = 200;

  // The number (1-based) of the furthest campaign level the player may play.
  int HighestLevel() const { return highestLevel_; }
  void ReachLevel(int number);

  // Records a won run of `levelId`; true when it beat the level's best score or stars.
  bool RecordRun(const std::string& levelId, int score, int stars);
  const LevelRecord* Find(const std::string& levelId) const;
  const std::map<std::string, LevelRecord>& Levels() const { return levels_; }

  void MergeFrom(const Progress& other);

  std::string ToJson() const;
  // The record in `text`, or nothing with the reason in `why` when it is not one. A string, as
  // the level files are parsed: the page links one copy of the JSON parser.
  static std::optional<Progress> FromJson(const std::string& text, std::string* why);

  bool operator==(const Progress&) const = default;

 private:
  int highestLevel_ = 1;
  std::map<std::string, LevelRecord> levels_;
};

inline bool operator==(const LevelRecord& a, const LevelRecord& b) {
  return a.bestScore == b.bestScore && a.stars == b.stars;
}
