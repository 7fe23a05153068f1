/*
 * Checks that a list of field edits ends up in the right places of a level's text files. The
 * fixture writes a level and the part file it includes into a temporary folder, and the tests pass
 * edits to LevelSaver and read both files back. An edit finds its object by path and its component
 * by type and index, and the file that declares the object is the one that changes. Edits that
 * find no place are reported without holding up the others.
 */
#include "platform/editor/level_saver.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

namespace {

namespace fs = std::filesystem;

// Binary mode keeps line endings as they are, which the byte comparisons rely on. A file that
// can't be opened gives an empty string.
std::string Read(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

void Write(const fs::path& p, const std::string& text) {
  fs::create_directories(p.parent_path());
  std::ofstream(p, std::ios::binary) << text;
}

class LevelSaverTest : public ::testing::Test {
 protected:
  // The folder name contains the test's name, so the tests of this class don't share files.
  // Removing the folder first clears what an interrupted run may have left.
  void SetUp() override {
    dir = fs::temp_directory_path() / ("level_saver_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
                                       ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir);
    Write(dir / "level.json", kLevel);
    Write(dir / "parts/track.json", kTrack);
  }
  void TearDown() override { fs::remove_all(dir); }

  static constexpr const char* kLevel = R"({
  "include": ["parts/track.json"],
  "objects": [
    {"name": "Level", "children": [
      {"name": "Runner", "components": [
        {"type": "PlayerMovement", "horSpeed": 4,  "fwdSpeed": 9},
        {"type": "BoxCollider", "size": [1, 2, 1]}
      ]}
    ]}
  ]
}
)";
  // Gate has two components of the same type, so the type name alone can't say which one an edit
  // means.
  static constexpr const char* kTrack = R"({
  "templates": [
    {"name": "Gate", "components": [
      {"type": "Multiplier", "rate": 1.5},
      {"type": "Multiplier", "rate": 2}
    ]}
  ],
  "objects": [
    {"name": "Spawners", "components": [{"type": "SpawnController", "skipStartZ": [227]}]}
  ]
}
)";
  fs::path dir;
};

TEST_F(LevelSaverTest, WritesEachChangeIntoTheFileThatDeclaresItsObject) {
  LevelSaver saver;
  // The number after the type counts among components of that type: BoxCollider is Runner's second
  // component but has index 0, and Multiplier 1 is the one with rate 2. The last two strings are a
  // second pointer and value for when the first has no place: skipStartZ exists, so its element 0
  // is replaced, while skipEndZ is absent and is written as the whole array [260].
  const bool ok = saver.Save((dir / "level.json").string(), {
      {"/Level/Runner", "PlayerMovement", 0, "/horSpeed", "5.5", "", ""},
      {"/Level/Runner", "BoxCollider", 0, "/isTrigger", "true", "", ""},
      {"template:Gate", "Multiplier", 1, "/rate", "3", "", ""},
      {"/Spawners", "SpawnController", 0, "/skipStartZ/0", "230", "/skipStartZ", "[230]"},
      {"/Spawners", "SpawnController", 0, "/skipEndZ/0", "260", "/skipEndZ", "[260]"},
  });
  ASSERT_TRUE(ok) << (saver.Problems().empty() ? "" : saver.Problems()[0]);
  // Five edits touch two files, so a file is listed once however many edits it takes.
  EXPECT_EQ(saver.Written().size(), 2u);
  // The golden files: only the edited values differ from what the designer wrote.
  EXPECT_EQ(Read(dir / "level.json"), R"({
  "include": ["parts/track.json"],
  "objects": [
    {"name": "Level", "children": [
      {"name": "Runner", "components": [
        {"type": "PlayerMovement", "horSpeed": 5.5,  "fwdSpeed": 9},
        {"type": "BoxCollider", "size": [1, 2, 1], "isTrigger": true}
      ]}
    ]}
  ]
}
)");
  EXPECT_EQ(Read(dir / "parts/track.json"), R"({
  "templates": [
    {"name": "Gate", "components": [
      {"type": "Multiplier", "rate": 1.5},
      {"type": "Multiplier", "rate": 3}
    ]}
  ],
  "objects": [
    {"name": "Spawners", "components": [{"type": "SpawnController", "skipStartZ": [230], "skipEndZ": [260]}]}
  ]
}
)");
}

TEST_F(LevelSaverTest, WhatCannotBePlacedIsReportedAndTheRestIsWritten) {
  LevelSaver saver;
  // The first edit names an object that isn't in the files, the second a component Runner doesn't
  // have. The third is good and still gets written, so a false result doesn't mean that the files
  // are unchanged.
  EXPECT_FALSE(saver.Save((dir / "level.json").string(), {
      {"/Level/Runner/Clone(1)", "PlayerMovement", 0, "/horSpeed", "1", "", ""},
      {"/Level/Runner", "Hazard", 0, "/speed", "1", "", ""},
      {"/Level/Runner", "PlayerMovement", 0, "/fwdSpeed", "10", "", ""},
  }));
  ASSERT_EQ(saver.Problems().size(), 2u);
  // Problems come in the order of the edits that caused them.
  EXPECT_NE(saver.Problems()[0].find("not declared"), std::string::npos) << saver.Problems()[0];
  EXPECT_NE(saver.Problems()[1].find("no such component"), std::string::npos) << saver.Problems()[1];
  EXPECT_NE(Read(dir / "level.json").find("\"fwdSpeed\": 10"), std::string::npos);
  EXPECT_EQ(Read(dir / "parts/track.json"), kTrack);  // untouched files are not rewritten
}

}  // namespace
