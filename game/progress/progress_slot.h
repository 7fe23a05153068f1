#pragma once
#include <string>

#include "game/progress/key_value_storage.h"
#include "game/progress/progress_store.h"

// The page's kept progress: the record's JSON under one key of the browser's storage, with the
// desktop file's rules. A value that is not a record is moved aside under `<key>.bad` (then
// `<key>.bad.2`, ...) with one warning, and play starts fresh; a save re-reads the key and keeps
// the better of each value, so two tabs of the game both keep what they reached.
class ProgressSlot : public ProgressStore {
 public:
  // Far above any real record, and about the most a browser keeps for a whole site.
  static constexpr std::size_t kMaxBytes = 4 << 20;

  ProgressSlot(KeyValueStorage& storage, std::string key) : storage_(storage), key_(std::move(key)) {}

  const std::string& Path() const override { return key_; }
  Progress Load(std::string* warning) override;
  bool Save(const Progress& progress, std::string* why) override;
  bool Reset(std::string* why) override;

 private:
  KeyValueStorage& storage_;
  std::string key_;
};
