/*
 * Checks a watcher that is polled for changes to a given set of files. Real files are written and
 * replaced in a temporary folder, and Poll is called after each step: it returns true when a
 * watched file changed since the last call, with the names in Changed. Changes to a neighbour of a
 * watched file must stay silent.
 */
#include "platform/level/file_watcher.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

TEST(FileWatcherTest, ReportsWritesAndEditorStyleReplacesOfWatchedFilesOnly) {
#ifndef __linux__
  GTEST_SKIP() << "file watching is Linux only";
#endif
  // The process id keeps test runs at the same time out of each other's folder.
  const fs::path dir = fs::temp_directory_path() / ("file_watcher_" + std::to_string(::getpid()));
  fs::create_directories(dir / "parts");
  std::ofstream(dir / "level.json") << "{}";
  std::ofstream(dir / "parts/track.json") << "{}";
  std::ofstream(dir / "other.json") << "{}";

  FileWatcher w;
  std::string error;
  ASSERT_TRUE(w.Watch({(dir / "level.json").string(), (dir / "parts/track.json").string()}, &error)) << error;
  EXPECT_FALSE(w.Poll());

  std::ofstream(dir / "other.json") << "{\"x\": 1}";  // not watched
  EXPECT_FALSE(w.Poll());

  // The temporary stream closes the file at the end of the statement, so the write is complete
  // before Poll looks.
  std::ofstream(dir / "level.json") << "{\"a\": 1}";
  ASSERT_TRUE(w.Poll());
  ASSERT_EQ(w.Changed().size(), 1u);
  EXPECT_EQ(fs::path(w.Changed()[0]).filename(), "level.json");
  EXPECT_FALSE(w.Poll());  // reported once

  // An editor that writes a copy and renames it over the file.
  std::ofstream(dir / "parts/.track.json.swp") << "{\"b\": 2}";
  fs::rename(dir / "parts/.track.json.swp", dir / "parts/track.json");
  ASSERT_TRUE(w.Poll());
  EXPECT_EQ(fs::path(w.Changed()[0]).filename(), "track.json");

  // ... and the replaced file is still watched.
  std::ofstream(dir / "parts/track.json") << "{\"b\": 3}";
  // The rename put a new file under the old name, so a watch tied to the old file itself would
  // miss this write.
  EXPECT_TRUE(w.Poll());
  fs::remove_all(dir);
}

TEST(FileWatcherTest, AFolderThatDoesNotExistIsRefusedWithItsName) {
#ifndef __linux__
  GTEST_SKIP() << "file watching is Linux only";
#endif
  FileWatcher w;
  std::string error;
  EXPECT_FALSE(w.Watch({"no/such/folder/level.json"}, &error));
  EXPECT_NE(error.find("no/such/folder"), std::string::npos) << error;
  // Polling after a refused Watch is allowed and reports nothing.
  EXPECT_FALSE(w.Poll());
}

}  // namespace
