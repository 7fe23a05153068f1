// How a run ends: a watched window only when the player quits, an unwatched run when the
// delegate says it is over; Escape in the frame's input (from the keyboard or a replay) quits.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "platform/app/app.h"
#include "platform/level/platform_types.h"
#include "platform/scene/type_info.h"
#include "platform/scene/world.h"

namespace {

namespace fs = std::filesystem;

// A delegate that would end every run at once, and reports how the run ended.
class EagerDelegate : public AppDelegate {
 public:
  bool Finished(World&) override { return true; }
  void OnQuit(World&) override { quit = true; }
  int Summary(World& world) override {
    frames = world.Time().frameCount;
    return quit ? 0 : 7;
  }
  bool quit = false;
  int frames = 0;
};

class Session : public ::testing::Test {
 protected:
  fs::path dir;
  AppOptions options;

  void SetUp() override {
    static const bool registered = [] {
      RegisterPlatformTypes(TypeRegistry::Get());
      return true;
    }();
    (void)registered;
    dir = fs::temp_directory_path() /
          ("session_" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    std::ofstream(dir / "level.json") << R"({"objects": [{"name": "Thing"}]})";
    options.level = (dir / "level.json").string();
    options.width = 40;
    options.height = 72;
    options.maxSeconds = 5;
  }
  void TearDown() override { fs::remove_all(dir); }

  void Replay(const char* script) {
    std::ofstream(dir / "input.txt") << script;
    options.replay = (dir / "input.txt").string();
  }
};

TEST_F(Session, AnUnwatchedRunEndsWhenTheDelegateSaysSo) {
  options.backend = "none";
  EagerDelegate delegate;
  App app(options, delegate);
  EXPECT_EQ(app.Run(), 7);
  EXPECT_EQ(delegate.frames, 1);
  EXPECT_FALSE(delegate.quit);
}

TEST_F(Session, EscapeInAReplayQuitsAfterThatFrame) {
  options.backend = "none";
  Replay("frame 4 key Escape down\n");
  EagerDelegate delegate;
  options.frames = 100;  // the delegate is not asked while frames are counted
  App app(options, delegate);
  EXPECT_EQ(app.Run(), 0);
  EXPECT_TRUE(delegate.quit);
  EXPECT_EQ(delegate.frames, 5);
}

TEST_F(Session, AWindowRunsOnPastTheDelegatesEndUntilEscape) {
  setenv("SDL_VIDEODRIVER", "offscreen", 0);
  options.backend = "window";
  Replay("frame 9 key Escape down\n");
  EagerDelegate delegate;
  App app(options, delegate);
  const int code = app.Run();
  if (std::string(app.BackendName()) != "window") GTEST_SKIP() << "no SDL window here";
  EXPECT_EQ(code, 0);
  EXPECT_TRUE(delegate.quit);
  EXPECT_EQ(delegate.frames, 10);
}

}  // namespace
