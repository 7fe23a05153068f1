#include <gtest/gtest.h>
#include <malloc.h>

#include <filesystem>
#include <fstream>
#include <utility>
#include <vector>

#include "platform/app/app.h"
#include "platform/level/platform_types.h"
#include "platform/particles/particle_emitter.h"
#include "platform/scene/world.h"
#include "platform/ui/ui_system.h"

namespace {

namespace fs = std::filesystem;

// The level's one director: a static instance, a running task, a pool of clones, and the
// handler of the reload button.
class Director : public Behaviour {
 public:
  COMPONENT_TYPE(Director, Behaviour)
  void Reflect(Reflector& r) override {
    r("piece", piece);
    r("fx", fx);
  }
  void OnCreate() override { instance = this; }
  ~Director() override {
    if (instance == this) instance = nullptr;
  }
  void OnStart() override {
    for (int i = 0; i < 5; ++i) GetWorld().Clone(*piece, Vec3(0, 0, 2.0f * i), math::kIdentity);
    StartTask(Pulse());
  }
  FrameTask Pulse() {
    for (;;) {
      if (fx) fx->Play();
      co_await Seconds{0.01f};
    }
  }
  bool HasMethod(std::string_view method) const override { return method == "Next"; }
  bool Invoke(std::string_view method) override {
    if (!HasMethod(method)) return false;
    GetWorld().GetEngine().LoadScene(0);
    return true;
  }
  SceneObject* piece = nullptr;
  ParticleEmitter* fx = nullptr;
  static Director* instance;
};
Director* Director::instance = nullptr;

// A canvas with the reload button in its middle (the screen is 540 x 960), a camera rig and an
// effect; the director clones pieces from a template.
constexpr const char* kLevel = R"({
  "assets": {"curves": {"pop": {"keys": [[0, 0, 0, 0], [1, 1, 0, 0]]}},
             "colors": {"red": [1, 0, 0]},
             "materials": {"fx": {"color": "asset:colors/red"}}},
  "templates": [{"name": "Piece", "components": [{"type": "ParticleEmitter", "maxParticles": 50}],
                 "children": [{"name": "Part"}]}],
  "objects": [
    {"name": "Director", "components": [
      {"type": "Director", "piece": "template:Piece", "fx": "/FX"}]},
    {"name": "FX", "components": [
      {"type": "ParticleEmitter", "looping": true, "rateOverTime": 500, "maxParticles": 300,
       "material": "asset:materials/fx"}]},
    {"name": "Main", "tag": "MainCamera", "components": [{"type": "Camera"}, {"type": "CameraBrain"}]},
    {"name": "Follow", "components": [
      {"type": "VirtualCamera", "follow": "/Director", "lookAt": "/Director"},
      {"type": "ThirdPersonFollow", "cameraDistance": 6}]},
    {"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
      {"name": "Panel", "components": [{"type": "CanvasGroup", "alpha": 0.5}], "children": [
        {"name": "Next", "components": [
          {"type": "RectTransform", "sizeDelta": [300, 120]},
          {"type": "Image", "color": "asset:colors/red"},
          {"type": "Button", "onClick": [{"target": "/Director", "method": "Next"}]}],
         "children": [{"name": "Label", "components": [{"type": "Text", "text": "Next"}]}]}]}]}
  ]
})";

size_t HeapInUse() { return mallinfo2().uordblks; }

// Taps the button: pressed in one frame, released (and so reloaded) in the next.
class Tapper : public AppDelegate {
 public:
  void OnLevelLoaded(World& world) override {
    ++loads;
    instanceInNewWorld = instanceInNewWorld && Director::instance &&
                         &Director::instance->GetWorld() == &world;
    if (loads == 10) heapAt10 = HeapInUse();
    if (loads == 101) heapAt101 = HeapInUse();
  }
  void BeforeFrame(World&, InputState& state) override {
    pressed = !pressed;
    state.pointerDown = pressed;
    state.pointer = {270, 480};
  }
  void AfterFrame(World& world) override {
    if (!pressed) return;  // the frame of the press: the level has run a frame and a half
    const size_t n = world.Objects().size();
    if (objectsPerLevel == 0) objectsPerLevel = n;
    sameObjectCount = sameObjectCount && n == objectsPerLevel;
  }

  bool pressed = false;
  int loads = 0;
  bool instanceInNewWorld = true;
  size_t objectsPerLevel = 0;
  bool sameObjectCount = true;
  size_t heapAt10 = 0, heapAt101 = 0;
};

TEST(Reload, HundredReloadsThroughTheButtonKeepObjectsAndMemoryFlat) {
  RegisterPlatformTypes(TypeRegistry::Get());
  TypeRegistry::Get().Add<Director>();
  const fs::path file = fs::temp_directory_path() / "platform_app_reload_level.json";
  std::ofstream(file) << kLevel;

  AppOptions options;
  options.level = file.string();
  options.headless = true;
  options.frames = 200;  // 100 taps, each a press frame and a release frame
  Tapper tapper;
  App app(options, tapper);
  ASSERT_EQ(app.Run(), 0);
  fs::remove(file);

  EXPECT_EQ(tapper.loads, 101) << "the first load and one reload per tap";
  EXPECT_TRUE(tapper.instanceInNewWorld) << "the static instance is set by each new level";
  EXPECT_EQ(tapper.objectsPerLevel, 8u + 2u + 5u * 2u) << "scene, template, five clones of it";
  EXPECT_TRUE(tapper.sameObjectCount);
  // One level's worth of objects is a few tens of kilobytes; 90 levels leaking would be megabytes.
  const long growth = static_cast<long>(tapper.heapAt101) - static_cast<long>(tapper.heapAt10);
  EXPECT_LT(growth, 16 * 1024) << "heap grew by " << growth << " bytes over 91 reloads";
}

// The clock a frame sees: game time since start-up and seconds since its level was loaded.
class ClockWatcher : public Tapper {
 public:
  void AfterFrame(World& world) override {
    Tapper::AfterFrame(world);
    times.push_back({world.Time().time, world.Time().timeSinceLevelLoad});
  }
  std::vector<std::pair<float, float>> times;
};

TEST(Reload, GameTimeRunsOnAcrossAReloadWhileTheLevelsOwnClockStartsAgain) {
  RegisterPlatformTypes(TypeRegistry::Get());
  TypeRegistry::Get().Add<Director>();
  const fs::path file = fs::temp_directory_path() / "platform_app_reload_clock.json";
  std::ofstream(file) << kLevel;
  AppOptions options;
  options.level = file.string();
  options.headless = true;
  options.frames = 4;  // the tap of frames 1 and 2 reloads; frames 3 and 4 run in the new level
  ClockWatcher watcher;
  App app(options, watcher);
  ASSERT_EQ(app.Run(), 0);
  fs::remove(file);
  ASSERT_EQ(watcher.loads, 3);
  ASSERT_EQ(watcher.times.size(), 4u);
  const float step = 1.0f / 30;
  EXPECT_NEAR(watcher.times[1].first, 2 * step, 1e-5f);
  EXPECT_NEAR(watcher.times[2].first, 3 * step, 1e-5f) << "game time went back at the reload";
  EXPECT_NEAR(watcher.times[2].second, step, 1e-5f) << "the new level's clock did not start again";
  EXPECT_NEAR(watcher.times[3].first, 4 * step, 1e-5f);
}

}  // namespace
