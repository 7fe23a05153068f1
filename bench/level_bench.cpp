// The default level played whole by the autopilot with nothing drawn, through the real main
// loop: game time simulated per wall second (with and without the runner's observer), and the
// per-frame cost of levels with ten times the pooled objects or the active closets and track
// pieces over the default's. With --peak-memory it plays one run and prints its peak resident
// memory instead (a process of its own, so that nothing else counts). With --play NAME (default,
// pooled, active or long) it plays the scaling frames of that level once, unobserved, and prints
// the game part's time per frame: one process per level, for a profiler (--play NAME --gpu: through
// the headless GPU). With --make-level NAME it writes that level and prints the path of its file,
// leaving its folder for the caller.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>

#include <nlohmann/json.hpp>

#include "bench/level_runs.h"
#include "bench/smoke.h"
#include "bench/trials.h"

namespace fs = std::filesystem;
using nlohmann::json;

namespace {

const std::string kDefaultLevel = std::string(SOURCE_DIR) + "/levels/default/level.json";
constexpr int kScalingFrames = 720;  // on the track, before the ironing station (about frame 800)
constexpr int kScale = 10;

// Progress lines and the "loaded" line go to /dev/null while a run is timed.
class QuietStdout {
 public:
  QuietStdout() {
    std::fflush(stdout);
    saved_ = dup(1);
    const int null = open("/dev/null", O_WRONLY);
    dup2(null, 1);
    close(null);
  }
  ~QuietStdout() {
    std::fflush(stdout);
    dup2(saved_, 1);
    close(saved_);
  }

