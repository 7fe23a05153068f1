/*
 * Checks the level generator through its public calls, with no world loaded. The tests share one
 * base level, read from disk on first use; Make feeds it with options to the generator and hands
 * back the written files, level first and track second. Their text is then parsed again, so the
 * rules are checked on what would be saved. Comp picks a component out of that JSON by its type.
 */
#include "game/levelgen/level_generator.h"

#include <gtest/gtest.h>

#include <string>

using json = nlohmann::ordered_json;

namespace {
// The flag is set only by a successful read, so after a failure the next caller tries again and
// reports it too.
const LevelGenerator::Base& Base() {
  static LevelGenerator::Base base;
  static bool read = false;
  if (!read) {
    std::string why;
    read = LevelGenerator::ReadBase(std::string(SOURCE_DIR) + "/levels/default", base, why);
    EXPECT_TRUE(read) << why;
  }
  return base;
}

std::vector<GeneratedFile> Make(std::uint64_t seed, float difficulty, float length = 520) {
  LevelGenOptions o;
  o.seed = seed;
  o.difficulty = difficulty;
  o.length = length;
  o.name = "t";
  std::string why;
  auto files = LevelGenerator::Generate(Base(), o, why);
  // A function that returns a value can't use ASSERT, so a wrong count only marks the failure here
  // and the files still go back to the caller.
  EXPECT_EQ(files.size(), 3u) << why;
  return files;
}

// The object must have a components array. The pointer leads into that object, which has to
// outlive it; null means no component of that type.
const json* Comp(const json& obj, const char* type) {
  for (const json& c : obj["components"])
    if (c["type"] == type) return &c;
  return nullptr;
}
}  // namespace

TEST(LevelGenerator, TheSameOptionsGiveTheSameBytesAndAnotherSeedAnotherTrack) {
  const auto a = Make(7, 0.5f), b = Make(7, 0.5f), c = Make(8, 0.5f);
  ASSERT_EQ(a.size(), 3u);
  for (size_t i = 0; i < a.size(); ++i) {
    EXPECT_EQ(a[i].path, b[i].path);
    EXPECT_EQ(a[i].text, b[i].text) << a[i].path;
  }
  EXPECT_EQ(a[0].path, "t.json");
  EXPECT_EQ(a[1].path, "parts/t_track.json");
  // The level file carries the seed in its stamp and would differ anyway; the track shows that the
  // seed changes the layout.
  EXPECT_NE(a[1].text, c[1].text);
  // What a person reads and diffs: the hand-written files' layout.
  EXPECT_NE(a[1].text.find("\"position\": [0, 0, 0]"), std::string::npos);
}

// The rules every generated track keeps, over a table of seeds, difficulties and lengths.
TEST(LevelGenerator, HazardsStandInTheGapsSeenInTimeAndNeverSteeringMeetsOne) {
  struct Case {
    std::uint64_t seed;
    float difficulty, length;
  };
  const Case cases[] = {{1, 0, 520}, {2, 0.3f, 520}, {3, 0.6f, 700}, {4, 1, 520}, {5, 1, 1500}, {6, 0.45f, 300}};
  for (const Case& c : cases) {
    SCOPED_TRACE("seed " + std::to_string(c.seed) + " difficulty " + std::to_string(c.difficulty));
    const auto files = Make(c.seed, c.difficulty, c.length);
    ASSERT_EQ(files.size(), 3u);
    const json level = json::parse(files[0].text), track = json::parse(files[1].text);
    const json* spawner = nullptr;
    const json* hazards = nullptr;
    for (const json& o : track["objects"]) {
      if (o["name"] == "Hazards") hazards = &o;
      if (o["name"] == "TrackSpawners")
        for (const json& s : o["children"])
          if (s["name"] == "ObstacleSpawner") spawner = &s;
    }
    ASSERT_TRUE(spawner && hazards);
    const json& sc = *Comp(*spawner, "SpawnController");
    EXPECT_FLOAT_EQ(sc["maxSpawnDis"].get<float>(), c.length - 40);
    const float spacing = sc["spacing"], first = sc["initialOffset"][2];
    const json& slots = (*spawner)["children"][0]["children"];
    const float span = slots.back()["position"][2];
    // Sets repeat at this distance: with the last slot at 60 and a spacing of 40, a new set starts
    // every 100.
    const float period = span + spacing;

    int centres = 0;
    for (const json& h : (*hazards)["children"]) {
      const json& placer = *Comp(h, "HazardPlacer");
      const float z = h["position"][2], range = placer["zRange"];
      const float minX = placer["minX"], maxX = placer["maxX"];
      EXPECT_LE(minX, maxX);
      EXPECT_LE(std::max(std::abs(minX), std::abs(maxX)), 2.6f) << "off the track";
      if (minX <= 0 && maxX >= 0) ++centres;
      // In a gap: past the set's last slot by its reach and the sight distance, short of the
      // next set.
      const float into = std::fmod(z - range - first, period);
      // With a first set at 20, a period of 100 and a span of 60, a hazard at z 100 with range 5
      // gives 75, which passes the bound of 70. A patrol reaching back before the first set gives
      // a negative remainder and fails.
      EXPECT_GE(into, span + 10) << h["name"];
      EXPECT_LE(std::fmod(z + range - first, period), period) << h["name"];
      EXPECT_LT(z, c.length - 30);
    }
    EXPECT_GE(centres, 1) << "a runner who never steers would win";
    EXPECT_TRUE(level.contains(LevelGenerator::kStampKey));
    EXPECT_EQ(level[LevelGenerator::kStampKey]["seed"], c.seed);
  }
}

