#pragma once
#include <string>
#include <vector>

#include "platform/level/file_watcher.h"

// The level designer's loop: watches a level file and the parts it includes, and when one
// changes (or when asked) checks the new files in a scratch world before the running level is
// touched. A level that passes may replace the running one; one that does not leaves it
// running, with the validator's lines to show. The files are read again after every check, so
// a part added to "include" is watched from then on.
class LiveReload {
 public:
  enum class Result { None, Reload, Refused };

  explicit LiveReload(std::string levelFile) : levelFile_(std::move(levelFile)) {}
  // Starts watching; false (with the reason) when the files cannot be watched.
  bool Start(std::string* error);
  // Checks for changes; force checks the files even when nothing changed (F5). Never blocks.
  Result Poll(bool force = false);
  // The validator's lines of the last refused check.
  const std::vector<std::string>& Problems() const { return problems_; }
  const std::vector<std::string>& Watched() const { return watched_; }

 private:
  bool Rewatch(std::string* error);

  std::string levelFile_;
  FileWatcher watcher_;
  std::vector<std::string> watched_;
  std::vector<std::string> problems_;
};
