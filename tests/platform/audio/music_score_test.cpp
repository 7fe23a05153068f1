// Sounds rendered from a score ({"score": "music.json"}): the loop's length and loudness, its
// seam, the same samples in every run mode, and bad scores refused with their place.
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "platform/audio/null_audio_device.h"
#include "platform/audio/sound.h"
#include "platform/level/level_loader.h"
#include "platform/scene/engine.h"
#include "platform/scene/world.h"

namespace fs = std::filesystem;

namespace {

// Two bars at 120 bpm (4 s at 8 kHz); the lead's last note rings 1.5 s past the end.
const char* const kScore = R"({"rate": 8000, "bpm": 120, "beats": 8, "peak": 0.5, "voices": {
  "bass": {"wave": "triangle", "seconds": 0.4, "lowpass": 700, "decay": 0.2, "notes": [[0, 36], [2, 43, 0, 0.5]]},
  "kick": {"wave": "sine", "seconds": 0.2, "hz": [150, 50], "notes": [[0], [4]]},
  "hat": {"wave": "noise", "seconds": 0.05, "band": [2000, 3500], "notes": [[1.5], [5.5]]},
  "lead": {"wave": "triangle", "seconds": 2, "tremolo": [5, 0.2], "release": 0.1, "notes": [[6, 72, 1], [7.5, 76]]}}})";

// Gives each test a folder holding music.json and loads level text against it, so the relative
// score paths in the tests are found there.
struct MusicScoreTest : testing::Test {
  void SetUp() override {
    // The process id keeps test processes that run at the same time out of each other's folder.
    folder = fs::temp_directory_path() / ("music_score_test_" + std::to_string(::getpid()));
    fs::create_directories(folder);
    std::ofstream(folder / "music.json") << kScore;
  }
  void TearDown() override { fs::remove_all(folder); }
  bool Load(World& world, const std::string& sounds) {
    // A fresh loader for each load, so that Errors() holds the messages of the latest one only;
    // the refusal test counts them.
    loader = LevelLoader{};
    return loader.LoadText(world, R"({"assets": {"sounds": )" + sounds + "}}", "level.json", folder.string());
  }
  fs::path folder;
  LevelLoader loader;
};

// Still a null device, but one that asks for samples, which makes Play fill in those the load left
// out.
struct PlayingDevice : NullAudioDevice {
  bool NeedsSamples() const override { return true; }
};

// The validator renders at load, a headless run keeps the score (its length known), a window
// or the page renders when it first plays: the same samples each way.
TEST_F(MusicScoreTest, RendersTheLoopAlikeInEveryRunMode) {
  // No audio device is set on this engine, and in that case the load itself renders the samples.
  Engine validateEngine;
  World validateWorld(validateEngine);
  ASSERT_TRUE(Load(validateWorld, R"({"m": {"score": "music.json"}})")) << testing::PrintToString(loader.Errors());
  const auto* rendered = dynamic_cast<const Sound*>(validateWorld.FindAsset("sounds/m"));
  ASSERT_NE(rendered, nullptr);
  const std::vector<int16_t>& x = rendered->samples;
  EXPECT_EQ(rendered->sampleRate, 8000);
  // 8 beats at 120 bpm are 4 s, and 4 * 8000 = 32000. The lead's tail adds no frames, as it is
  // folded back to the start.
  ASSERT_EQ(x.size(), 32000u);
  EXPECT_NEAR(rendered->Peak(), 0.5f, 0.001f);

  NullAudioDevice null;
  Engine engine;
  // Set before the load, which leaves the samples empty for a device that does not need them.
  engine.audio = &null;
  World world(engine);
  ASSERT_TRUE(Load(world, R"({"m": {"score": "music.json"}})"));
  auto* waiting = dynamic_cast<Sound*>(world.FindAsset("sounds/m"));
  ASSERT_TRUE(waiting && waiting->samples.empty());
  EXPECT_EQ(waiting->Frames(), 32000u);
  PlayingDevice playing;
  EXPECT_NE(playing.Play(*waiting, 1, true), 0u);
  // Compared sample for sample: rendering at the first play has to give exactly what rendering at
  // load gave, noise voice included.
  EXPECT_EQ(waiting->samples, x);
  playing.Release(*waiting);

  // What rings past the end is heard at the start, and the last sample leads into the first
  // as neighbours do.
  const auto loudness = [&](size_t from, size_t n) {
    int peak = 0;
    for (size_t i = from; i < from + n; ++i) peak = std::max(peak, std::abs(static_cast<int>(x[i])));
    return peak;
  };
  // Samples 3000 to 3999 are 0.375 s to 0.5 s. The kick is over after 0.2 s, the first bass note
  // after 0.4 s, and the hat enters only at 0.75 s, so what is loud here is the lead's tail.
  EXPECT_GT(loudness(3000, 1000), 1000) << "the lead's tail is missing from the loop's start";
  int step = 0;
  for (size_t i = 1; i < x.size(); ++i) step = std::max(step, std::abs(x[i] - x[i - 1]));
  // The jump from the last sample to the first may be as large as the largest step inside the
  // loop, but no larger, or the seam could be heard as a click.
  EXPECT_LE(std::abs(x.back() - x.front()), step);
}