 private:
  int saved_;
};

struct RunFigures {
  double wallSeconds = 0;  // the whole run: load, frames, summary
  double gameSeconds = 0;  // the game's part of the frames
  double frameSeconds = 0;  // the whole frames (the autopilot, the game and its drawing)
  float gameTime = 0;
  int frames = 0;
  int code = 0;
  // Over the frames that waited for no core (see level_runs::MeasuredRun), for the scaling.
  int runFrames = 0;
  double runGameSeconds = 0, runFrameSeconds = 0;
  // Per frame: over the frames that waited for nothing when they are most of them (a run
  // without a GPU), else over all (with a GPU every frame waits for the drawing).
  double GamePerFrame() const { return Steady() ? runGameSeconds / runFrames : gameSeconds / frames; }
  double FramePerFrame() const { return Steady() ? runFrameSeconds / runFrames : frameSeconds / frames; }
  bool Steady() const { return runFrames * 2 >= frames && runFrames > 0; }
};

RunFigures Run(const std::string& level, bool observe, int frames = -1, bool gpu = false) {
  AppOptions options = level_runs::Options(level);
  options.frames = frames;
  if (gpu) options.backend = "auto";  // the headless GPU, as the play command's headless run
  level_runs::MeasuredRun run(options, observe);
  App app(options, run);
  RunFigures f;
  const auto start = std::chrono::steady_clock::now();
  {
    QuietStdout quiet;
    f.code = app.Run();
  }
  f.wallSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  f.gameSeconds = run.gameSeconds;
  f.frameSeconds = run.frameSeconds;
  f.runFrames = run.runFrames;
  f.runGameSeconds = run.runGameSeconds;
  f.runFrameSeconds = run.runFrameSeconds;
  f.gameTime = run.gameTime;
  f.frames = run.frames;
  return f;
}

// The whole level with the observer; without it the same number of frames.
void BM_DefaultLevelRun(benchmark::State& state) {
  const bool observe = state.range(0) != 0;
  const int frames = observe ? -1 : Run(kDefaultLevel, true).frames;
  double wall = 0;
  int runFrames = 0;
  bench_trials::Trials speed, gamePart;
  for (auto _ : state) {
    const RunFigures f = Run(kDefaultLevel, observe, frames);
    if (observe && f.code != 0) {
      state.SkipWithError("the autopilot did not reach the success panel");
      return;
    }
    wall += f.wallSeconds;
    speed.Add(f.gameTime / f.wallSeconds);
    gamePart.Add(f.gameTime / f.gameSeconds);
    runFrames = f.frames;
    state.SetIterationTime(f.wallSeconds);
  }
  speed.Report(state, "game_seconds_per_second");
  gamePart.Report(state, "game_part_seconds_per_second");
  state.counters["frames"] = runFrames;
  state.counters["us_per_frame"] = wall / (static_cast<double>(runFrames) * state.iterations()) * 1e6;
}
BENCHMARK(BM_DefaultLevelRun)->ArgName("observer")->Arg(1)->Arg(0)->Iterations(bench_smoke::Runs(5))->UseManualTime()
    ->Unit(benchmark::kMillisecond);

// --- scaled levels ----------------------------------------------------------------------------

json ReadJson(const fs::path& p) {
  std::ifstream in(p);
  return json::parse(in);
}

void WriteJson(const fs::path& p, const json& j) {
  std::ofstream out(p);
  out << j.dump(1);
}

// A copy of the default level folder under the temporary folder, edited by edit(level, track).
template <class Edit>
std::string ScaledLevel(const char* name, Edit edit) {
  const fs::path dir = fs::temp_directory_path() / ("level_bench_" + std::to_string(getpid())) / name;
  fs::remove_all(dir);
  fs::create_directories(dir);
  fs::copy(fs::path(SOURCE_DIR) / "levels/default", dir, fs::copy_options::recursive);
  json level = ReadJson(dir / "level.json");
  json track = ReadJson(dir / "parts/track.json");
  edit(level, track);
  WriteJson(dir / "level.json", level);
  WriteJson(dir / "parts/track.json", track);
  return (dir / "level.json").string();
}

json* FindChild(json& objects, const std::string& name) {
  for (json& o : objects)
    if (o.value("name", "") == name) return &o;
  return nullptr;
}

// Objects in the world that are neither templates nor active: the pools' idle objects and
// whatever a level keeps switched off.
int InactiveObjects(World& world) {
  int n = 0;
  for (const auto& o : world.Objects())
    if (!o->IsTemplate() && !o->IsDestroyed() && !o->ActiveInHierarchy()) ++n;
  return n;
}

// The count of idle objects at the end of the track part of a default run.
int DefaultIdleObjects() {
  struct Counter : level_runs::MeasuredRun {
    using MeasuredRun::MeasuredRun;
    void AfterFrame(World& world) override {
      MeasuredRun::AfterFrame(world);
      idle = InactiveObjects(world);
    }
    int idle = 0;
  };
  AppOptions options = level_runs::Options(kDefaultLevel);
  options.frames = kScalingFrames;
  Counter run(options, false);
  App app(options, run);
  QuietStdout quiet;
  app.Run();
  return run.idle;
}

// Nine times the default's idle objects more, as switched-off copies of the pooled templates.
std::string PooledLevel(int defaultIdle, int& added) {
  return ScaledLevel("pooled", [&](json& level, json& track) {
    std::vector<json> templates;
    for (const json& t : track["templates"]) templates.push_back(t);
    for (const json& t : level["templates"]) templates.push_back(t);
    json reserve = {{"name", "Reserve"}, {"active", false}, {"children", json::array()}};
    added = 0;
    auto count = [](const json& o, auto& self) -> int {
      int n = 1;
      if (o.contains("children"))
        for (const json& c : o["children"]) n += self(c, self);
      return n;
    };
    // Idle copies are never cloned: they keep no spare copies of their own (which would also
    // take the level past the loader's total).
    auto dropSpares = [](json& o, auto& self) -> void {
      o.erase("spares");
      if (o.contains("children"))
        for (json& c : o["children"]) self(c, self);
    };
    for (size_t i = 0; added < (kScale - 1) * defaultIdle; ++i) {
      json copy = templates[i % templates.size()];
      copy["name"] = copy["name"].get<std::string>() + " " + std::to_string(i);  // siblings need names of their own
      dropSpares(copy, dropSpares);
      added += count(copy, count);
      reserve["children"].push_back(copy);
    }
    level["objects"].push_back(reserve);
  });
}

// Ten times the moving obstacles and the track pieces. Nine more item spawners of each kind lay
// parallel tracks in lanes 12 apart. Obstacles cannot stand in lanes of their own (a closet or
// gate draws its world x within its boundary when it starts), so the obstacle layout holds ten
// times the slots, spread along z between the default's two and after them up to the next set:
// one set still begins every depth + spacing as in the default (31), now with 20 slots instead
// of 2, all active in the scaling frames, none overlapping another where it is placed (a closet
// is 1.05 deep, the slots 1.5 and 1.57 apart).
std::string ActiveLevel() {
  return ScaledLevel("active", [](json& level, json& track) {
    (void)level;
    json& spawners = (*FindChild(track["objects"], "TrackSpawners"))["children"];
    json copies = json::array();
    for (const char* name : {"PlatformSpawner", "SideTrack"}) {
      const json& source = *FindChild(spawners, name);
      for (int k = 1; k < kScale; ++k) {
        json copy = source;
        copy["name"] = std::string(name) + std::to_string(k);
        json& offset = copy["components"][0]["initialOffset"];
        offset[0] = offset[0].get<float>() + 12.0f * static_cast<float>(k);
        copies.push_back(copy);
      }
    }
    for (json& c : copies) spawners.push_back(c);
    json& obstacles = *FindChild(spawners, "ObstacleSpawner");
    json& spawner = obstacles["components"][0];
    json& layout = (*FindChild(obstacles["children"], "Layout"))["children"];
    const float spacing = spawner["spacing"].get<float>();
    float depth = 0;
    for (const json& slot : layout) depth = std::max(depth, slot["position"][2].get<float>());
    const float period = depth + spacing;  // from one set's base to the next one's
    // The default's slots keep their places; the gap after each (the last one's up to the next
    // set's first slot) takes its share of the ten times as many, by its length, evenly spaced.
    const size_t count = layout.size();
    const int total = kScale * static_cast<int>(count);
    json slots = json::array();
    float last = 0;
    int placed = 0;
    for (size_t i = 0; i < count; ++i) {
      const json& slot = layout[i];
      const float z = slot["position"][2].get<float>();
      const float next = i + 1 < count ? layout[i + 1]["position"][2].get<float>() : period;
      // Rounded over the gaps so far, so the shares add up to the total.
      const int upTo = static_cast<int>(std::lround(static_cast<float>(total) * next / period));
      const int share = i + 1 < count ? std::max(1, upTo - placed) : total - placed;
      const float step = (next - z) / static_cast<float>(share);
      for (int k = 0; k < share; ++k) {
        json copy = slot;
        if (k > 0) copy["name"] = slot["name"].get<std::string>() + "_" + std::to_string(k);
        copy["position"][2] = z + step * static_cast<float>(k);
        last = std::max(last, copy["position"][2].get<float>());
        slots.push_back(copy);
      }
      placed += share;
    }
    layout = slots;
    // The set is deeper now: what is left of the period goes before the next one.
    spawner["spacing"] = period - last;
    // Ten times the placements take ten times the spare copies, as the level's author would set
    // them when the log says they ran out.
    auto scaleSpares = [](json& o, auto& self) -> void {
      if (o.contains("spares")) o["spares"] = o["spares"].get<int>() * kScale;
      if (o.contains("children"))
        for (json& c : o["children"]) self(c, self);
    };
    for (json& t : track["templates"]) scaleSpares(t, scaleSpares);
  });
}

// Ten times the track: the spawners keep laying it ten times as far, and the hazards placed along
// it are repeated nine more times behind the default's, one track length apart.
std::string LongLevel() {
  return ScaledLevel("long", [](json& level, json& track) {
    (void)level;
    constexpr float kTrackLength = 520;
    for (json& spawner : (*FindChild(track["objects"], "TrackSpawners"))["children"]) {
      if (!spawner.contains("components")) continue;
      json& c = spawner["components"][0];
      if (c.contains("maxSpawnDis")) c["maxSpawnDis"] = c["maxSpawnDis"].get<float>() * kScale;
    }
    json& hazards = (*FindChild(track["objects"], "Hazards"))["children"];
    json longer = hazards;
    for (int k = 1; k < kScale; ++k)
      for (const json& h : json(hazards)) {
        json copy = h;
        copy["name"] = h["name"].get<std::string>() + "_" + std::to_string(k);
        copy["position"][2] = copy["position"][2].get<float>() + kTrackLength * static_cast<float>(k);
        longer.push_back(copy);
      }
    hazards = longer;
  });
}

// Per-frame cost over the first frames, scaled level over default, both measured in each trial
// (one after the other, so that the machine's load falls on both alike): the game's part
// (ratio) and the whole frame with the autopilot (frame_ratio); with gpu through the headless
// GPU, which draws what the game reads. Each figure is the median of the trials. Without a GPU
// a frame that waited for a core (its wall time past its thread's CPU time) is left out.
void Scaling(benchmark::State& state, const std::string& scaled, bool gpu = false) {
  bench_trials::Trials ratio, frameRatio, base, big;
  long waited = 0;
  for (auto _ : state) {
    const RunFigures a = Run(kDefaultLevel, false, kScalingFrames, gpu);
    const RunFigures b = Run(scaled, false, kScalingFrames, gpu);
    if (a.frames < kScalingFrames || b.frames < kScalingFrames) {
      state.SkipWithError("a level did not play its frames (did it load?)");
      return;
    }
    base.Add(a.GamePerFrame() * 1e6);
    big.Add(b.GamePerFrame() * 1e6);
    ratio.Add(b.GamePerFrame() / a.GamePerFrame());
    frameRatio.Add(b.FramePerFrame() / a.FramePerFrame());
    waited += (a.frames - a.runFrames) + (b.frames - b.runFrames);
    state.SetIterationTime(a.wallSeconds + b.wallSeconds);
  }
  ratio.Report(state, "ratio");
  frameRatio.Report(state, "frame_ratio");
  state.counters["default_us_per_frame"] = base.Median();
  state.counters["scaled_us_per_frame"] = big.Median();
  // Frames left out for having waited for a core (without a GPU), over all the trials.
  state.counters["waited_frames"] = static_cast<double>(waited);
}

void BM_ScalingPooled(benchmark::State& state) {
  const int idle = DefaultIdleObjects();
  int added = 0;
  const std::string level = PooledLevel(idle, added);
  Scaling(state, level);
  state.counters["default_idle_objects"] = idle;
  state.counters["added_idle_objects"] = added;
}
BENCHMARK(BM_ScalingPooled)->Iterations(bench_smoke::Runs(9))->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_ScalingActive(benchmark::State& state) {
  Scaling(state, ActiveLevel());
}
BENCHMARK(BM_ScalingActive)->Iterations(bench_smoke::Runs(9))->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_ScalingLongTrack(benchmark::State& state) {
  Scaling(state, LongLevel());
}
BENCHMARK(BM_ScalingLongTrack)->Iterations(bench_smoke::Runs(9))->UseManualTime()->Unit(benchmark::kMillisecond);

// The same through the headless GPU (the paint camera, the read-backs, the main loop's turn).
void BM_ScalingLongTrackGpu(benchmark::State& state) {
  Scaling(state, LongLevel(), true);
}
BENCHMARK(BM_ScalingLongTrackGpu)->Iterations(bench_smoke::Runs(9))->UseManualTime()->Unit(benchmark::kMillisecond);

// --- peak memory ------------------------------------------------------------------------------

int PeakMemory() {
  const RunFigures f = Run(kDefaultLevel, true);
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  std::printf("{\"peak_rss_mib\": %.2f, \"frames\": %d, \"result\": %d}\n",
              static_cast<double>(usage.ru_maxrss) / 1024.0, f.frames, f.code);
  return f.code;
}

// The level file of a scaled level (default, pooled, active or long), or empty for another name.
std::string LevelNamed(const std::string& name) {
  std::string level;
  if (name == "default") {
    level = kDefaultLevel;
  } else if (name == "active") {
    level = ActiveLevel();
  } else if (name == "long") {
    level = LongLevel();
  } else if (name == "pooled") {
    int added = 0;
    level = PooledLevel(DefaultIdleObjects(), added);
  }
  return level;
}

// The scaling frames of one level, for a profiler; with gpu through the headless GPU.
int PlayOne(const std::string& name, bool gpu) {
  const std::string level = LevelNamed(name);
  if (level.empty()) {
    std::fprintf(stderr, "--play takes default, pooled, active or long, not %s\n", name.c_str());
    return 2;
  }
  const RunFigures f = Run(level, false, kScalingFrames, gpu);
  std::printf("%s: %d frames, %.2f us per frame (game part)\n", name.c_str(), f.frames,
              f.gameSeconds / std::max(1, f.frames) * 1e6);
  return f.frames == kScalingFrames ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc > 1 && std::strcmp(argv[1], "--peak-memory") == 0) return PeakMemory();
  if (argc > 2 && std::strcmp(argv[1], "--make-level") == 0) {
    // Leaves the level's folder for the caller (to play it in the runner) and prints its file.
    const std::string name = argv[2];
    const std::string level =
        name == "default" ? ScaledLevel("default", [](json&, json&) {}) : LevelNamed(name);
    if (level.empty()) return 2;
    std::printf("%s\n", level.c_str());
    return 0;
  }
  if (argc > 2 && std::strcmp(argv[1], "--play") == 0) {
    const int code = PlayOne(argv[2], argc > 3 && std::strcmp(argv[3], "--gpu") == 0);
    fs::remove_all(fs::temp_directory_path() / ("level_bench_" + std::to_string(getpid())));
    return code;
  }
  const int code = bench_smoke::RunBenchmarks(argc, argv);
  fs::remove_all(fs::temp_directory_path() / ("level_bench_" + std::to_string(getpid())));
  return code;
}
