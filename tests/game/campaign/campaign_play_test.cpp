/*
 * Checks how a campaign picks the level to play and how the level select shows and changes that
 * choice. A campaign list loaded from a temporary folder goes to a CampaignPlay, which turns run
 * results, a progress file and picks in KeptValues into the next scene file. The level select
 * tests fill an engine's kept values by hand, load a level or a select scene into a World and look
 * at the buttons, labels and requested scene. The two sides meet only in the "campaign/" keys: the
 * select sets a choice there, and CampaignPlay reads it in BeforeReload, which comes before
 * SceneFile at each reload.
 */
#include "game/campaign/campaign_play.h"
#include "game/progress/progress_file.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "platform/core/kept_values.h"

namespace fs = std::filesystem;

namespace {
// The folder is emptied first because a progress file left by an earlier run would change the
// level a campaign starts on. The test's name and the process id keep tests that run side by side
// out of each other's files.
fs::path Folder(const std::string& name) {
  const char* tmp = std::getenv("TMPDIR");
  const fs::path dir = fs::path(tmp ? tmp : "/tmp") / ("campaign_" + name + "_" + std::to_string(::getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir / "sub");
  for (const char* f : {"a.json", "sub/c.json"}) std::ofstream(dir / f) << "{}";
  // A level's best is kept under its score keeper's levelId where it has one.
  std::ofstream(dir / "b.json") << R"({"objects": [{"name": "G", "components": [{"type": "ScoreKeeper", "levelId": "bee"}]}]})";
  return dir;
}

// Replaces what the file held. The stream is a temporary, closed at the end of the statement, so
// the text is on disk before the next load reads it.
void Write(const fs::path& p, const std::string& text) { std::ofstream(p) << text; }

// A campaign of a.json and b.json in dir.
Campaign TwoLevels(const fs::path& dir) {
  Write(dir / "campaign.json", R"({"levels": ["a.json", "b.json"]})");
  Campaign c;
  std::vector<std::string> problems;
  // EXPECT rather than ASSERT, since ASSERT returns without a value and this function has to
  // return a Campaign.
  EXPECT_TRUE(c.Load((dir / "campaign.json").string(), problems));
  return c;
}
}  // namespace

TEST(Campaign, ReadsItsListAndRefusesWhatIsNotALevelInItsFolder) {
  const fs::path dir = Folder("list");
  Write(dir / "campaign.json", R"({"levels": ["a.json", "sub/c.json", "b.json"], "endless": {"difficulty": 0.9}})");
  Campaign c;
  std::vector<std::string> problems;
  ASSERT_TRUE(c.Load((dir / "campaign.json").string(), problems)) << problems.front();
  EXPECT_EQ(c.Count(), 3);
  // Levels count from 1, so 2 is the second entry of the list.
  EXPECT_EQ(c.File(2), (dir / "sub/c.json").string());
  // a.json names no levelId, so its id is the file name without the extension, while b.json's
  // score keeper gives "bee". Number 4 is past the three listed levels and gets an endless id made
  // from the number.
  EXPECT_EQ(c.LevelId(1), "a");
  EXPECT_EQ(c.LevelId(3), "bee");
  EXPECT_EQ(c.LevelId(4), "endless_4");
  EXPECT_FLOAT_EQ(c.EndlessDifficulty(), 0.9f);

  struct Case {
    const char* text;
    const char* says;
  };
  // Each case breaks one rule, and `says` is the part of the message that names the offending
  // place: in ["a.json", 3] the bad entry is the second, so the path is /levels/1, counted from 0.
  const Case cases[] = {
      {"{nope", "a JSON object"},
      {R"({"levels": []})", "/levels: expected a list of 1 to 1000"},
      {R"({"levels": ["a.json", 3]})", "/levels/1: expected a level file name"},
      {R"({"levels": ["../a.json"]})", "/levels/0: expected a .json file inside"},
      {R"({"levels": ["/etc/passwd.json"]})", "/levels/0: expected a .json file inside"},
      {R"({"levels": ["missing.json"]})", "/levels/0: expected a level file, found none"},
      {R"({"levels": ["a.json"], "endless": {"difficulty": 2}})", "/endless/difficulty"},
      {R"({"levels": ["a.json"], "endless": {"length": 10}})", "/endless/length"},
  };
  for (const Case& k : cases) {
    Write(dir / "campaign.json", k.text);
    Campaign bad;
    // The vector is shared by the cases; without clearing it, front() could show the message of
    // the case before.
    problems.clear();
    EXPECT_FALSE(bad.Load((dir / "campaign.json").string(), problems)) << k.text;
    ASSERT_FALSE(problems.empty()) << k.text;
    EXPECT_NE(problems.front().find(k.says), std::string::npos) << problems.front();
  }
}

TEST(CampaignPlay, AWinOpensTheNextLevelALossPlaysTheSameAndAPickMustBeReached) {
  const fs::path dir = Folder("play");
  Write(dir / "campaign.json", R"({"levels": ["a.json", "b.json", "sub/c.json"]})");
  Campaign c;
  std::vector<std::string> problems;
  ASSERT_TRUE(c.Load((dir / "campaign.json").string(), problems));
  const fs::path progress = dir / "progress.json";
  CampaignPlay play(c, std::make_unique<ProgressFile>(progress.string()));
  play.Start(nullptr);
  KeptValues kept;

  // One scene reload: BeforeReload takes in the last result and any pick, then SceneFile names
  // what to load.
  auto next = [&] {
    play.BeforeReload(kept);
    return play.SceneFile(nullptr);
  };
  EXPECT_EQ(next(), (dir / "a.json").string());
  play.RunEnded(false, "a", 500, 0, nullptr);
  EXPECT_EQ(next(), (dir / "a.json").string()) << "a lost run plays the level again";
  std::string why;
  // The win is recorded with 1200 points and 2 stars, the figures that Share and the second
  // session are checked for below.
  ASSERT_TRUE(play.RunEnded(true, "a", 1200, 2, &why)) << why;
  EXPECT_EQ(next(), (dir / "b.json").string());
  kept.Set("campaign/choice", 3);  // not reached yet: ignored
  EXPECT_EQ(next(), (dir / "b.json").string());
  kept.Set("campaign/choice", 1);
  EXPECT_EQ(next(), (dir / "a.json").string());
  // The default of -1 tells a stored 0 from a missing key: taking the pick must write 0 back, or
  // the next reload would take it again.
  EXPECT_EQ(kept.Get("campaign/choice", -1), 0) << "a pick is taken once";

  // The pick moved the current level back to 1, but the highest reached stays 2. Level 2 has not
  // been won, and its stars are still written as 0 rather than left out.
  play.Share(kept);
  EXPECT_EQ(kept.Get("campaign/level", 0), 1);
  EXPECT_EQ(kept.Get("campaign/highest", 0), 2);
  EXPECT_EQ(kept.Get("best/a/points", 0), 1200);
  EXPECT_EQ(kept.Get("best/a/stars", 0), 2);
  EXPECT_EQ(kept.Get("campaign/1/stars", -1), 2);
  EXPECT_EQ(kept.Get("campaign/2/stars", -1), 0);

  // What was won is on disk: a new session starts at the highest level reached.
  CampaignPlay again(c, std::make_unique<ProgressFile>(progress.string()));
  // `play` is still alive here, so the win must have been written when the run ended, not when the
  // object is destroyed. The session starts at 2 although `play` went back to level 1.
  again.Start(nullptr);
  EXPECT_EQ(again.Current(), 2);
  EXPECT_EQ(again.Kept().Find("a")->bestScore, 1200);
}

TEST(CampaignPlay, WithoutAFileNothingIsWritten) {
  const fs::path dir = Folder("nofile");
  const Campaign c = TwoLevels(dir);
  CampaignPlay play(c, nullptr);
  play.Start(nullptr);
  // A win counts as recorded even with no file to save it in, and the campaign still moves on to
  // level 2 in memory.
  EXPECT_TRUE(play.RunEnded(true, "a", 100, 1, nullptr));
  KeptValues kept;
  play.BeforeReload(kept);
  EXPECT_EQ(play.Current(), 2);
  for (const auto& entry : fs::directory_iterator(dir))
    EXPECT_EQ(entry.path().filename().string().find("progress"), std::string::npos);
}

#include "game/campaign/level_select.h"
#include "game/game_types.h"
#include "platform/level/level_loader.h"
#include "platform/scene/engine.h"
#include "platform/scene/world.h"
#include "platform/scene/world_objects.h"
#include "platform/ui/button.h"
#include "platform/ui/text.h"

namespace {
// The level select of a level file loaded into `world`, null (with the loader's first line as a
// failure) when there is none.
LevelSelect* LoadSelect(World& world, const std::string& file) {
  LevelLoader loader;
  if (!loader.Load(world, std::string(SOURCE_DIR) + "/levels/default/" + file)) {
    ADD_FAILURE() << loader.Errors().front();
    return nullptr;
  }
  // The first object with the component is taken, so a scene is expected to hold one level select.
  for (const auto& o : ObjectsOf(world))
    if (auto* s = o->GetComponent<LevelSelect>()) return s;
  return nullptr;
}
}  // namespace

TEST(LevelSelect, ShowsEveryCampaignLevelWithItsStarsAndPlaysOnlyReachedOnes) {
  RegisterGameTypes();
  Engine engine;
  engine.kept.Set("campaign/count", 13);
  engine.kept.Set("campaign/highest", 3);
  engine.kept.Set("campaign/1/stars", 3);
  engine.kept.Set("campaign/2/stars", 1);
  World world(engine);
  LevelSelect* select = LoadSelect(world, "level.json");
  ASSERT_TRUE(select);
  ASSERT_TRUE(select->Invoke("Open"));
  EXPECT_TRUE(select->panel->ActiveSelf());
  // ASSERT, because the loop below indexes 13 buttons. Buttons count from 0 and levels from 1:
  // with 3 as the highest level reached, indices 0 to 2 can be pressed.
  ASSERT_EQ(select->LevelButtons().size(), 13u);
  for (size_t i = 0; i < 13; ++i) EXPECT_EQ(select->LevelButtons()[i]->interactable, i < 3) << "level " << i + 1;

  EXPECT_FALSE(select->Pick(4)) << "not reached yet";
  // -1 means no scene was asked for, so a refused pick leaves the engine untouched.
  EXPECT_EQ(engine.requestedScene, -1);
  EXPECT_TRUE(select->Pick(2));
  EXPECT_EQ(engine.kept.Get("campaign/choice", 0), 2);
  EXPECT_EQ(engine.requestedScene, 0) << "the pick plays through the scene reload";
  select->Invoke("Close");
  EXPECT_FALSE(select->panel->ActiveSelf());
}

TEST(LevelSelect, OutsideTheCampaignThereIsNothingToOpen) {
  RegisterGameTypes();
  // No campaign values are set in this engine, and that is how the select knows there is no
  // campaign: Open then leaves the panel hidden and makes no buttons.
  Engine engine;
  World world(engine);
  LevelLoader loader;
  ASSERT_TRUE(loader.Load(world, std::string(SOURCE_DIR) + "/levels/default/level.json"));
  for (const auto& o : ObjectsOf(world))
    if (auto* s = o->GetComponent<LevelSelect>()) {
      s->Open();
      EXPECT_FALSE(s->panel->ActiveSelf());
      EXPECT_TRUE(s->LevelButtons().empty());
    }
}

TEST(CampaignPlay, PastTheLastLevelEndlessLevelsAreMadeByNumberElseTheLastIsPlayedAgain) {
  const fs::path dir = Folder("endless");
  const Campaign c = TwoLevels(dir);
  CampaignPlay play(c, nullptr);
  play.Start(nullptr);
  KeptValues kept;
  // Two wins lead from level 1 to 3, one past the end of the two-level list.
  for (int won = 0; won < 2; ++won) {
    play.RunEnded(true, "x", 1, 1, nullptr);
    play.BeforeReload(kept);
  }
  ASSERT_EQ(play.Current(), 3);
  std::string note;
  EXPECT_EQ(play.SceneFile(&note), (dir / "b.json").string()) << "without a maker, the last level again";
  EXPECT_NE(note.find("cannot make endless level 3"), std::string::npos) << note;
  std::vector<int> asked;
  // The maker returns a.json, so its answer can be told from b.json, the fallback. The fallback
  // given above must not be remembered, or the maker would not be asked; its own answer is, so the
  // second SceneFile call adds nothing to `asked`.
  play.MakeEndlessWith([&](int number, const Campaign&, std::string*) {
    asked.push_back(number);
    return (dir / "a.json").string();
  });
  EXPECT_EQ(play.SceneFile(nullptr), (dir / "a.json").string());
  EXPECT_EQ(play.SceneFile(nullptr), (dir / "a.json").string());
  EXPECT_EQ(asked, std::vector<int>{3}) << "made once per level";
}

TEST(CampaignPlay, APlayerPastLevelOneStartsOnTheLevelSelectOnce) {
  const fs::path dir = Folder("select");
  Write(dir / "select.json", "{}");
  Write(dir / "campaign.json", R"({"levels": ["a.json", "b.json"], "select": "select.json"})");
  Campaign c;
  std::vector<std::string> problems;
  ASSERT_TRUE(c.Load((dir / "campaign.json").string(), problems)) << problems.front();
  EXPECT_EQ(c.Select(), (dir / "select.json").string());
  // The same rules as for the levels: a path out of the folder, a file that does not exist and a
  // value that is not a text are refused.
  for (const char* bad : {R"({"levels": ["a.json"], "select": "../select.json"})",
                          R"({"levels": ["a.json"], "select": "missing.json"})", R"({"levels": ["a.json"], "select": 1})"}) {
    Write(dir / "bad.json", bad);
    Campaign refused;
    problems.clear();
    EXPECT_FALSE(refused.Load((dir / "bad.json").string(), problems)) << bad;
    ASSERT_FALSE(problems.empty());
    EXPECT_NE(problems.front().find("/select: expected"), std::string::npos) << problems.front();
  }

  const fs::path progress = dir / "progress.json";
  // A first session: nothing reached past level 1, so the level itself.
  {
    CampaignPlay first(c, std::make_unique<ProgressFile>(progress.string()));
    // Set before Start, which settles the first scene. Even with the select asked for, a player
    // still on level 1 goes straight into the level.
    first.SelectAtStart(true);
    first.Start(nullptr);
    EXPECT_EQ(first.SceneFile(nullptr), (dir / "a.json").string());
    EXPECT_FALSE(first.OnSelect());
    ASSERT_TRUE(first.RunEnded(true, "a", 100, 1, nullptr));
  }
  struct Case {
    bool selectAtStart;
    std::string firstScene;
  };
  // Both cases read the file saved by the win above and end no run of their own, so each starts
  // with level 2 reached.
  for (const Case& k : {Case{true, (dir / "select.json").string()}, Case{false, (dir / "b.json").string()}}) {
    CampaignPlay play(c, std::make_unique<ProgressFile>(progress.string()));
    play.SelectAtStart(k.selectAtStart);
    play.Start(nullptr);
    KeptValues kept;
    // The first scene also comes after a BeforeReload, which must not use up the select before it
    // has been shown.
    play.BeforeReload(kept);
    EXPECT_EQ(play.SceneFile(nullptr), k.firstScene);
    EXPECT_EQ(play.OnSelect(), k.selectAtStart);
    play.Share(kept);
    EXPECT_EQ(kept.Get("campaign/level", 0), 2) << "PLAY goes on at the level reached";
    // PLAY (a reload without a pick) and any later reload play levels, never the select.
    play.BeforeReload(kept);
    EXPECT_EQ(play.SceneFile(nullptr), (dir / "b.json").string());
    EXPECT_FALSE(play.OnSelect());
  }
}

TEST(LevelSelect, TheShippedSelectOpensAtStartWithTheStarsWonAndPlayGoesOn) {
  RegisterGameTypes();
  Engine engine;
  engine.kept.Set("campaign/level", 3);
  engine.kept.Set("campaign/count", 13);
  engine.kept.Set("campaign/highest", 3);
  engine.kept.Set("campaign/1/stars", 3);
  engine.kept.Set("campaign/2/stars", 2);
  World world(engine);
  LevelSelect* select = LoadSelect(world, "select.json");
  ASSERT_TRUE(select);
  // Nothing calls Open here: a single frame has to bring the panel up with its buttons and labels.
  world.Tick(1 / 30.0f);
  EXPECT_TRUE(select->panel->ActiveInHierarchy());
  ASSERT_EQ(select->LevelButtons().size(), 13u);
  ASSERT_TRUE(select->starsLabel);
  // 3 + 2 stars won, out of 13 levels with 3 stars each.
  EXPECT_EQ(select->starsLabel->text, "STARS 5/39");
  ASSERT_TRUE(select->playLabel);
  EXPECT_EQ(select->playLabel->text, "PLAY LEVEL 3");
  // A locked level's number shows dimmed.
  auto numberAlpha = [&](int n) { return select->LevelButtons()[n - 1]->Object().GetComponentInChildren<Text>(true)->color.a; };
  EXPECT_FLOAT_EQ(numberAlpha(3), 1.0f);
  EXPECT_LT(numberAlpha(4), 0.5f);
  ASSERT_TRUE(select->Invoke("Play"));
  EXPECT_EQ(engine.requestedScene, 0);
  EXPECT_EQ(engine.kept.Get("campaign/choice", 0), 0) << "no pick: the campaign goes on where it is";
}

TEST(LevelSelect, ALabelsFormatMustHoldItsNumbersAndNothingElse) {
  RegisterGameTypes();
  struct Case {
    const char* fields;
    const char* says;
  };
  // One number where two are needed, a %s in place of a %d, and a %n beside the right count of %d.
  // A format is refused at load, before a number is ever put into it.
  const Case cases[] = {
      {R"("starsLabel": "/S", "starsFormat": "%d stars")", "/starsFormat: expected a text with two %d"},
      {R"("starsLabel": "/S", "starsFormat": "%s of %d")", "/starsFormat: expected a text with two %d"},
      {R"("playLabel": "/S", "playFormat": "PLAY %d %n")", "/playFormat: expected a text with one %d"},
  };
  for (const Case& k : cases) {
    // A whole level in one text, with the case's fields added to the LevelSelect. Object S serves
    // as panel, grid and label at once, so the references resolve and the format is what is left
    // to refuse.
    const std::string text = std::string(R"({"objects": [{"name": "S", "components": [{"type": "Text"},
        {"type": "LevelSelect", "panel": "/S", "grid": "/S", "buttonObj": "/B", )") + k.fields + R"(}]},
        {"name": "B", "components": [{"type": "Button"}]}]})";
    Engine engine;
    World world(engine);
    LevelLoader loader;
    EXPECT_FALSE(loader.LoadText(world, text, "level.json", ".")) << k.fields;
    std::string all;
    // The errors are joined because the format's message need not be the first one.
    for (const std::string& e : loader.Errors()) all += e + "\n";
    EXPECT_NE(all.find(k.says), std::string::npos) << all;
  }
}