TEST_F(MusicScoreTest, RefusesABadScoreWithItsPlace) {
  const std::string file = (folder / "bad.json").string();
  // Two limits worked out: 100 beats at 60 bpm last 100 s, over the 60 s allowed. In the last case
  // 4 voices * 10 notes * 10 s * 48000 = 19200000 samples, over the limit of 16777216, while one
  // voice alone, at 4800000, is under it: the sum over the voices counts.
  const struct {
    const char* score;
    // A string built at run time, since a fault inside a score is reported under the full path of
    // its file. Text that is not JSON has no place inside it to name, so that case points at the
    // level file instead.
    std::string message;
  } cases[] = {
      {"{\"voices\": ", "level.json: /assets/sounds/m/score: expected a score file of JSON, found \"bad.json\""},
      {R"({"rate": 1000, "voices": {}})", file + ": /rate: expected an integer in 8000..48000, found 1000"},
      {R"({"bpm": 60, "beats": 100, "voices": {}})", file + ": /beats: expected a loop of at most 60 s, found 100.000000 s"},
      {R"({"voices": {"a": {"wave": "saw", "notes": []}}})",
       file + ": /voices/a/wave: expected one of triangle, sine, noise, found \"saw\""},
      {R"({"voices": {"a": {"notes": [[0, 200]]}}})",
       file + ": /voices/a/notes/0/1: expected an integer in 0..127, found 200"},
      {R"({"beats": 4, "voices": {"a": {"notes": [[5, 60]]}}})",
       file + ": /voices/a/notes/0/0: expected a number in 0..4, found 5"},
      {R"({"voices": {"a": {"notes": [[]]}}})",
       file + ": /voices/a/notes/0: expected a note: [beat, midi, beats held, accent], found an array of 0"},
      {R"({"rate": 8000, "voices": {"a": {"lowpass": 5000, "notes": []}}})",
       file + ": /voices/a: expected filters below half the rate (4000 Hz), a band's low edge under its high one, "
              "found lowpass 5000.000000, band 0.000000..0.000000"},
      {R"({"voices": {"a": {"notes": [], "loop": true}}})",
       file + ": /voices/a/loop: expected one of wave, seconds, gain, hz, lowpass, band, tremolo, attack, decay, "
              "release, notes, found \"loop\""},
      {R"({"rate": 48000, "voices": {"a": {"seconds": 10, "notes": [[0], [1], [2], [3], [4], [5], [6], [7], [8], [9]]},
          "b": {"seconds": 10, "notes": [[0], [1], [2], [3], [4], [5], [6], [7], [8], [9]]},
          "c": {"seconds": 10, "notes": [[0], [1], [2], [3], [4], [5], [6], [7], [8], [9]]},
          "d": {"seconds": 10, "notes": [[0], [1], [2], [3], [4], [5], [6], [7], [8], [9]]}}})",
       file + ": /voices: expected notes of at most 16777216 samples in all (notes times their seconds times the "
              "rate), found 19200000"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.score);
    // The temporary stream closes at the end of this statement, so the whole score is on disk
    // before Load reads it. Opening it again cuts off the previous case's text.
    std::ofstream(folder / "bad.json") << c.score;
    Engine engine;
    World world(engine);
    EXPECT_FALSE(Load(world, R"({"m": {"score": "bad.json"}})"));
    ASSERT_EQ(loader.Errors().size(), 1u) << testing::PrintToString(loader.Errors());
    EXPECT_EQ(loader.Errors()[0], c.message);
  }
  Engine engine;
  World world(engine);
  // music.json is a good score, so the refusal comes from giving both keys. Printing the whole
  // list checks the text and that there is just one message.
  EXPECT_FALSE(Load(world, R"({"m": {"score": "music.json", "file": "music.ogg"}})"));
  EXPECT_EQ(testing::PrintToString(loader.Errors()),
            R"({ "level.json: /assets/sounds/m: expected an object with a \"file\" or a \"score\", found an object" })");
}

}  // namespace
