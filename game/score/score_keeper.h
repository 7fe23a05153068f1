#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "game/flow/run_report.h"
#include "game/score/run_score.h"
#include "platform/scene/behaviour.h"
#include "platform/scene/level_instance.h"

class ProgressBar;

// The run's record for the result panels and the summary: what the score counts, what ended
// the run and how far it got, and the level's best score of the session (kept in the engine,
// so a reload reads it again). One per level, reached through instance; the game's behaviours
// report to it through RunReport.
class ScoreKeeper : public Behaviour, public LevelInstance<ScoreKeeper>, public RunReport {
 public:
  COMPONENT_TYPE(ScoreKeeper, Behaviour)
  using LevelInstance<ScoreKeeper>::instance;
  void Reflect(Reflector& r) override;
  void CheckLevel(LevelCheck& check) const override;
  void OnCreate() override;

  const RunTally& Tally() const { return tally_; }
  int Points() const { return RunScore::Points(tally_); }
  int Stars(bool success) const;
  const std::string& Cause() const { return cause_; }
  // The fraction of the way to the finish, 0 .. 1, as the progress bar last showed it.
  float Progress() const;

  // Keeps a finished run's score as the level's best when it beats it; true when it did. Once
  // a run: a second call changes nothing and answers as the first.
  bool RecordBest(bool success);
  int BestPoints() const;
  int BestStars() const;

  // Authored.
  std::string levelId;            // names the level's best score
  std::vector<int> starScores;    // the points for a second and a third star
  ProgressBar* progress = nullptr;  // the run's progress bar; none: the way counts as not begun

 private:
  void Counted(ScoreEvent event, const void* what) override;
  void Ended(std::string_view cause) override;
  std::string Key(const char* what) const;
  RunTally tally_;
  std::vector<const void*> ironed_;
  std::string cause_;
  bool recorded_ = false;
  bool newBest_ = false;
};
