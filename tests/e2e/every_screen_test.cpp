// The same game on every screen: the autopilot's whole run of the default level, and a
// recording of it replayed, give the desktop's digest on phones in portrait and on their side,
// a tablet and a 3x phone's drawing buffer. Steering is measured in touch units (a share of
// the screen's shorter side), so no screen's size or pixel count changes what a drag does.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "game/game_types.h"
#include "runner_delegate.h"

namespace fs = std::filesystem;

namespace {

AppOptions Options(int width, int height) {
  RegisterGameTypes();
  AppOptions o;
  o.level = std::string(SOURCE_DIR) + "/levels/default/level.json";
  o.headless = true;
  o.backend = "none";
  o.maxSeconds = 240;
  o.width = width;
  o.height = height;
  return o;
}

struct Screen {
  int width, height;
};
const Screen kScreens[] = {{360, 800}, {390, 844}, {412, 915}, {768, 1024}, {844, 390}, {915, 412}, {1170, 2532}};

TEST(EveryScreen, TheAutopilotPlaysTheDesktopsGameOnEveryScreen) {
  const AppOptions desktop = Options(540, 960);
  RunnerDelegate reference(desktop, true, false);
  {
    App app(desktop, reference);
    ASSERT_EQ(app.Run(), 0);
  }
  ASSERT_GT(reference.Stats().outfitsHung, 0);
  for (const Screen& s : kScreens) {
    const AppOptions o = Options(s.width, s.height);
    RunnerDelegate run(o, true, false);
    App app(o, run);
    const std::string name = std::to_string(s.width) + "x" + std::to_string(s.height);
    EXPECT_EQ(app.Run(), 0) << name;
    EXPECT_EQ(run.Stats().closetsFilled(), reference.Stats().closetsFilled()) << name;
    EXPECT_EQ(run.Stats().outfitsHung, reference.Stats().outfitsHung) << name;
    EXPECT_EQ(run.Stats().digest, reference.Stats().digest) << name;
  }
}

// The steering of a recording is screen-free too: thirty seconds of a desktop run, drags only
// (the tray's taps land where each screen's layout puts its buttons), replayed on other screens.
TEST(EveryScreen, ARecordedDragSteersTheSameOnEveryScreen) {
  const fs::path file = fs::temp_directory_path() / "e2e_every_screen_input.txt";
  AppOptions record = Options(540, 960);
  record.frames = 900;
  record.recordInput = file.string();
  RunnerDelegate recorded(record, true, false);
  {
    App app(record, recorded);
    app.Run();
  }
  ASSERT_GT(recorded.Stats().closetsFilled(), 0);
  for (const Screen& s : kScreens) {
    AppOptions o = Options(s.width, s.height);
    o.frames = 900;
    o.replay = file.string();
    RunnerDelegate replayed(o, false, false);
    App app(o, replayed);
    app.Run();
    EXPECT_EQ(replayed.Stats().digest, recorded.Stats().digest) << s.width << "x" << s.height;
  }
  fs::remove(file);
}

}  // namespace
