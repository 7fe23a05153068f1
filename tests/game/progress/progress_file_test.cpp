/*
 * Exercises the progress record and the file that keeps it, first in memory and then on disk. The
 * record tests merge runs and other records into a Progress and send it through ToJson and
 * FromJson, where refused text must come back with a reason. The disk tests work in folders made
 * by FreshFolder and check Load, Save and Reset as a cycle, including a bad file and several
 * processes saving to one path. The last test changes process-wide environment variables and puts
 * them back when it is done.
 */
#include "game/progress/progress_file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace fs = std::filesystem;

namespace {
// The process id in the name keeps test runs that overlap out of each other's folders. Removing
// the folder first clears what an earlier run under the same id left.
fs::path FreshFolder(const std::string& name) {
  const char* tmp = std::getenv("TMPDIR");
  fs::path dir = fs::path(tmp ? tmp : "/tmp") / ("progress_" + name + "_" + std::to_string(::getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir);
  return dir;
}

std::string Slurp(const fs::path& p) {
  std::ifstream in(p);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}
}  // namespace

TEST(Progress, KeepsTheBetterOfEachValueAndRoundTripsThroughJson) {
  Progress p;
  p.ReachLevel(3);
  p.ReachLevel(2);  // reaching a lower level takes nothing back
  EXPECT_TRUE(p.RecordRun("level_01", 1200, 2));
  EXPECT_FALSE(p.RecordRun("level_01", 900, 1));
  EXPECT_TRUE(p.RecordRun("level_01", 1000, 3));  // more stars with a lower score still counts
  EXPECT_EQ(p.HighestLevel(), 3);
  // Score and stars are kept separately: 1200 comes from the first run and 3 from the third, so
  // the record matches no single run.
  EXPECT_EQ(*p.Find("level_01"), (LevelRecord{1200, 3}));

  Progress other;
  other.ReachLevel(5);
  other.RecordRun("level_02", 400, 1);
  other.RecordRun("level_01", 1500, 1);
  p.MergeFrom(other);
  EXPECT_EQ(p.HighestLevel(), 5);
  EXPECT_EQ(*p.Find("level_01"), (LevelRecord{1500, 3}));
  EXPECT_EQ(*p.Find("level_02"), (LevelRecord{400, 1}));

  std::string why;
  const auto back = Progress::FromJson(p.ToJson(), &why);
  ASSERT_TRUE(back) << why;
  EXPECT_EQ(*back, p);
}

TEST(Progress, RefusesTextThatIsNotARecord) {
  struct Case {
    const char* text;
    const char* reason;
  };
  // The reason is a part of the message to look for, either a phrase or the path of the offending
  // value. Stars of 4 are refused here, while the test above stores 3 and reads it back.
  const Case cases[] = {
      {"", "not JSON"},
      {"{\"version\":1,", "not JSON"},
      {"[1,2]", "not an object"},
      {"{\"version\":2,\"highestLevel\":1,\"levels\":{}}", "/version"},
      {"{\"version\":1,\"highestLevel\":0,\"levels\":{}}", "/highestLevel"},
      {"{\"version\":1,\"highestLevel\":1.5,\"levels\":{}}", "/highestLevel"},
      {"{\"version\":1,\"highestLevel\":1}", "/levels"},
      {"{\"version\":1,\"highestLevel\":1,\"levels\":{\"a\":{\"bestScore\":-1,\"stars\":1}}}", "/levels/a/bestScore"},
      {"{\"version\":1,\"highestLevel\":1,\"levels\":{\"a\":{\"bestScore\":10,\"stars\":4}}}", "/levels/a/stars"},
      {"{\"version\":1,\"highestLevel\":1,\"levels\":{\"a\":7}}", "/levels/a"},
      {"{\"version\":1,\"highestLevel\":1,\"levels\":{\"\xff\":{}}}", "not JSON"},
  };
  for (const Case& c : cases) {
    std::string why;
    EXPECT_FALSE(Progress::FromJson(c.text, &why)) << c.text;
    EXPECT_NE(why.find(c.reason), std::string::npos) << c.text << " -> " << why;
  }
}

TEST(ProgressFile, SavesAtomicallyAndLoadsWhatWasSaved) {
  const fs::path dir = FreshFolder("roundtrip");
  // The folder "deep" is not created here, so Save has to make it before it can write.
  ProgressFile file((dir / "deep" / "progress.json").string());
  std::string warning, why;
  EXPECT_EQ(file.Load(&warning), Progress{});  // no file yet: fresh, no warning
  EXPECT_TRUE(warning.empty());

  Progress p;
  p.ReachLevel(4);
  p.RecordRun("level_03", 800, 2);
  ASSERT_TRUE(file.Save(p, &why)) << why;
  EXPECT_EQ(file.Load(&warning), p);
  EXPECT_TRUE(warning.empty());
  for (const auto& entry : fs::directory_iterator(dir / "deep"))
    EXPECT_EQ(entry.path().string().find(".tmp."), std::string::npos) << "left behind: " << entry.path();

  ASSERT_TRUE(file.Reset(&why)) << why;
  EXPECT_EQ(file.Load(&warning), Progress{});
}

TEST(ProgressFile, ABadFileIsMovedAsideWithOneWarningAndPlayStartsFresh) {
  const fs::path dir = FreshFolder("bad");
  const fs::path path = dir / "progress.json";
  struct Case {
    const char* name;
    std::string content;  // empty: a folder stands at the path
  };
  // The binary case passes its length, 3 control bytes plus 7 letters, because its first byte is
  // zero. Built without a length, the string would end there, come out empty and select the folder
  // case instead.
  const Case cases[] = {
      {"truncated", "{\"version\":1,\"highestLevel\":3,\"lev"},
      {"out of range", "{\"version\":1,\"highestLevel\":-4,\"levels\":{}}"},
      {"binary", std::string("\x00\x01\x02garbage", 10)},
      {"a folder", ""},
  };
  for (const Case& c : cases) {
    // Emptying the folder also removes the ".bad" left by the previous case, so that name is free
    // again.
    fs::remove_all(dir);
    fs::create_directories(dir);
    if (c.content.empty()) {
      fs::create_directory(path);
    } else {
      std::ofstream(path, std::ios::binary) << c.content;
    }
    ProgressFile file(path.string());
    std::string warning;
    EXPECT_EQ(file.Load(&warning), Progress{}) << c.name;
    EXPECT_NE(warning.find("moved aside to " + path.string() + ".bad"), std::string::npos)
        << c.name << ": " << warning;
    EXPECT_EQ(warning.find('\n'), std::string::npos) << c.name;
    EXPECT_FALSE(fs::exists(path)) << c.name;
    // The next save writes a good file where the bad one stood.
    Progress p;
    p.ReachLevel(2);
    std::string why;
    ASSERT_TRUE(file.Save(p, &why)) << c.name << ": " << why;
    EXPECT_EQ(file.Load(&warning), p) << c.name;
  }
}

TEST(ProgressFile, TwoPlayersSavingAtOnceBothKeepWhatTheyReached) {
  const fs::path dir = FreshFolder("concurrent");
  const std::string path = (dir / "progress.json").string();
  constexpr int kWriters = 4, kSaves = 15;
  pid_t children[kWriters];
  for (int w = 0; w < kWriters; ++w) {
    children[w] = ::fork();
    ASSERT_GE(children[w], 0);
    // The child must leave through _exit: returning would let it run the rest of the test and the
    // test runner's own cleanup a second time.
    if (children[w] == 0) {
      // Each writer plays its own levels and only knows what it loaded at its start.
      ProgressFile file(path);
      Progress mine = file.Load(nullptr);
      bool ok = true;
      for (int i = 0; i < kSaves; ++i) {
        mine.RecordRun("w" + std::to_string(w) + "_" + std::to_string(i), 100 + i, 1 + i % 3);
        // The ranges of the writers do not overlap: writer 0 reaches 1 to 15 and writer 3 reaches
        // 46 to 60.
        mine.ReachLevel(1 + w * kSaves + i);
        // Save stands to the left of && so that it still runs after an earlier save has failed.
        ok = file.Save(mine, nullptr) && ok;
      }
      ::_exit(ok ? 0 : 1);
    }
  }
  for (pid_t child : children) {
    int status = 0;
    ::waitpid(child, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  }
  std::string why;
  const auto kept = Progress::FromJson(Slurp(path), &why);
  ASSERT_TRUE(kept) << why;
  // The 4 writers record 15 differently named levels each, so 60 entries remain only if no save
  // dropped what another process had written.
  EXPECT_EQ(kept->Levels().size(), static_cast<std::size_t>(kWriters * kSaves));
  EXPECT_EQ(kept->HighestLevel(), kWriters * kSaves);
}

TEST(ProgressFile, DefaultPathFollowsXdgDataHome) {
  const char* oldXdg = std::getenv("XDG_DATA_HOME");
  // The value is copied because setenv may invalidate the pointer getenv returned. Afterwards that
  // pointer only tells whether the variable was set.
  const std::string savedXdg = oldXdg ? oldXdg : "";
  const char* oldHome = std::getenv("HOME");
  const std::string savedHome = oldHome ? oldHome : "";
  ::setenv("XDG_DATA_HOME", "/data/here", 1);
  EXPECT_EQ(ProgressFile::DefaultPath(), "/data/here/closet-runner/progress.json");
  ::setenv("XDG_DATA_HOME", "relative/ignored", 1);
  ::setenv("HOME", "/home/player", 1);
  // A relative XDG_DATA_HOME is passed over, and the path falls back to .local/share under HOME.
  EXPECT_EQ(ProgressFile::DefaultPath(), "/home/player/.local/share/closet-runner/progress.json");
  // A variable that was absent is unset again, since setting it to an empty string would not be
  // the same state.
  if (oldXdg) ::setenv("XDG_DATA_HOME", savedXdg.c_str(), 1); else ::unsetenv("XDG_DATA_HOME");
  if (oldHome) ::setenv("HOME", savedHome.c_str(), 1); else ::unsetenv("HOME");
}
