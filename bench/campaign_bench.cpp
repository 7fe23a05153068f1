// The autopilot over the whole campaign: each level of levels/default/campaign.json played
// through the real main loop with nothing drawn, on a few seeds (the hazards move with the
// seed). Per level: the share of runs won, the mean score and stars, and the wall time of a run.
// The simulated players' side of the same campaign is the balance report's (bench/run).
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

#include "game/campaign/campaign.h"
#include "game/score/score_keeper.h"
#include "level_runs.h"
#include "smoke.h"

namespace {

constexpr int kSeeds = 3;

// A measured run that also keeps the game's own count of the run before the level goes.
class ScoredRun : public level_runs::MeasuredRun {
 public:
  using MeasuredRun::MeasuredRun;
  int Summary(World& world) override {
    won = Stats().Result(world) == "success";
    if (const ScoreKeeper* k = ScoreKeeper::instance(world)) {
      points = k->Points();
      stars = k->Stars(won);
    }
    return MeasuredRun::Summary(world);
  }
  bool won = false;
  int points = 0;
  int stars = 0;
};

void BM_CampaignAutopilot(benchmark::State& state, const std::string& file) {
  int runs = 0, wins = 0;
  double points = 0, stars = 0, gameTime = 0;
  std::uint64_t seed = 0;
  for (auto _ : state) {
    AppOptions options = level_runs::Options(file);
    options.seed = ++seed;
    ScoredRun run(options, true);
    const auto start = std::chrono::steady_clock::now();
    App app(options, run);
    app.Run();
    state.SetIterationTime(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    ++runs;
    wins += run.won ? 1 : 0;
    points += run.points;
    stars += run.stars;
    gameTime += run.gameTime;
  }
  state.counters["won"] = runs ? static_cast<double>(wins) / runs : 0;
  state.counters["score"] = runs ? points / runs : 0;
  state.counters["stars"] = runs ? stars / runs : 0;
  state.counters["game_seconds"] = runs ? gameTime / runs : 0;
}

}  // namespace

int main(int argc, char** argv) {
  Campaign campaign;
  std::vector<std::string> problems;
  if (!campaign.Load(std::string(SOURCE_DIR) + "/levels/default/campaign.json", problems)) {
    for (const std::string& p : problems) std::fprintf(stderr, "%s\n", p.c_str());
    return 2;
  }
  for (int n = 1; n <= campaign.Count(); ++n)
    benchmark::RegisterBenchmark(("BM_CampaignAutopilot/level:" + std::to_string(n)).c_str(), BM_CampaignAutopilot,
                                 campaign.File(n))
        ->Iterations(bench_smoke::Runs(kSeeds))
        ->UseManualTime()
        ->Unit(benchmark::kMillisecond);
  return bench_smoke::RunBenchmarks(argc, argv);
}
