#pragma once
#include <string>
#include <vector>

// The campaign: an ordered list of level files, level data in a `campaign.json` beside them:
//   { "levels": ["level.json", "campaign_02.json", ...],
//     "endless": { "difficulty": 1, "length": 620 },
//     "select": "select.json" }
// Past its last level the campaign goes on with levels the generator makes by seed at the
// endless difficulty.
class Campaign {
 public:
  // Reads the list; false with one line per problem (the file, the JSON pointer, what was
  // expected) when it is not a campaign or names a file that is not a level file in its folder.
  bool Load(const std::string& file, std::vector<std::string>& problems);

  int Count() const { return static_cast<int>(files_.size()); }
  // The level file of campaign level `number` (1 .. Count()), as a path.
  std::string File(int number) const;
  // The name a level's best score is kept under: its score keeper's levelId, else its file's
  // stem; for an endless level "endless_<number>".
  std::string LevelId(int number) const;
  const std::string& Folder() const { return folder_; }
  // The scene of the level select a session may start on, as a path; empty when there is none.
  std::string Select() const;
  float EndlessDifficulty() const { return endlessDifficulty_; }
  float EndlessLength() const { return endlessLength_; }

 private:
  std::string folder_;
  std::vector<std::string> files_;  // relative to folder_
  std::vector<std::string> ids_;
  std::string select_;  // relative to folder_
  float endlessDifficulty_ = 1;
  float endlessLength_ = 620;
};
