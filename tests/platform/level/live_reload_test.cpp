/*
 * Drives a LiveReload through real edits in a scratch directory and checks what each Poll answers.
 * A level that includes one part is written first, then Start begins the watch. After that every
 * step rewrites a file and polls once, so each result belongs to the edit just before it and the
 * steps cannot be reordered.
 */
#include "platform/level/live_reload.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "platform/level/platform_types.h"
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

}  // namespace
