// The runner's command line as a user meets it: paths from the folder the command was started
// in, messages that name the absolute path tried and never echo raw control bytes, options that
// need another refused, and outputs that cannot be written refused before the run starts.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "runner_process.h"

namespace fs = std::filesystem;

namespace {

// A level with nothing to play: a run of it lasts as many frames as it is given.
constexpr const char* kTinyLevel = R"({"objects": [{"name": "Thing"}]})";

class CommandLine : public ::testing::Test {
 protected:
  fs::path dir;

  void SetUp() override {
    dir = fs::temp_directory_path() /
          ("runner_cli_" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
    fs::remove_all(dir);
    fs::create_directories(dir / "levels");
    fs::create_directories(dir / "elsewhere");
    std::ofstream(dir / "levels" / "tiny.json") << kTinyLevel;
    std::ofstream(dir / "plain_file") << "not a folder";
    mkfifo((dir / "fifo").c_str(), 0600);  // writing would wait for a reader forever
    // A replay of binary garbage with terminal escapes in it: clear screen, bell, colour.
    std::ofstream(dir / "garbage.txt", std::ios::binary) << std::string("\x1b[2J\x07\x1b[31m\x01\xff\xfe junk", 18);
  }
  void TearDown() override { fs::remove_all(dir); }

  std::string D() const { return dir.string(); }
};

// No byte that a terminal acts on, other than the line ends.
bool HasRawControlBytes(const std::string& text) {
  for (char c : text) {
    const auto b = static_cast<unsigned char>(c);
    if ((b < 0x20 && c != '\n') || b == 0x7F) return true;
  }
  return false;
}

TEST_F(CommandLine, RefusesWhatCannotWorkWithAClearLineBeforeAnythingRuns) {
  struct Case {
    const char* name;
    std::vector<std::string> args;
    int code;
    std::string says;
  };
  const std::string tiny = "levels/tiny.json";
  const Case cases[] = {
      {"every without frames-out", {"--level", tiny, "--every", "3"}, 2, "--every needs --frames-out"},
      {"reload-at-end without the autopilot", {"--level", tiny, "--replay", "garbage.txt", "--reload-at-end"}, 2,
       "--reload-at-end needs the autopilot"},
      {"autopilot and a replay", {"--level", tiny, "--autopilot", "--replay", "garbage.txt"}, 2,
       "--autopilot and --replay both give the input"},
      {"keep-position without live reload", {"--level", tiny, "--keep-position", "--no-live-reload"}, 2,
       "--keep-position needs live reload"},
      {"a missing level, by its absolute path", {"--level", "levels/missing.json", "--headless"}, 1,
       D() + "/levels/missing.json"},
      {"a replay of binary garbage, escaped", {"--level", tiny, "--headless", "--replay", "garbage.txt"}, 1,
       D() + "/garbage.txt: line 1: expected 'frame N"},
      {"an unknown option with escapes in it", {"--\x1b[2Jwipe"}, 2, "unknown option '--\\x1b[2Jwipe'"},
      {"a dump into a missing folder", {"--level", tiny, "--headless", "--dump", "nowhere/dump.json"}, 1,
       "cannot write the dump to " + D() + "/nowhere/dump.json: No such file or directory"},
      {"a recording onto a folder", {"--level", tiny, "--headless", "--record-input", "elsewhere"}, 1,
       "cannot write the input recording to " + D() + "/elsewhere: it is a folder"},
      {"a recording into a FIFO", {"--level", tiny, "--headless", "--record-input", "fifo"}, 1,
       "cannot write the input recording to " + D() + "/fifo: not a regular file"},
      {"a contact sheet under a plain file", {"--level", tiny, "--headless", "--contact-sheet", "plain_file/s.png"}, 1,
       "cannot write the contact sheet to " + D() + "/plain_file/s.png: Not a directory"},
      {"frames under a plain file", {"--level", tiny, "--headless", "--frames-out", "plain_file/frames"}, 1,
       "cannot write frames into " + D() + "/plain_file/frames: Not a directory"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const RunnerOutput out = RunRunner(D(), c.args);
    EXPECT_EQ(out.code, c.code) << out.text;
    EXPECT_NE(out.text.find(c.says), std::string::npos) << out.text;
    EXPECT_FALSE(HasRawControlBytes(out.text)) << out.text;
    EXPECT_EQ(out.text.find("loaded "), std::string::npos) << "the run started: " << out.text;
  }
}

TEST_F(CommandLine, RelativePathsAreReadFromTheFolderTheCommandWasStartedIn) {
  // As ./play runs it: from another folder, told where the caller was.
  const RunnerOutput out =
      RunRunner((dir / "elsewhere").string(), {"--validate", "--level", "levels/tiny.json"}, "RUNNER_START_DIR=" + ShellQuoted(D()));
  EXPECT_EQ(out.code, 0) << out.text;
  EXPECT_EQ(out.text, D() + "/levels/tiny.json: ok\n");
}

TEST_F(CommandLine, ARunSaysWhatItWroteAndWhere) {
  const RunnerOutput out =
      RunRunner(D(), {"--level", "levels/tiny.json", "--headless", "--frames", "4", "--frames-out", "out", "--every",
                      "2", "--contact-sheet", "sheet.png", "--dump", "dump.json", "--record-input", "input.txt"});
  if (out.text.find("nothing is drawn") != std::string::npos) GTEST_SKIP() << "no headless GL here";
  EXPECT_EQ(out.code, 1) << "a run with nothing to play ends on its frame count: " << out.text;
  for (const std::string& line :
       {"frames written: 2 into " + D() + "/out\n", "contact sheet: " + D() + "/sheet.png (", "dump: " + D() + "/dump.json\n",
        "input recording: " + D() + "/input.txt (4 frames)\n"})
    EXPECT_NE(out.text.find(line), std::string::npos) << line << " in:\n" << out.text;
  EXPECT_TRUE(fs::exists(dir / "out" / "frame_000004.png"));
  EXPECT_TRUE(fs::exists(dir / "sheet.png"));
}

}  // namespace
