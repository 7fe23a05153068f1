// The balance report: every simulated player model plays every level over a set of seeds, and
// the figures (success, what was collected, where and by what runs ended) are written as
// Markdown with two pictures. See the README's "Balance report".
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "balance_jobs.h"
#include "balance_report.h"
#include "balance_run.h"
#include "game/game_types.h"
#include "platform/core/log.h"

namespace {

// The parser in main doesn't read this text, so a changed default or a new option has to be edited
// in both places; the defaults shown here are the initial values at the top of main.
const char kUsage[] =
    "usage: balance [options]\n"
    "Simulated players play each level once per seed; prints one line per level and model and\n"
    "writes the report (Markdown and two PNG pictures beside it).\n"
    "  --level FILE        a level to play (repeatable; default levels/default/level.json and\n"
    "                      levels/default/rush.json)\n"
    "  --model NAME        a model to play (repeatable; default all: newcomer, casual, skilled,\n"
    "                      idle, still, blind)\n"
    "  --seeds N           seeds per level and model (default 200)\n"
    "  --first-seed N      the first seed; the runs use N .. N+seeds-1 (default 1)\n"
    "  -j N                worker processes (default: one per core)\n"
    "  --max-seconds S     game time after which a run counts as a time-out (default 240)\n"
    "  --out FILE          the Markdown report (default balance.md); FILE's stem names the\n"
    "                      pictures: balance_success.png and balance_failures.png beside it\n"
    "  --runs FILE         also every run as a tab-separated line (level, model, seed, result, ...)\n"
    "  --trace SEED        play only that seed of the first level and model given, printing what\n"
    "                      the player noticed and did and how the run ended; no report\n"
    "  --help              this text\n";

// The 2 goes straight back from main, which keeps a bad command line apart from work that failed,
// where main returns 1.
int Usage(const std::string& problem) {
  std::fprintf(stderr, "balance: %s\n%s", problem.c_str(), kUsage);
  return 2;
}

// The whole text has to be a decimal number within lo..hi: "12x" stops at the x and is refused,
// and so is an empty string. Text too long for long long comes back from strtoll clamped to the
// type's limit, which the range check then refuses for the bounds used here. On failure out keeps
// its old value.
bool ParseNumber(const char* s, long long lo, long long hi, long long& out) {
  char* end = nullptr;
  const long long v = std::strtoll(s, &end, 10);
  if (!s[0] || *end || v < lo || v > hi) return false;
  out = v;
  return true;
}

// The words go into both the trace line and the result column of the runs file; a value that is
// neither Success nor Hazard reads as timeout.
const char* EndName(RunOutcome::End e) {
  return e == RunOutcome::End::Success ? "success" : e == RunOutcome::End::Hazard ? "hazard" : "timeout";
}

}  // namespace

