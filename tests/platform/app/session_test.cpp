// How a run ends: a watched window only when the player quits, an unwatched run when the
// delegate says it is over; Escape in the frame's input (from the keyboard or a replay) quits.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "platform/app/app.h"
#include "platform/app/app_backend.h"
#include "platform/scene/world_clock.h"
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

// A page's animation frames on a clock the test turns. From `tapAt` seconds on, the first poll
// presses and the next one releases, as a tap quicker than a game frame arrives.
class FakePage : public AppBackend {
 public:
  explicit FakePage(double tapAt) : tapAt_(tapAt) {}
  const char* Name() const override { return "fake page"; }
  bool HasGl() const override { return false; }
  bool Offscreen() const override { return false; }
  bool RealTime() const override { return true; }
  bool PacedByDisplay() const override { return true; }
  int Width() const override { return 40; }
  int Height() const override { return 72; }
  double Now() const override { return time; }
  Events PollEvents(InputState& state) override {
    if (time >= tapAt_ && polls_ < 2) state.pointerDown = polls_++ == 0;
    return {};
  }
  double time = 0;

 private:
  double tapAt_;
  int polls_ = 0;
};

class TapCounter : public AppDelegate {
 public:
  void AfterFrame(World& world) override {
    const Input& in = EngineOf(world).input;
    presses += in.GetMouseButtonDown(0);
    releases += in.GetMouseButtonUp(0);
  }
  int presses = 0, releases = 0;
};

TEST_F(Session, ATapBetweenTwoGameFramesReachesTheGame) {
  setenv("SDL_AUDIODRIVER", "dummy", 0);
  // A game frame runs on every second turn; the tap starts at a turn with one and at one without.
  for (const double tapAt : {10 / 60.0, 11 / 60.0}) {
    SCOPED_TRACE(tapAt);
    TapCounter delegate;
    options.muted = true;
    App app(options, delegate);
    auto page = std::make_unique<FakePage>(tapAt);
    FakePage& display = *page;
    app.SetBackend(std::move(page));
    ASSERT_TRUE(app.Start());
    for (int turn = 0; turn < 60; ++turn) {
      display.time = turn / 60.0;  // a 60 Hz display
      ASSERT_TRUE(app.Step());
    }
    EXPECT_EQ(delegate.presses, 1);
    EXPECT_EQ(delegate.releases, 1);
    app.Finish();
  }
}

}  // namespace
