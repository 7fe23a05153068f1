// The balance report's figures: reproducible for a seed set whatever the number of workers,
// and added up as they should be.
#include <gtest/gtest.h>

#include <string>

#include "balance_jobs.h"
#include "balance_report.h"
#include "game/game_types.h"
#include "platform/core/log.h"

namespace {

// Six jobs, grouped by model: newcomer with seeds 1 to 3, then blind with seeds 1 to 3. ReportOf
// relies on this grouping and on three seeds per model.
std::vector<BalanceJobs::Job> Jobs() {
  const std::string level = std::string(SOURCE_DIR) + "/levels/default/rush.json";
  std::vector<BalanceJobs::Job> jobs;
  for (const char* m : {"newcomer", "blind"})
    for (uint64_t seed = 1; seed <= 3; ++seed) jobs.push_back({level, FindModel(m), seed});
  return jobs;
}

// Cuts the outcomes into one group of three per model: 0 to 2 for newcomer, 3 to 5 for blind. They
// must be in job order and as many as the jobs, since the slices are taken without a check.
BalanceReport ReportOf(const std::vector<RunOutcome>& outcomes) {
  BalanceReport report;
  const auto jobs = Jobs();
  for (size_t i = 0; i < jobs.size(); i += 3)
    report.Add(jobs[i].level, *jobs[i].model, {outcomes.begin() + i, outcomes.begin() + i + 3});
  return report;
}

TEST(BalanceReport, SameSeedsGiveTheSameNumbers) {
  RegisterGameTypes();
  std::string log;
  logging::Capture(&log);  // the runs' log lines
  std::vector<RunOutcome> inProcess, workers, again;
  std::string error;
  ASSERT_TRUE(BalanceJobs::Run(Jobs(), 1, 240, inProcess, error)) << error;
  ASSERT_TRUE(BalanceJobs::Run(Jobs(), 3, 240, workers, error)) << error;
  ASSERT_TRUE(BalanceJobs::Run(Jobs(), 2, 240, again, error)) << error;
  logging::Capture(nullptr);
  // Vectors compare element by element, so the outcomes must also come back in the order of the
  // jobs, not in the order in which workers finish.
  EXPECT_EQ(inProcess, workers);
  EXPECT_EQ(workers, again);
  for (const RunOutcome& r : inProcess) {
    EXPECT_NE(r.cause, "") << "seed " << r.seed;
    EXPECT_GT(r.distance, 10) << "seed " << r.seed;
  }
  EXPECT_EQ(ReportOf(inProcess).Markdown("balance", "a.png", "b.png"),
            ReportOf(workers).Markdown("balance", "a.png", "b.png"));
}

TEST(BalanceReport, OutcomeLineRoundTrips) {
  RunOutcome r;
  // Too large for 32 bits, so a seed narrowed on the way fails the comparison; the digest below
  // has its top bit set for the same reason.
  r.seed = 12345678901ull;
  r.end = RunOutcome::End::Hazard;
  // Spaces inside the cause must not be taken for the end of a field.
  r.cause = "Spikes 12 (left)";
  r.distance = 123.456789f;
  r.progress = 0.3f;
  r.closetsFilled = 4;
  r.gatesPassed = 2;
  r.outfitsHung = 33;
  r.garmentsIroned = 1;
  r.troop = 4;
  r.score = 1234;
  r.stars = 2;
  r.noticedAhead = 17.25f;
  r.gameTime = 61.2345f;
  r.digest = 0xfedcba9876543210ull;
  size_t job = 0;
  RunOutcome back;
  ASSERT_TRUE(BalanceJobs::Decode(BalanceJobs::Encode(77, r), job, back));
  EXPECT_EQ(job, 77u);
  EXPECT_EQ(back, r);
  EXPECT_FALSE(BalanceJobs::Decode("7 1 9 0 0 0 0 0 0 0 0 0 0 0 0 x\n", job, back)) << "an end that does not exist";
}

TEST(BalanceReport, AddsUpSuccessCausesAndPercentiles) {
  std::vector<RunOutcome> runs;
  for (int i = 0; i < 10; ++i) {
    RunOutcome r;
    r.seed = static_cast<uint64_t>(i + 1);
    r.outfitsHung = i * 10;
    r.closetsFilled = i;
    r.score = i * 100;
    if (i < 6) {
      r.end = RunOutcome::End::Success;
      r.cause = "finished";
      r.stars = i % 3 + 1;
    } else if (i < 9) {
      r.end = RunOutcome::End::Hazard;
      r.cause = "Spikes3";
      r.distance = 100.0f * i;
      r.noticedAhead = i == 8 ? -1.0f : 10.0f * (i - 5);  // 10 m, 20 m, never
    } else {
      // The end keeps its default value here, and the summary must count this run as the one
      // timeout.
      r.cause = "timeout at the racks";
      r.distance = 500;
    }
    runs.push_back(r);
  }
  const BalanceReport::Figures f = BalanceReport::Summarise(runs);
  EXPECT_EQ(f.runs, 10);
  EXPECT_EQ(f.successes, 6);
  EXPECT_DOUBLE_EQ(f.success, 0.6);
  EXPECT_EQ(f.timeouts, 1);
  EXPECT_DOUBLE_EQ(f.closets, 4.5);
  // The sorted values are 0, 10, up to 90. The expected ones sit at p x 9 rounded: 0.9 gives index
  // 1, 4.5 gives 5 and 8.1 gives 8.
  EXPECT_EQ(f.hungP10, 10);
  EXPECT_EQ(f.hungP50, 50);
  EXPECT_EQ(f.hungP90, 80);
  EXPECT_DOUBLE_EQ(f.score, 450);
  // Averaged over the six successes only: (0 + 100 + ... + 500) / 6 = 250.
  EXPECT_DOUBLE_EQ(f.wonScore, 250);
  EXPECT_EQ(f.scoreP50, 500);
  EXPECT_EQ(f.stars[0], 4);
  EXPECT_EQ(f.stars[1], 2);
  EXPECT_EQ(f.stars[3], 2);
  // Averaged over all ten runs, the lost ones counting 0: (1 + 2 + 3 + 1 + 2 + 3) / 10.
  EXPECT_DOUBLE_EQ(f.meanStars, 1.2);
  EXPECT_EQ(f.hazardEnds, 3);
  EXPECT_EQ(f.unnoticed, 1);
  // The -1 of the unnoticed hazard stays out of the mean: (10 + 20) / 2.
  EXPECT_DOUBLE_EQ(f.noticedAhead, 15);
  EXPECT_DOUBLE_EQ(f.endDistance, (600 + 700 + 800 + 500) / 4.0);
  ASSERT_EQ(f.endedBy.size(), 2u);
  EXPECT_EQ(f.endedBy.at("Spikes3"), 3);
  EXPECT_EQ(f.endedBy.at("timeout at the racks"), 1);
}

}  // namespace
