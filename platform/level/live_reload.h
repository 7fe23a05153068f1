#pragma once
#include <memory>
#include <string>
#include <vector>

#include "platform/level/file_watcher.h"
#include "platform/level/level_files.h"

// The level designer's loop: watches a level file and every file its load read (parts, images,
// fonts, sounds, models), and when one changes (or when asked) checks the new files in a scratch
// world before the running level is touched. Each file is read once, with the loader's checks,
// into a set the level is then loaded from (Checked): what runs is exactly what was checked,
// whatever is written in between. A level that passes may replace the running one; one that
// does not leaves it running, with the validator's lines to show. A check that passes watches
// what it read (a part added to "include" from then on); one that fails keeps watching every
// file watched before as well, so a part mended after a syntax error is seen.
class LiveReload {
 public:
  enum class Result { None, Reload, Refused };

  explicit LiveReload(std::string levelFile) : levelFile_(std::move(levelFile)) {}
  // Starts watching the files of loaded (the running level's), or of a check made now when
  // there are none; false (with the reason) when a file cannot be watched (the others are).
  bool Start(std::string* error, std::shared_ptr<LevelFiles> loaded = nullptr);
  // Checks for changes; force checks the files even when nothing changed (F5). Never blocks.
  Result Poll(bool force = false);
  // The validator's lines of the last refused check.
  const std::vector<std::string>& Problems() const { return problems_; }
  const std::vector<std::string>& Watched() const { return watched_; }
  // After Reload: the files the check read, to load the level from.
  std::shared_ptr<LevelFiles> Checked() const { return checked_; }

 private:
  // Loads the level into a scratch world through a fresh set of files.
  bool Check(std::shared_ptr<LevelFiles>& files);
  bool Rewatch(const std::vector<std::string>& files, std::string* error);

  std::string levelFile_;
  FileWatcher watcher_;
  std::vector<std::string> watched_;
  std::vector<std::string> problems_;
  std::shared_ptr<LevelFiles> checked_;
};
