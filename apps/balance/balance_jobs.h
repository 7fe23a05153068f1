#pragma once
#include <string>
#include <vector>

#include "player_model.h"
#include "run_outcome.h"

// Every run of the report, played by worker processes, each one world at a time (a little game
// state, as the screen effects' load state, is still kept per process). Job i goes to worker i mod workers; the
// outcomes come back in job order whatever the number of workers, so the figures never depend on it.
class BalanceJobs {
 public:
  struct Job {
    std::string level;
    const PlayerModel* model;
    uint64_t seed;
  };
  // Plays every job with `workers` processes (1: in this process). False with the reason when a
  // worker could not be started or died.
  static bool Run(const std::vector<Job>& jobs, int workers, float maxSeconds, std::vector<RunOutcome>& out,
                  std::string& error);
  // One outcome as a line of text and back (how a worker hands it over).
  static std::string Encode(size_t job, const RunOutcome& r);
  static bool Decode(const std::string& line, size_t& job, RunOutcome& r);
};