// Options are parsed and the level files test-opened before anything is played. After that come
// two separate paths: a traced seed plays one run and returns, while the report plays every job,
// cuts the results into one group per level and model, and writes the files.
int main(int argc, char** argv) {
  std::vector<std::string> levels;
  std::vector<const PlayerModel*> models;
  long long seeds = 200, firstSeed = 1, maxSeconds = 240;
  // hardware_concurrency may return 0 when the count is unknown; the max keeps at least one
  // worker.
  long long workers = std::max(1u, std::thread::hardware_concurrency());
  std::string out = "balance.md", runsFile;
  // A negative value means no trace was asked for, since 0 is a seed that --trace accepts.
  long long traceSeed = -1;
  std::string command = "balance";
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    if (a == "--help" || a == "-h") {
      std::printf("%s", kUsage);
      return 0;
    }
    // Apart from help, each option takes a value, so an argument standing last on its own ends
    // here, and argv[++i] below stays in range.
    if (i + 1 >= argc) return Usage(a + (a.rfind("--", 0) == 0 || a == "-j" ? " needs a value" : ": unknown option"));
    const char* v = argv[++i];
    // The rebuilt command goes to the report. It holds only what was typed, so defaults that were
    // left alone don't show in it.
    command += " " + a + " " + v;
    long long n = 0;
    if (a == "--level") {
      levels.push_back(v);
    } else if (a == "--model") {
      // The pointer leads into the static model table, so it stays valid for the whole run and
      // needs no freeing.
      const PlayerModel* m = FindModel(v);
      if (!m) return Usage(std::string("no model named '") + v + "'");
      models.push_back(m);
    } else if (a == "--out") {
      out = v;
    } else if (a == "--runs") {
      runsFile = v;
    } else if (a == "--seeds" || a == "--first-seed" || a == "-j" || a == "--max-seconds" || a == "--trace") {
      // Seeds may be 0, while counts and times start at 1. The shared ceiling of 1000000000 also
      // lets workers fit the int it is cast to later.
      const bool zero = a == "--first-seed" || a == "--trace";
      if (!ParseNumber(v, zero ? 0 : 1, 1000000000LL, n))
        return Usage(a + " needs a whole number" + (zero ? "" : " of at least 1"));
      if (a == "--seeds") seeds = n;
      else if (a == "--trace") traceSeed = n;
      else if (a == "--first-seed") firstSeed = n;
      else if (a == "-j") workers = n;
      else maxSeconds = n;
    } else {
      return Usage("unknown option '" + a + "'");
    }
  }
  // A single --level replaces both defaults instead of adding to them.
  if (levels.empty()) levels = {"levels/default/level.json", "levels/default/rush.json"};
  if (models.empty())
    for (const PlayerModel& m : Models()) models.push_back(&m);
  for (const auto& l : levels)
    if (!std::ifstream(l)) return Usage("cannot read the level " + l);

  RegisterGameTypes();
  std::string log;
  logging::Capture(&log);  // the game's log lines would drown the figures
  // Only the first level and model are used, so with no --model given the newcomer plays. The exit
  // status tells whether that run was won.
  if (traceSeed >= 0) {
    const RunOutcome r = BalanceRun::Play(levels[0], *models[0], static_cast<uint64_t>(traceSeed),
                                          static_cast<float>(maxSeconds), stdout);
    std::printf("%s %s seed %lld: %s (%s), %.1f m, score %d, stars %d, closets filled %d, gates passed %d, "
                "outfits hung %d\n",
                levels[0].c_str(), models[0]->name, traceSeed, EndName(r.end), r.cause.c_str(), r.distance, r.score,
                r.stars, r.closetsFilled, r.gatesPassed, r.outfitsHung);
    return r.end == RunOutcome::End::Success ? 0 : 1;
  }

  // The order, level then model then seed, is what the slicing further down relies on. The
  // defaults give 2 levels x 6 models x 200 seeds = 2400 jobs.
  std::vector<BalanceJobs::Job> jobs;
  for (const auto& l : levels)
    for (const PlayerModel* m : models)
      for (long long s = 0; s < seeds; ++s) jobs.push_back({l, m, static_cast<uint64_t>(firstSeed + s)});
  // A steady clock keeps the elapsed time right even if the system time is set during the run.
  const auto t0 = std::chrono::steady_clock::now();
  std::vector<RunOutcome> outcomes;
  std::string error;
  if (!BalanceJobs::Run(jobs, static_cast<int>(workers), static_cast<float>(maxSeconds), outcomes, error)) {
    std::fprintf(stderr, "balance: %s\n", error.c_str());
    return 1;
  }
  const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();

  BalanceReport report;
  size_t k = 0;
  for (const auto& l : levels)
    for (const PlayerModel* m : models) {
      // Each cell takes the next block of seeds outcomes, so outcomes[i] has to belong to jobs[i].
      // With 200 seeds the third cell covers indices 400 to 599.
      std::vector<RunOutcome> runs(outcomes.begin() + static_cast<long>(k), outcomes.begin() + static_cast<long>(k + seeds));
      k += static_cast<size_t>(seeds);
      const BalanceReport::Figures f = BalanceReport::Summarise(runs);
      std::printf("%s %s: success %.1f%% (%d/%d), score %.0f, stars %.2f, closets filled %.2f, gates passed "
                  "%.2f, outfits hung %.2f, garments ironed %.2f, timeouts %d\n",
                  l.c_str(), m->name, f.success * 100, f.successes, f.runs, f.score, f.meanStars, f.closets, f.gates,
                  f.hung, f.ironed, f.timeouts);
      // The runs are moved away here, so the figures above have to be taken first.
      report.Add(l, *m, std::move(runs));
    }
  std::printf("runs: %zu in %.1f s with %lld workers\n", jobs.size(), wall, workers);
  if (!report.Write(out, command, error)) {
    std::fprintf(stderr, "balance: %s\n", error.c_str());
    return 1;
  }
  std::printf("wrote %s\n", out.c_str());
  if (!runsFile.empty()) {
    std::ofstream f(runsFile);
    f << "level\tmodel\tseed\tresult\tcause\tdistance\tprogress\tclosets\tgates\thung\tironed\ttroop\tscore\tstars\t"
         "noticed_ahead\tgame_time\tdigest\n";
    // The runs are read back from the report's cells, since the local vectors were moved into it.
    for (const auto& cell : report.Cells())
      for (const RunOutcome& r : cell.runs) {
        char digest[20];
        // Zero padding gives every digest 16 characters, which with the terminator fits the buffer
        // of 20.
        std::snprintf(digest, sizeof digest, "%016llx", static_cast<unsigned long long>(r.digest));
        f << cell.level << '\t' << cell.model->name << '\t' << r.seed << '\t' << EndName(r.end) << '\t' << r.cause
          << '\t' << r.distance << '\t' << r.progress << '\t' << r.closetsFilled << '\t' << r.gatesPassed << '\t'
          << r.outfitsHung << '\t' << r.garmentsIroned << '\t' << r.troop << '\t' << r.score << '\t' << r.stars
          << '\t' << r.noticedAhead << '\t' << r.gameTime << '\t' << digest
          << '\n';
      }
    // Stream errors stick, so this one check after the loop also catches a file that couldn't be
    // opened.
    if (!f) {
      std::fprintf(stderr, "balance: cannot write %s\n", runsFile.c_str());
      return 1;
    }
    std::printf("wrote %s\n", runsFile.c_str());
  }
  return 0;
}
