// The page's kept progress under one key of the browser's storage, with a map standing in for
// localStorage: the desktop file's rules for a bad value, a full storage, two tabs.
#include "game/progress/progress_slot.h"

#include <gtest/gtest.h>

#include <map>

namespace {
// localStorage as a map; `full` refuses every write as a full browser storage does.
class MapStorage : public KeyValueStorage {
 public:
  std::optional<std::string> Get(const std::string& key) override {
    auto it = values.find(key);
    return it == values.end() ? std::nullopt : std::optional<std::string>(it->second);
  }
  bool Set(const std::string& key, const std::string& value, std::string* why) override {
    if (full) {
      *why = "QuotaExceededError: the quota has been exceeded";
      return false;
    }
    values[key] = value;
    return true;
  }
  void Remove(const std::string& key) override { values.erase(key); }

  std::map<std::string, std::string> values;
  bool full = false;
};

const std::string kKey = "closetRunner.progress";
}  // namespace

TEST(ProgressSlot, KeepsProgressAndMergesWithWhatAnotherTabSaved) {
  MapStorage storage;
  ProgressSlot slot(storage, kKey);
  std::string warning;
  EXPECT_EQ(slot.Load(&warning), Progress{}) << "nothing kept: fresh";
  EXPECT_EQ(warning, "");

  Progress mine;
  mine.ReachLevel(3);
  mine.RecordRun("default", 3000, 3);
  std::string why;
  ASSERT_TRUE(slot.Save(mine, &why)) << why;
  EXPECT_EQ(slot.Load(&warning), mine);

  // Another tab, started before this one saved, reached less on one level and more elsewhere.
  Progress other;
  other.ReachLevel(2);
  other.RecordRun("default", 1000, 1);
  other.RecordRun("rush", 2500, 2);
  ASSERT_TRUE(ProgressSlot(storage, kKey).Save(other, &why)) << why;
  const Progress both = slot.Load(&warning);
  EXPECT_EQ(both.HighestLevel(), 3);
  EXPECT_EQ(*both.Find("default"), (LevelRecord{3000, 3}));
  EXPECT_EQ(*both.Find("rush"), (LevelRecord{2500, 2}));

  ASSERT_TRUE(slot.Reset(&why));
  EXPECT_FALSE(storage.Get(kKey));
}

TEST(ProgressSlot, ABadValueIsMovedAsideWithOneWarningAndPlayStartsFresh) {
  struct Case {
    std::string value;
    const char* says;
  };
  const Case cases[] = {
      {"{not json", "not JSON"},
      {R"({"version": 1, "highestLevel": 0, "levels": {}})", "/highestLevel"},
      {R"({"version": 1, "highestLevel": 2, "levels": {"a": {"bestScore": 5, "stars": 9}}})", "/levels/a/stars"},
      {std::string(ProgressSlot::kMaxBytes + 1, ' '), "larger than"},
  };
  for (const Case& k : cases) {
    MapStorage storage;
    storage.values[kKey] = k.value;
    storage.values[kKey + ".bad"] = "an older bad value";
    std::string warning;
    EXPECT_EQ(ProgressSlot(storage, kKey).Load(&warning), Progress{}) << k.says;
    EXPECT_NE(warning.find(k.says), std::string::npos) << warning;
    EXPECT_NE(warning.find("moved aside to " + kKey + ".bad.2; starting fresh"), std::string::npos) << warning;
    EXPECT_EQ(warning.find('\n'), std::string::npos) << "one line";
    EXPECT_EQ(storage.values[kKey + ".bad.2"], k.value) << "kept as it was";
    EXPECT_EQ(storage.values[kKey + ".bad"], "an older bad value");
    EXPECT_FALSE(storage.Get(kKey));
  }
}

TEST(ProgressSlot, AFullStorageFailsTheSaveAndKeepsWhatWasThere) {
  MapStorage storage;
  Progress before;
  before.ReachLevel(2);
  std::string why;
  ASSERT_TRUE(ProgressSlot(storage, kKey).Save(before, &why));
  storage.full = true;
  Progress after = before;
  after.ReachLevel(5);
  EXPECT_FALSE(ProgressSlot(storage, kKey).Save(after, &why));
  EXPECT_NE(why.find("QuotaExceededError"), std::string::npos) << why;
  std::string warning;
  EXPECT_EQ(ProgressSlot(storage, kKey).Load(&warning), before);

  // A bad value that cannot be copied aside is still dropped, and the warning says so.
  storage.values[kKey] = "{";
  EXPECT_EQ(ProgressSlot(storage, kKey).Load(&warning), Progress{});
  EXPECT_NE(warning.find("removed (the storage kept no copy)"), std::string::npos) << warning;
}
