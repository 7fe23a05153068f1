// A designer edits a part file while the level runs: a valid edit replaces the running level
// with its new value live; a broken one leaves the old level running and reports the line.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <thread>
#include <fstream>

#include "platform/app/app.h"
#include "platform/level/platform_types.h"
#include "platform/scene/scene_object.h"
#include "platform/scene/type_info.h"
#include "platform/scene/world.h"

namespace {

namespace fs = std::filesystem;

// Steps an App by hand while rewriting a part file that its level includes. The first rewrite is
// valid, so one Step brings a second load and the crate's new position. The second is malformed,
// so the world pointer, load count and position must stay as they were while the error goes to
// stderr.
class Loads : public AppDelegate {
 public:
  void OnLevelLoaded(World&) override { ++loads; }
  int loads = 0;
};

// Finds the crate afresh on each call, since a reload replaces the world that owns it. A missing
// crate gives -1, which matches neither expected position, 1 or 4.
float CrateX(App& app) {
  SceneObject* o = app.CurrentWorld()->Find("/Crate");
  return o ? o->Node().Position().x : -1;
}

TEST(LiveReloadApp, AValidEditIsLiveABrokenOneKeepsTheRunningLevel) {
#ifndef __linux__
  GTEST_SKIP() << "file watching is Linux only";
#endif
  RegisterPlatformTypes(TypeRegistry::Get());
  const fs::path dir = fs::temp_directory_path() / "live_reload_app_test";
  fs::remove_all(dir);
  fs::create_directories(dir / "parts");
  std::ofstream(dir / "level.json") << R"({"include": ["parts/crates.json"], "objects": [{"name": "Thing"}]})";
  std::ofstream(dir / "parts/crates.json") << R"({"objects": [{"name": "Crate", "position": [1, 0, 0]}]})";

  AppOptions options;
  options.level = (dir / "level.json").string();
  options.backend = "none";
  options.liveReload = "always";
  options.width = 40;
  options.height = 72;
  Loads delegate;
  App app(options, delegate);
  ASSERT_TRUE(app.Start());
  ASSERT_TRUE(app.Step());
  EXPECT_EQ(CrateX(app), 1.0f);

  std::ofstream(dir / "parts/crates.json") << R"({"objects": [{"name": "Crate", "position": [4, 0, 0]}]})";
  ASSERT_TRUE(app.Step());
  // One load from the start and one from the edit.
  EXPECT_EQ(delegate.loads, 2);
  EXPECT_EQ(CrateX(app), 4.0f);

  World* running = app.CurrentWorld();
  testing::internal::CaptureStderr();
  // The position has two numbers instead of three, so the JSON still parses but the value is
  // invalid, and the message can name its path.
  std::ofstream(dir / "parts/crates.json") << R"({"objects": [{"name": "Crate", "position": [4, 0]}]})";
  ASSERT_TRUE(app.Step());
  const std::string err = testing::internal::GetCapturedStderr();
  EXPECT_EQ(app.CurrentWorld(), running);
  EXPECT_EQ(delegate.loads, 2);
  EXPECT_EQ(CrateX(app), 4.0f);
  EXPECT_NE(err.find("crates.json: /objects/0/position"), std::string::npos) << err;
  EXPECT_NE(err.find("refused"), std::string::npos) << err;
  fs::remove_all(dir);
}

// Hundreds of fast rewrites of a part, good and broken in turn and written in place (a reader
// may see half a file), while the level runs and reloads: the game stays alive, and once the
// writing stops the last good version is the running level.
TEST(LiveReloadApp, FastGoodAndBadRewritesEndWithTheLastGoodLevel) {
#ifndef __linux__
  GTEST_SKIP() << "file watching is Linux only";
#endif
  RegisterPlatformTypes(TypeRegistry::Get());
  const fs::path dir = fs::temp_directory_path() / "live_reload_race_test";
  fs::remove_all(dir);
  fs::create_directories(dir / "parts");
  std::ofstream(dir / "level.json") << R"({"include": ["parts/crates.json"], "objects": [{"name": "Thing"}]})";
  const fs::path part = dir / "parts/crates.json";
  std::ofstream(part) << R"({"objects": [{"name": "Crate", "position": [1, 0, 0]}]})";
  AppOptions options;
  options.level = (dir / "level.json").string();
  options.backend = "none";
  options.liveReload = "always";
  options.width = 40;
  options.height = 72;
  options.maxSeconds = 1e9f;  // frames without a reload run as fast as they can
  Loads delegate;
  App app(options, delegate);
  ASSERT_TRUE(app.Start());
  constexpr int kRewrites = 400;
  std::atomic<bool> done{false};
  std::thread writer([&] {
    for (int i = 0; i < kRewrites; ++i) {
      std::ofstream out(part);
      if (i % 2) out << R"({"objects": [{"name": "Crate", "position": [)" << i << ", 0]}]}";  // two numbers
      else out << R"({"objects": [{"name": "Crate", "position": [)" << i << ", 0, 0]}]}";
      out.close();
      std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
    std::ofstream(part) << R"({"objects": [{"name": "Crate", "position": [7, 0, 0]}]})";
    done = true;
  });
  testing::internal::CaptureStderr();
  int steps = 0;
  bool alive = true;
  while (!done && alive) {
    alive = app.Step();
    ++steps;
  }
  if (!alive) {
    writer.join();
    FAIL() << "the game ended after " << steps << " frames: " << testing::internal::GetCapturedStderr().substr(0, 3000);
  }
  writer.join();
  const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (CrateX(app) != 7.0f && std::chrono::steady_clock::now() < until) ASSERT_TRUE(app.Step());
  ASSERT_TRUE(app.Step());
  const std::string err = testing::internal::GetCapturedStderr();
  EXPECT_EQ(CrateX(app), 7.0f);
  EXPECT_GT(delegate.loads, 2) << steps << " frames; " << err.substr(0, 2000);
  EXPECT_EQ(err.find("did not load again"), std::string::npos) << err.substr(0, 2000);
  fs::remove_all(dir);
}

}  // namespace
