// A player's session in a real window on a virtual display: the success panel stays up until its
// button is pressed, the button plays the level again, and Esc ends the session cleanly.
// The input comes from a replay file, as a recorded session would give it.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <regex>
#include <string>

#include "game/game_types.h"
#include "platform/app/app.h"
#include "runner_delegate.h"
#include "runner_process.h"

namespace fs = std::filesystem;

namespace {

constexpr int kFramesPerSecond = 30;
constexpr int kPanelSeconds = 10;

int Count(const std::string& text, const std::string& what) {
  int n = 0;
  for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
  return n;
}

TEST(WindowSession, ThePanelStaysUntilItsButtonReloadsIntoPlayingAndEscQuits) {
  if (std::system("command -v xvfb-run >/dev/null 2>&1") != 0)
    GTEST_SKIP() << "xvfb-run is missing (Debian package xvfb): the window session is not tested";
  const fs::path dir = fs::temp_directory_path() / "runner_window_session";
  fs::remove_all(dir);
  fs::create_directories(dir);
  const std::string level = std::string(SOURCE_DIR) + "/tests/e2e/levels/short_run/level.json";

  // Frames advance the same fixed step on every backend, so a headless run of the same level
  // tells the frame the panel comes up in the window.
  std::ofstream(dir / "nothing.txt") << "# no input\n";
  const RunnerOutput headless = RunRunner(dir.string(), {"--headless", "--level", level, "--replay", "nothing.txt"});
  std::smatch m;
  ASSERT_TRUE(std::regex_search(headless.text, m, std::regex("result panel: success at frame (\\d+)"))) << headless.text;
  const int panel = std::stoi(m[1]);

  // Replay frames count from 0: frame k of the file is the run's frame k + 1. The press lands
  // ten seconds after the panel came up, its release clicks; Esc comes half a second into the
  // level that the click loaded.
  const int press = panel - 1 + kPanelSeconds * kFramesPerSecond;
  const int escape = press + 1 + kFramesPerSecond / 2;
  {
    std::ofstream script(dir / "session.txt");
    // The button's centre on the 540x960 window, origin bottom left.
    script << "frame " << press << " pointer 270 330 down\n"
           << "frame " << press + 1 << " pointer 270 330 up\n"
           << "frame " << escape << " key Escape down\n";
  }
  const auto start = std::chrono::steady_clock::now();
  const RunnerOutput window = RunRunner(dir.string(), {"--level", level, "--replay", "session.txt", "--pacing-report"},
                                        "xvfb-run -a -s '-screen 0 540x960x24'");
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  fs::remove_all(dir);

  EXPECT_EQ(window.code, 0) << window.text;
  EXPECT_EQ(window.text.find("no window"), std::string::npos) << window.text;
  EXPECT_NE(window.text.find("result panel: success at frame " + std::to_string(panel)), std::string::npos)
      << window.text;
  EXPECT_EQ(Count(window.text, "loaded /"), 2) << "the first load and the button's reload:\n" << window.text;
  EXPECT_NE(window.text.find("reloads: 1\n"), std::string::npos) << window.text;
  EXPECT_NE(window.text.find("result: quit\n"), std::string::npos) << window.text;
  EXPECT_NE(window.text.find("state: Playing\n"), std::string::npos) << window.text;
  // Quiet: no sound card here is one line of ours, not the sound library's probing; the
  // publisher's start-up line waits for --verbose.
  EXPECT_EQ(window.text.find("ALSA lib"), std::string::npos) << window.text;
  EXPECT_LE(Count(window.text, "no sound device"), 1) << window.text;
  EXPECT_EQ(window.text.find("publisher SDK"), std::string::npos) << window.text;
  // The window keeps the wall clock: the panel stood its ten seconds of real time.
  EXPECT_GE(seconds, (escape + 1) * 0.95 / kFramesPerSecond) << window.text;
}

TEST(WindowSession, AWatchedAutopilotPlaysRoundAfterRound) {
  setenv("SDL_VIDEODRIVER", "offscreen", 0);
  RegisterGameTypes();
  AppOptions options;
  options.level = std::string(SOURCE_DIR) + "/tests/e2e/levels/short_run/level.json";
  options.backend = "window";
  options.liveReload = "never";
  options.frames = 8 * kFramesPerSecond;
  RunnerDelegate delegate(options, true, true);
  App app(options, delegate);
  app.Run();
  if (std::string(app.BackendName()) != "window") GTEST_SKIP() << "no SDL window here";
  EXPECT_GE(delegate.Loads(), 2) << "the success panel's button was not tapped, or the window ended the run";
}

}  // namespace
