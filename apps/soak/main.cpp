// Soak and monkey runs of a level: many reloads through the main loop (objects and heap flat),
// then many runs with seeded random input, every frame checked against the game's invariants.
// Exits 1 on the first break, printing it.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "game/game_types.h"
#include "monkey_delegate.h"
#include "platform/app/app.h"
#include "platform/core/log.h"
#include "reload_delegate.h"

namespace {

const char kUsage[] =
    "usage: soak [options]\n"
    "  --reloads N       reloads of the level (default 1000)\n"
    "  --runs N          monkey runs (default 1000)\n"
    "  --short           50 reloads and 50 runs (CI)\n"
    "  --gpu             draw every frame with the headless GPU context (EGL), and check that\n"
    "                    the GL objects stay as many over the reloads\n"
    "  --seed N          seed of the first run; run i uses seed N + i (default 1)\n"
    "  --max-seconds S   game time a run may take before it counts as a timeout (default 150)\n"
    "  --level FILE      level to play (default levels/default/level.json)\n"
    "  --heap-slack B    heap growth over the reloads still counted as flat (default 32768;\n"
    "                    with --gpu 16 MiB: the driver keeps texture memory in the heap and\n"
    "                    frees it some frames late, so the heap swings by about 10 MB)\n"
    "  --help            this text\n";

struct Options {
  int reloads = 1000;
  int runs = 1000;
  long long seed = 1;
  int maxSeconds = 150;
  long long heapSlack = 32 * 1024;
  bool gpu = false;
  bool heapSlackGiven = false;
  std::string level = "levels/default/level.json";
};

// Accepts a whole decimal number from lo to hi and otherwise leaves out untouched. An empty string
// fails on s[0] and "12x" on *end. strtoll clamps a number too big for long long to its limit,
// which the bounds main passes then refuse.
bool ParseNumber(const char* s, long long lo, long long hi, long long& out) {
  char* end = nullptr;
  const long long v = std::strtoll(s, &end, 10);
  if (!s[0] || *end || v < lo || v > hi) return false;
  out = v;
  return true;
}

// Returns 2, so a script can tell a bad command line from a break, which exits with 1.
int Usage(const std::string& problem) {
  std::fprintf(stderr, "soak: %s\n%s", problem.c_str(), kUsage);
  return 2;
}

AppOptions AppFor(const Options& o, uint64_t seed) {
  AppOptions a;
  a.level = o.level;
  a.headless = true;
  a.backend = o.gpu ? "headless" : "none";
  // A headless run draws only the frames it writes out; the soak's point with the GPU is to
  // draw them all.
  a.drawEveryFrame = o.gpu;
  if (o.gpu) {
    // A quarter of the pixels of the default screen: the software rasteriser's time goes with
    // them, and what is checked (GL objects, memory) does not.
    a.width = 270;
    a.height = 480;
  }
  a.seed = seed;
  a.maxSeconds = static_cast<float>(o.maxSeconds);
  // The C key takes screenshots; nothing is drawn without a GPU, but keep any file out of the tree.
  a.screenshotDir = "/tmp";
  return a;
}

double Since(std::chrono::steady_clock::time_point t0) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
}

// Prints the break with the level's last log lines; returns the exit code.
int Break(const std::string& what, const std::string& log) {
  std::printf("BREAK %s\n", what.c_str());
  // The excerpt starts 2000 characters before the end: a log of 5000 is printed from 3000 on,
  // which may fall inside a line.
  const size_t tail = log.size() > 2000 ? log.size() - 2000 : 0;
  if (!log.empty()) std::printf("last log lines:\n%s\n", log.substr(tail).c_str());
  std::printf("invariant breaks: 1\n");
  return 1;
}

// Plays all the reloads in one App, so that anything left behind by a load adds up. Returns 0 when
// all is flat or Break's 1; with zero reloads the phase is skipped.
int Reloads(const Options& o, std::string& log) {
  if (o.reloads < 1) return 0;
  const auto t0 = std::chrono::steady_clock::now();
  ReloadDelegate reloads(o.reloads, static_cast<uint64_t>(o.seed), &log);
  App app(AppFor(o, static_cast<uint64_t>(o.seed)), reloads);
  const int code = app.Run();
  // A fault also ends the loop early, so it is looked at before the count, whose vaguer message
  // would otherwise hide it.
  if (!reloads.Fault().empty()) return Break("reload " + reloads.Fault(), log);
  // The first load is not a reload: 1000 reloads take 1001 loads, and Reloads() gives the loads
  // minus one.
  if (code != 0 || reloads.Reloads() != o.reloads)
    return Break("reloads: the main loop ended after " + std::to_string(reloads.Reloads()) + " reloads (exit " +
                     std::to_string(code) + ")",
                 log);
  // Both figures turn signed before the subtraction, since size_t would wrap if the heap had
  // shrunk.
  const long long heapGrowth = static_cast<long long>(reloads.heapLast) - static_cast<long long>(reloads.heapFirst);
  const long long rssGrowth = static_cast<long long>(reloads.rssLast) - static_cast<long long>(reloads.rssFirst);
  // The object counts come from the first load; a later load found to differ would have set a
  // fault and returned above.
  std::printf("reloads: %d in %.1f s, objects %zu at load and %zu running (every load)\n", reloads.Reloads(),
              Since(t0), reloads.ObjectsAtLoad(), reloads.ObjectsRunning());
  std::printf("heap in use: %zu bytes at load %d, %zu at the last (%+lld); resident %+lld bytes\n",
              reloads.heapFirst, reloads.WarmUpLoad(), reloads.heapLast, heapGrowth, rssGrowth);
  if (o.gpu) {
    const long long glGrowth = static_cast<long long>(reloads.glLast) - static_cast<long long>(reloads.glFirst);
    std::printf("GL objects: %zu after load %d, %zu after load %d (%+lld)\n", reloads.glFirst, reloads.WarmUpLoad(),
                reloads.glLast, o.reloads, glGrowth);
    // The delegate counts GL objects only when the engine has a GPU, so zero means nothing was
    // counted. Without this test, 0 - 0 would pass as no growth.
    if (reloads.glFirst == 0) return Break("reloads: no GPU context (--gpu)", log);
    if (glGrowth > 0) return Break("reloads: " + std::to_string(glGrowth) + " GL objects more over the reloads", log);
  }
  // The heap has some slack, while one GL object more is already a break and resident growth is
  // just printed. With 1000 reloads the warm-up load is 10 and the last is 1001, hence 991 reloads
  // in the message. Under the address sanitizer both heap readings are 0, so this passes.
  if (heapGrowth > o.heapSlack)
    return Break("reloads: the heap grew by " + std::to_string(heapGrowth) + " bytes over " +
                     std::to_string(o.reloads - reloads.WarmUpLoad() + 1) + " reloads",
                 log);
  return 0;
}

