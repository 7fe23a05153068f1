#include "platform/level/live_reload.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "platform/level/level_loader.h"
#include "platform/level/platform_types.h"
#include "platform/scene/engine.h"
#include "platform/scene/world.h"
#include "platform/scene/type_info.h"

namespace {

namespace fs = std::filesystem;

TEST(LiveReloadTest, AValidEditReloadsABrokenOneIsRefusedWithTheValidatorsLine) {
#ifndef __linux__
  GTEST_SKIP() << "file watching is Linux only";
#endif
  RegisterPlatformTypes(TypeRegistry::Get());
  // The process id keeps test processes running at the same time out of each other's files.
  const fs::path dir = fs::temp_directory_path() / ("live_reload_" + std::to_string(::getpid()));
  fs::create_directories(dir / "parts");
  // Each stream is a temporary that closes at the end of its statement, so the text is on disk
  // before the next Poll.
  std::ofstream(dir / "level.json") << R"({"include": ["parts/a.json"], "objects": [{"name": "A"}]})";
  std::ofstream(dir / "parts/a.json") << R"({"objects": [{"name": "B"}]})";
  std::ofstream(dir / "parts/b.json") << R"({"objects": [{"name": "C"}]})";

  LiveReload live((dir / "level.json").string());
  std::string error;
  ASSERT_TRUE(live.Start(&error)) << error;
  // The level and parts/a.json; parts/b.json exists but nothing includes it yet.
  EXPECT_EQ(live.Watched().size(), 2u);
  EXPECT_EQ(live.Poll(), LiveReload::Result::None);
  EXPECT_EQ(live.Poll(true), LiveReload::Result::Reload);  // F5 with nothing changed

  std::ofstream(dir / "parts/a.json") << R"({"objects": [{"name": "B", "components": [{"type": "BoxCollider", "size": "big"}]}]})";
  // A string where the size needs numbers: the problem names the part that was edited, not the
  // level that includes it.
  EXPECT_EQ(live.Poll(), LiveReload::Result::Refused);
  ASSERT_EQ(live.Problems().size(), 1u);
  EXPECT_NE(live.Problems()[0].find("a.json: /objects/0/components/0/size"), std::string::npos) << live.Problems()[0];

  std::ofstream(dir / "parts/a.json") << R"({"objects": [{"name": "B", "components": [{"type": "BoxCollider", "size": [2, 2, 2]}]}]})";
  EXPECT_EQ(live.Poll(), LiveReload::Result::Reload);
  EXPECT_TRUE(live.Problems().empty());

  // A part added to the include list is watched from then on.
  std::ofstream(dir / "level.json") << R"({"include": ["parts/a.json", "parts/b.json"], "objects": [{"name": "A"}]})";
  EXPECT_EQ(live.Poll(), LiveReload::Result::Reload);
  EXPECT_EQ(live.Watched().size(), 3u);
  std::ofstream(dir / "parts/b.json") << R"({"objects": [{"name": "C2"}]})";
  EXPECT_EQ(live.Poll(), LiveReload::Result::Reload);
  fs::remove_all(dir);
}

// A part in any state stays watched, and no state blocks or floods the check: broken, a
// folder, a FIFO, a link to a device outside the folder. Each is refused at once with its line,
// and mending the part alone (the level file untouched) reloads.
TEST(LiveReloadTest, APartInAnyStateStaysWatchedAndNoneWedgesTheCheck) {
#ifndef __linux__
  GTEST_SKIP() << "file watching is Linux only";
#endif
  RegisterPlatformTypes(TypeRegistry::Get());
  const fs::path dir = fs::temp_directory_path() / ("live_reload_wedge_" + std::to_string(::getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir / "parts");
  const fs::path part = dir / "parts/a.json";
  std::ofstream(dir / "level.json") << R"({"include": ["parts/a.json"], "objects": [{"name": "A"}]})";
  std::ofstream(part) << R"({"objects": [{"name": "B"}]})";
  LiveReload live((dir / "level.json").string());
  std::string error;
  ASSERT_TRUE(live.Start(&error)) << error;
  struct Case {
    const char* what;
    void (*make)(const fs::path&);
    const char* line;
  };
  const Case cases[] = {
      {"a syntax error", [](const fs::path& p) { std::ofstream(p) << R"({"objects": [)"; }, "expected JSON"},
      {"a folder", [](const fs::path& p) { fs::create_directory(p); }, "a folder"},
      {"a FIFO", [](const fs::path& p) { ::mkfifo(p.c_str(), 0600); }, "a FIFO"},
      {"a link to /dev/zero", [](const fs::path& p) { fs::create_symlink("/dev/zero", p); },
       "expected a file path inside the level's folder"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    fs::remove_all(part);
    c.make(part);
    // Made in place, a folder or a FIFO closes no write: F5 checks it.
    EXPECT_EQ(live.Poll(true), LiveReload::Result::Refused);
    ASSERT_FALSE(live.Problems().empty());
    EXPECT_NE(live.Problems()[0].find(c.line), std::string::npos) << live.Problems()[0];
    fs::remove_all(part);
    std::ofstream(part) << R"({"objects": [{"name": "B2"}]})";
    EXPECT_EQ(live.Poll(), LiveReload::Result::Reload);
    ASSERT_TRUE(live.Checked());
    // What is loaded is what was checked, even once the file has changed again.
    std::ofstream(part) << R"({"objects": [{"name": "B3"}]})";
    Engine engine;
    World world(engine);
    LevelLoader loader;
    loader.SetFiles(live.Checked().get());
    ASSERT_TRUE(loader.Load(world, (dir / "level.json").string()));
    EXPECT_TRUE(world.Find("/B2"));
    EXPECT_EQ(live.Poll(), LiveReload::Result::Reload);
  }
  fs::remove_all(dir);
}

}  // namespace
