// The runner's command line as a user meets it: paths from the folder the command was started
// in, messages that name the absolute path tried and never echo raw control bytes, options that
// need another refused, and outputs that cannot be written refused before the run starts.
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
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
    std::ofstream(dir / "huge.txt");
    mkfifo((dir / "fifo").c_str(), 0600);  // writing would wait for a reader forever
    // A replay of binary garbage with terminal escapes in it: clear screen, bell, colour.
    std::ofstream(dir / "garbage.txt", std::ios::binary) << std::string("\x1b[2J\x07\x1b[31m\x01\xff\xfe junk", 18);
    fs::resize_file(dir / "huge.txt", (64u << 20) + 1);  // sparse: a replay past the size cap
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
      {"a replay of /proc/self/mem", {"--level", tiny, "--headless", "--replay", "/proc/self/mem"}, 1,
       "/proc/self/mem: cannot open the input script: a file of the system (/proc or /sys), not one of data"},
      {"a recording into /proc/self/mem", {"--level", tiny, "--headless", "--record-input", "/proc/self/mem"}, 1,
       "cannot write the input recording to /proc/self/mem: a file of the system (/proc or /sys), not one of data"},
      {"a replay beyond the size cap", {"--level", tiny, "--headless", "--replay", "huge.txt"}, 1,
       D() + "/huge.txt: cannot open the input script: a file of more than 64 MB"},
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

// A recording says where it was made: it replays there (on its seed unless one is given) and is
// refused, before the run, on another level or an edited one. A script written by hand has no
// origin and plays anywhere.
TEST_F(CommandLine, ARecordingReplaysOnlyOnTheLevelAndSeedItWasMadeOn) {
  std::ofstream(dir / "levels" / "other.json") << R"({"objects": [{"name": "Other"}]})";
  const RunnerOutput recorded = RunRunner(D(), {"--level", "levels/tiny.json", "--headless", "--frames", "3", "--seed",
                                                "7", "--record-input", "input.txt"});
  ASSERT_NE(recorded.text.find("input recording: "), std::string::npos) << recorded.text;
  std::ifstream in(dir / "input.txt");
  const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  EXPECT_NE(text.find("level " + D() + "/levels/tiny.json "), std::string::npos) << text;
  EXPECT_NE(text.find("\nseed 7\n"), std::string::npos) << text;
  std::ofstream(dir / "by_hand.txt") << "frame 1 key Left down\n";
  struct Case {
    const char* name;
    std::vector<std::string> args;
    int code;
    std::string says;
  };
  const std::string refused = D() + "/input.txt: recorded on the level " + D() + "/levels/tiny.json, not on ";
  const Case cases[] = {
      {"its own level, its own seed", {"--level", "levels/tiny.json", "--replay", "input.txt"}, 1, "result: timeout"},
      {"another level", {"--level", "levels/other.json", "--replay", "input.txt"}, 1,
       refused + D() + "/levels/other.json as it is now ("},
      {"another seed given", {"--level", "levels/tiny.json", "--replay", "input.txt", "--seed", "8"}, 1,
       D() + "/input.txt: recorded with seed 7, not 8: replay it without --seed or with --seed 7"},
      {"a script by hand", {"--level", "levels/other.json", "--replay", "by_hand.txt"}, 1, "result: timeout"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<std::string> args = c.args;
    for (const char* a : {"--headless", "--frames", "3"}) args.push_back(a);
    const RunnerOutput out = RunRunner(D(), args);
    EXPECT_EQ(out.code, c.code) << out.text;
    EXPECT_NE(out.text.find(c.says), std::string::npos) << out.text;
  }
  // The same values laid out otherwise (as the page packs its levels) are the same level.
  const nlohmann::json tiny = nlohmann::json::parse(kTinyLevel);
  std::ofstream(dir / "levels" / "tiny.json") << tiny.dump(4);
  const RunnerOutput relaid = RunRunner(D(), {"--level", "levels/tiny.json", "--replay", "input.txt", "--headless",
                                              "--frames", "3"});
  EXPECT_NE(relaid.text.find("result: timeout"), std::string::npos) << relaid.text;
  // The same level edited is another level.
  std::ofstream(dir / "levels" / "tiny.json") << R"({"objects": [{"name": "Thing"}, {"name": "More"}]})";
  const RunnerOutput edited = RunRunner(D(), {"--level", "levels/tiny.json", "--replay", "input.txt", "--headless",
                                              "--frames", "3"});
  EXPECT_EQ(edited.code, 1);
  EXPECT_NE(edited.text.find(refused + D() + "/levels/tiny.json as it is now ("), std::string::npos) << edited.text;
}

// The help lists every key a window takes; start-up details wait for --verbose.
TEST_F(CommandLine, HelpListsTheKeysAndARunSaysNoMoreThanItNeeds) {
  const RunnerOutput help = RunRunner(D(), {"--help"});
  EXPECT_EQ(help.code, 0);
  for (const char* key : {"Esc ", "M ", "C ", "F1 ", "F3 ", "F5 ", "F11 ", "Left, Right / A, D"})
    EXPECT_NE(help.text.find("\n  " + std::string(key)), std::string::npos) << key << " in:\n" << help.text;
  const std::string level = std::string(SOURCE_DIR) + "/tests/e2e/levels/short_run/level.json";
  const RunnerOutput quiet = RunRunner(D(), {"--level", level, "--headless", "--frames", "2"});
  EXPECT_EQ(quiet.text.find("publisher SDK"), std::string::npos) << quiet.text;
  const RunnerOutput verbose = RunRunner(D(), {"--level", level, "--headless", "--frames", "2", "--verbose"});
  EXPECT_NE(verbose.text.find("publisher SDK started"), std::string::npos) << verbose.text;
}

}  // namespace
