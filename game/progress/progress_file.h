#pragma once
#include <string>

#include "game/progress/progress_store.h"

// The desktop's kept progress: one small JSON file. It is replaced whole (a temporary file
// beside it, flushed to disk, then renamed over it), so a crash never leaves half a record, and
// every save merges with what is on disk under a lock, so two windows playing at once both keep
// what they reached.
class ProgressFile : public ProgressStore {
 public:
  explicit ProgressFile(std::string path) : path_(std::move(path)) {}

  // `$XDG_DATA_HOME/closet-runner/progress.json`, else under `~/.local/share`; empty when
  // neither can be found.
  static std::string DefaultPath();

  const std::string& Path() const override { return path_; }

  // The kept progress; fresh progress when there is no file. A file that cannot be read as a
  // record is moved aside (to `<path>.bad`, `<path>.bad.2`, ...) and `warning` says so in one
  // line; play then starts fresh.
  Progress Load(std::string* warning) override;

  // Writes `progress` merged with what the file holds now. False, with the reason, when the
  // file cannot be written; the old file is then left as it was.
  bool Save(const Progress& progress, std::string* why) override;

  // Removes the kept progress.
  bool Reset(std::string* why) override;

 private:
  std::string path_;
};
