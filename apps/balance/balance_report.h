#pragma once
#include <map>
#include <string>
#include <vector>

#include "player_model.h"
#include "run_outcome.h"

// The runs of every level and model added up: success rates, what players collected, where and
// by what runs ended; written as Markdown with two pictures beside it.
class BalanceReport {
 public:
  struct Figures {
    int runs = 0;
    int successes = 0;
    int timeouts = 0;
    double success = 0;  // share of the runs, 0 .. 1
    double closets = 0, gates = 0, hung = 0, ironed = 0, troop = 0;  // means over all runs
    int hungP10 = 0, hungP50 = 0, hungP90 = 0;
    double score = 0;  // mean points over all runs
    int scoreP10 = 0, scoreP50 = 0, scoreP90 = 0;
    double wonScore = 0;   // mean points of the won runs
    int stars[4] = {};     // runs with 0 (not won), 1, 2 and 3 stars
    double meanStars = 0;  // over all runs, a lost one counting 0
    double endDistance = 0;                // mean metres reached by the runs that failed
    std::map<std::string, int> endedBy;    // cause of every run that did not succeed
    int hazardEnds = 0;
    int unnoticed = 0;          // of those, runs whose player never noticed the hazard
    double noticedAhead = 0;    // mean metres ahead the others had noticed it
  };
  struct Cell {
    std::string level;  // as given
    const PlayerModel* model = nullptr;
    std::vector<RunOutcome> runs;  // by seed
  };

  void Add(const std::string& level, const PlayerModel& model, std::vector<RunOutcome> runs);
  const std::vector<Cell>& Cells() const { return cells_; }
  static Figures Summarise(const std::vector<RunOutcome>& runs);

  // The Markdown text; pictures are referred to by the given file names.
  std::string Markdown(const std::string& command, const std::string& chartFile, const std::string& stripFile) const;
  // Writes the text and both pictures; false with the reason on a write failure.
  bool Write(const std::string& markdownPath, const std::string& command, std::string& error) const;
  bool WriteSuccessChart(const std::string& path, std::string& error) const;
  bool WriteFailureStrip(const std::string& path, std::string& error) const;

 private:
  std::vector<std::string> Levels() const;
  std::vector<const PlayerModel*> ModelsUsed() const;
  const Cell* Find(const std::string& level, const PlayerModel* model) const;
  std::vector<Cell> cells_;
};