TEST(LevelGenerator, HarderLevelsMoveFasterAndPatrolWider) {
  const json easy = json::parse(Make(1, 0)[1].text), hard = json::parse(Make(1, 1)[1].text);
  const json easyLevel = json::parse(Make(1, 0)[0].text), hardLevel = json::parse(Make(1, 1)[0].text);
  auto closet = [](const json& track) {
    for (const json& t : track["templates"])
      if (t["name"] == "Closet") return *Comp(t, "Closet");
    // Reading a float from this null value throws, so a missing component fails the test.
    return json();
  };
  EXPECT_LT(closet(easy)["moveSpeed"].get<float>(), closet(hard)["moveSpeed"].get<float>());
  EXPECT_LT(closet(easy)["maxZMove"].get<float>(), closet(hard)["maxZMove"].get<float>());
  // The runner may be nested one level down or stand at the top. The children are a temporary
  // copy, so the component is returned by value.
  auto runner = [](const json& level) {
    for (const json& o : level["objects"])
      for (const json& ch : o.value("children", json::array()))
        if (ch["name"] == "Runner") return *Comp(ch, "PlayerMovement");
    for (const json& o : level["objects"])
      if (o["name"] == "Runner") return *Comp(o, "PlayerMovement");
    return json();
  };
  EXPECT_LT(runner(easyLevel)["verSpeed"].get<float>(), runner(hardLevel)["verSpeed"].get<float>());
}

TEST(LevelGenerator, BadOptionsAreRefusedWithWhatToFix) {
  struct Case {
    float length, difficulty;
    const char* name;
    const char* says;
  };
  // The name becomes part of the output paths, which is why one with a path step in it is refused.
  const Case cases[] = {
      {-5, 0.5f, "a", "length"},     {100000, 0.5f, "a", "length"}, {520, 1.5f, "a", "difficulty"},
      {520, 0.5f, "", "name"},       {520, 0.5f, "../x", "name"},   {520, 0.5f, "a b", "name"},
  };
  for (const Case& c : cases) {
    LevelGenOptions o;
    o.length = c.length;
    o.difficulty = c.difficulty;
    o.name = c.name;
    std::string why;
    EXPECT_TRUE(LevelGenerator::Generate(Base(), o, why).empty()) << c.says;
    EXPECT_NE(why.find(c.says), std::string::npos) << why;
  }
  EXPECT_EQ(LevelGenOptions::ParseDifficulty("hard"), 0.75f);
  EXPECT_EQ(LevelGenOptions::ParseDifficulty("0.3"), 0.3f);
  // Trailing characters count as an error, and so does nan, which float parsers accept as a number
  // though it lies in no range.
  for (const char* bad : {"", "brutal", "1.2", "-0.1", "0.5x", "nan"})
    EXPECT_FALSE(LevelGenOptions::ParseDifficulty(bad)) << bad;
}
