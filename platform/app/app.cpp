#include "platform/app/app.h"

#include <cstdio>
#include <fstream>

#include "platform/level/scene_dump.h"
#include "platform/level/scene_list.h"
#include "platform/scene/world.h"

namespace {
constexpr float kHeadlessDt = 1.0f / 30.0f;
}

App::App(AppOptions options, AppDelegate& delegate) : options_(std::move(options)), delegate_(delegate) {
  engine_.random.Seed(options_.seed);
  engine_.screenWidth = options_.width;
  engine_.screenHeight = options_.height;
  engine_.screenshotDir = options_.screenshotDir;
}

App::~App() = default;

bool App::LoadScene(int index) {
  // The old level goes first, so that a reload never holds two levels at once.
  world_.reset();
  SceneList scenes({options_.level});
  world_ = scenes.Load(index, engine_);
  if (!world_) {
    for (const std::string& e : scenes.Errors()) std::fprintf(stderr, "%s\n", e.c_str());
    return false;
  }
  delegate_.OnLevelLoaded(*world_);
  return true;
}

bool App::RunFrame(float dt, InputState& state) {
  delegate_.BeforeFrame(*world_, state);
  engine_.input.BeginFrame(state, dt);
  world_->Tick(dt);
  delegate_.AfterFrame(*world_);
  if (engine_.requestedScene >= 0) {
    const int index = engine_.requestedScene;
    engine_.requestedScene = -1;
    return LoadScene(index);
  }
  return true;
}

bool App::WriteDump() {
  if (options_.dumpFile.empty()) return true;
  nlohmann::json dump = DumpWorld(*world_);
  dump["game"] = delegate_.GameDump(*world_);
  std::ofstream out(options_.dumpFile);
  out << dump.dump(2) << "\n";
  if (!out) {
    std::fprintf(stderr, "cannot write the dump to %s\n", options_.dumpFile.c_str());
    return false;
  }
  return true;
}

int App::Run() {
  if (!LoadScene(0)) return 1;
  InputState state;
  for (int frame = 0; options_.frames < 0 || frame < options_.frames; ++frame) {
    if (!RunFrame(kHeadlessDt, state)) return 1;
    if (options_.frames < 0 && delegate_.Finished(*world_)) break;
    if (options_.frames < 0 && world_->Time().timeSinceLevelLoad > options_.maxSeconds) break;
  }
  const int code = delegate_.Summary(*world_);
  if (!WriteDump()) return 1;
  return code;
}