int Runs(const Options& o, std::string& log) {
  const auto t0 = std::chrono::steady_clock::now();
  int success = 0, failure = 0, quit = 0, timeout = 0, racks = 0, panelReloads = 0;
  long long frames = 0, drawn = 0;
  const int maxFrames = o.maxSeconds * 30 * 2;  // reloads from the panel restart the game clock
  for (int i = 0; i < o.runs; ++i) {
    log.clear();
    const uint64_t seed = static_cast<uint64_t>(o.seed + i);
    const bool assisted = i % 2 == 1;
    const AppOptions app = AppFor(o, seed);
    MonkeyDelegate run(seed, assisted, app.width, app.height, maxFrames);
    App(app, run).Run();
    if (!run.Fault().empty())
      return Break("run " + std::to_string(i) + " (seed " + std::to_string(seed) + (assisted ? ", assisted" : "") +
                       ") " + run.Fault(),
                   log);
    if (run.Loads() < 1) return Break("run " + std::to_string(i) + ": the level did not load", log);
    success += run.Result() == "success";
    failure += run.Result() == "failure";
    quit += run.Result() == "quit";
    timeout += run.Result() == "timeout";
    drawn += run.FramesDrawn();
    racks += run.ReachedRacks();
    panelReloads += run.Loads() - 1;
    frames += run.Frames();
    if ((i + 1) % 10 == 0 || i + 1 == o.runs)
      std::printf("runs: %d/%d, %.1f s (success %d, failure %d, quit %d, timeout %d; racks reached %d)\n", i + 1,
                  o.runs, Since(t0), success, failure, quit, timeout, racks);
    std::fflush(stdout);
  }
  if (o.runs > 0) {
    std::printf("runs: %d in %.1f s, %lld frames; success %d, failure %d, quit %d, timeout %d; racks reached %d; "
                "reloads from a panel %d\n",
                o.runs, Since(t0), frames, success, failure, quit, timeout, racks, panelReloads);
    if (o.gpu) std::printf("frames drawn: %lld of %lld\n", drawn, frames);
    // Drawing every frame is what --gpu checks: a run that drew fewer did not check it.
    if (o.gpu && drawn != frames)
      return Break("runs: " + std::to_string(frames - drawn) + " frames not drawn with --gpu", log);
  }
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  Options o;
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    long long n = 0;
    if (a == "--help" || a == "-h") {
      std::printf("%s", kUsage);
      return 0;
    } else if (a == "--short") {
      o.reloads = 50;
      o.runs = 50;
    } else if (a == "--gpu") {
      o.gpu = true;
    } else if (a == "--level") {
      if (i + 1 >= argc) return Usage("--level needs a file");
      o.level = argv[++i];
    } else if (a == "--reloads" || a == "--runs" || a == "--seed" || a == "--max-seconds" || a == "--heap-slack") {
      if (i + 1 >= argc || !ParseNumber(argv[i + 1], a == "--max-seconds" ? 1 : 0, 1000000000LL, n))
        return Usage(a + " needs a whole number" + (a == "--max-seconds" ? " of at least 1" : ""));
      ++i;
      if (a == "--reloads") o.reloads = static_cast<int>(n);
      else if (a == "--runs") o.runs = static_cast<int>(n);
      else if (a == "--seed") o.seed = n;
      else if (a == "--max-seconds") o.maxSeconds = static_cast<int>(n);
      else o.heapSlack = n, o.heapSlackGiven = true;
    } else {
      return Usage("unknown option '" + a + "'");
    }
  }
  if (o.gpu && !o.heapSlackGiven) o.heapSlack = 16LL << 20;
  RegisterGameTypes();
  // The game's log lines would drown the figures; the last ones are printed with a break.
  std::string log;
  logging::Capture(&log);
  if (const int code = Reloads(o, log)) return code;
  if (const int code = Runs(o, log)) return code;
  std::printf("invariant breaks: 0\n");
  return 0;
}
