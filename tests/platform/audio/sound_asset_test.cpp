// The level file's "sounds" kind: Ogg Vorbis files decoded at load, refused with a message.
#include <gtest/gtest.h>

#include <filesystem>
#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <string>

#include "platform/audio/null_audio_device.h"
#include "platform/audio/sound.h"
#include "platform/level/level_loader.h"
#include "platform/scene/engine.h"
#include "platform/scene/world.h"

namespace fs = std::filesystem;

namespace {

// Gives each test a folder of its own content: a real Ogg Vorbis file and a text file that merely
// carries the extension. The loader is a member, so its errors can still be read after Load
// returns.
struct SoundAssetTest : testing::Test {
  void SetUp() override {
    // The process id in the name keeps test processes that run at the same time from removing each
    // other's folder in TearDown.
    folder = fs::temp_directory_path() / ("sound_asset_test_" + std::to_string(::getpid()));
    fs::create_directories(folder);
    fs::copy_file(fs::path(SOURCE_DIR) / "levels/default/sounds/hit.ogg", folder / "hit.ogg",
                  fs::copy_options::overwrite_existing);
    std::ofstream(folder / "noise.ogg") << "not a vorbis stream";
  }
  void TearDown() override { fs::remove_all(folder); }
  // Wraps the given sounds object in a minimal level. The name "level.json" is what the error
  // messages begin with, and the folder is where the relative file names are looked up.
  bool Load(World& world, const std::string& sounds) {
    return loader.LoadText(world, R"({"assets": {"sounds": )" + sounds + "}}", "level.json", folder.string());
  }
  fs::path folder;
  LevelLoader loader;
};

TEST_F(SoundAssetTest, DecodesAFileToMonoSamplesAtItsRate) {
  Engine engine;
  World world(engine);
  ASSERT_TRUE(Load(world, R"({"hit": {"file": "hit.ogg"}})")) << testing::PrintToString(loader.Errors());
  // The cast gives null both for a missing asset and for one of another type, so the check below
  // covers the two cases.
  const auto* hit = dynamic_cast<const Sound*>(world.FindAsset("sounds/hit"));
  ASSERT_NE(hit, nullptr);
  EXPECT_EQ(hit->sampleRate, 22050);
  EXPECT_NEAR(hit->Seconds(), 0.12f, 0.01f);
}

// For a device that plays nothing the samples are left encoded (the length is known); the
// first device that plays samples decodes them, the same as a decode at load.
TEST_F(SoundAssetTest, ForADeviceThatPlaysNothingTheSamplesWaitForOneThatPlays) {
  // Differs from the null device in this one answer, so the decoding seen further down is brought
  // about by NeedsSamples alone.
  struct PlayingDevice : NullAudioDevice {
    bool NeedsSamples() const override { return true; }
  };
  Engine decodedEngine;
  World decodedWorld(decodedEngine);
  ASSERT_TRUE(Load(decodedWorld, R"({"hit": {"file": "hit.ogg"}})"));
  const auto* decoded = dynamic_cast<const Sound*>(decodedWorld.FindAsset("sounds/hit"));
  // The decoded copy is the reference for the rest of the test. If it were empty, comparing it
  // with another empty sample list later would pass without proving anything.
  ASSERT_TRUE(decoded && !decoded->samples.empty());

  NullAudioDevice null;
  Engine engine;
  // The device has to be in place before Load, because loading is where samples are either decoded
  // or left encoded. The first engine was given no device, and its sound was decoded at once.
  engine.audio = &null;
  World world(engine);
  ASSERT_TRUE(Load(world, R"({"hit": {"file": "hit.ogg"}})")) << testing::PrintToString(loader.Errors());
  auto* hit = dynamic_cast<Sound*>(world.FindAsset("sounds/hit"));
  ASSERT_NE(hit, nullptr);
  EXPECT_TRUE(hit->samples.empty());
  EXPECT_NEAR(hit->Seconds(), decoded->Seconds(), 0.01f);
  // A sound with encoded data but no samples still counts as playable: the null device returns a
  // nonzero id and leaves the data encoded.
  EXPECT_NE(null.Play(*hit, 1, false), 0u);
  EXPECT_TRUE(hit->samples.empty());

  PlayingDevice playing;
  EXPECT_NE(playing.Play(*hit, 1, false), 0u);
  EXPECT_EQ(hit->samples, decoded->samples);
  // The encoded bytes are dropped once the samples exist, so the sound is not held in memory
  // twice.
  EXPECT_TRUE(hit->encoded.empty());
  // The device is declared after the world and so is destroyed before it, while the sound lives on
  // in the world. Releasing it here keeps the sound from pointing at a device that is gone.
  playing.Release(*hit);
}

// A macro and not a constant, because the messages below are built by joining adjacent string
// literals, which works on literals alone.
#define VORBIS "an Ogg Vorbis file of mono or stereo sound at 8000..96000 Hz, at most 60 s"

TEST_F(SoundAssetTest, RefusesWhatIsNotAReadableSoundInsideTheFolder) {
  const struct {
    const char* sounds;
    const char* message;
  } cases[] = {
      {R"({"s": {"file": "noise.ogg"}})", "level.json: /assets/sounds/s/file: expected " VORBIS ", found \"noise.ogg\", data that is not Ogg Vorbis"},
      {R"({"s": {"file": "missing.ogg"}})", "level.json: /assets/sounds/s/file: expected " VORBIS ", found \"missing.ogg\", nothing at that path"},
      {R"({"s": {"file": "."}})", "level.json: /assets/sounds/s/file: expected " VORBIS ", found \".\", a folder"},
      {R"({"s": {"file": "../hit.ogg"}})", "level.json: /assets/sounds/s/file: expected a file path inside the level's folder, found \"../hit.ogg\""},
      {R"({"s": "hit.ogg"})", "level.json: /assets/sounds/s: expected an object with a \"file\" or a \"score\", found \"hit.ogg\""},
      {R"({"s": {"file": "hit.ogg", "loop": true}})", "level.json: /assets/sounds/s/loop: expected one of file, score, found \"loop\""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.sounds);
    Engine engine;
    World world(engine);
    loader = LevelLoader{};
    EXPECT_FALSE(Load(world, c.sounds));
    ASSERT_EQ(loader.Errors().size(), 1u) << testing::PrintToString(loader.Errors());
    EXPECT_EQ(loader.Errors()[0], c.message);
  }
}

// The default level's hit sound with bytes of its headers changed: the identification
// header's channel count (offset 39) and rate (40), the comment header's vendor length (106)
// and comment count (162). Each is refused before anything is decoded or allocated by size.
TEST_F(SoundAssetTest, RefusesStreamsBeyondTheLimitsOrWithHeadersThatLie) {
  std::ifstream in(folder / "hit.ogg", std::ios::binary);
  const std::string hit{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  // These two checks pin the layout that the patch offsets rely on. If the sound file is replaced
  // by one with headers of other sizes, the test stops here and does not patch unrelated bytes.
  ASSERT_EQ(hit.compare(29, 6, "vorbis"), 0);
  ASSERT_EQ(hit.compare(100, 6, "vorbis"), 0);
  // Overwrites bytes in place and keeps the total length, so the offsets of everything after the
  // patch stay valid.
  const auto patched = [&](size_t at, const std::string& bytes) { return hit.substr(0, at) + bytes + hit.substr(at + bytes.size()); };
  // Numbers in the headers are little-endian: 00 ee 02 00 reads as 0x2ee00 = 192000 Hz. That
  // literal contains zero bytes, so its length of 4 is given; without it the string would end
  // before its first byte. The cut at 70 bytes falls after the identification header but before
  // the comment header's "vorbis" at offset 100.
  const struct {
    const char* file;
    std::string bytes;
    const char* found;
  } cases[] = {
      {"six.ogg", patched(39, "\x06"), "6 channels"},
      {"fast.ogg", patched(40, std::string("\x00\xee\x02\x00", 4)), "Vorbis at 192000 Hz"},
      {"vendor.ogg", patched(106, "\xff\xff\xff\xff"), "a Vorbis comment header whose lengths run past it"},
      {"count.ogg", patched(162, "\xff\xff\xff\x7f"), "a Vorbis comment header whose lengths run past it"},
      {"cut.ogg", hit.substr(0, 70), "a Vorbis stream cut short in its headers"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.file);
    // Binary mode keeps the patched bytes unchanged. The temporary stream closes at the end of
    // this statement, so the file is complete before Load reads it.
    std::ofstream(folder / c.file, std::ios::binary) << c.bytes;
    Engine engine;
    World world(engine);
    loader = LevelLoader{};
    EXPECT_FALSE(Load(world, std::string(R"({"s": {"file": ")") + c.file + "\"}}"));
    ASSERT_EQ(loader.Errors().size(), 1u) << testing::PrintToString(loader.Errors());
    EXPECT_EQ(loader.Errors()[0], std::string("level.json: /assets/sounds/s/file: expected " VORBIS ", found \"") + c.file +
                                      "\", " + c.found);
  }
}

// One sound set made by the tools a designer uses (tests/platform/audio/sounds/make_sounds.sh):
// mono and stereo at 22.05 to 96 kHz, a comment header of 100 KB. Every run mode takes the
// same path through the decoder: the validator (no device), a headless run (a device that
// plays nothing: decoded when played), a window or the page (a device that plays samples).
// Each accepts every file and ends with the same mono samples, stereo as the mean of its two.
TEST_F(SoundAssetTest, OneSoundSetLoadsAlikeInEveryRunMode) {
  struct PlayingDevice : NullAudioDevice {
    bool NeedsSamples() const override { return true; }
  };
  const char* const files[] = {"mono22", "stereo44", "stereo96", "cover_art"};
  std::string sounds = "{";
  for (const char* f : files) {
    fs::copy_file(fs::path(SOURCE_DIR) / "tests/platform/audio/sounds" / (std::string(f) + ".ogg"),
                  folder / (std::string(f) + ".ogg"), fs::copy_options::overwrite_existing);
    sounds += std::string(sounds.size() > 1 ? ", " : "") + "\"" + f + "\": {\"file\": \"" + f + ".ogg\"}";
  }
  sounds += "}";
  NullAudioDevice headless;
  PlayingDevice window;
  AudioDevice* const devices[] = {nullptr, &headless, &window};
  std::vector<std::vector<int16_t>> first;
  for (AudioDevice* device : devices) {
    SCOPED_TRACE(device == &headless ? "headless" : device ? "window or page" : "validate");
    Engine engine;
    engine.audio = device;
    World world(engine);
    ASSERT_TRUE(Load(world, sounds)) << testing::PrintToString(loader.Errors());
    for (size_t i = 0; i < std::size(files); ++i) {
      auto* sound = dynamic_cast<Sound*>(world.FindAsset(std::string("sounds/") + files[i]));
      ASSERT_TRUE(sound);
      ASSERT_TRUE(sound->DecodeSamples()) << files[i];
      if (first.size() < std::size(files)) first.push_back(sound->samples);
      else EXPECT_EQ(sound->samples, first[i]) << files[i];
    }
  }
  // Stereo is mixed, not one channel dropped: the two tones of stereo44 (440 Hz left, 660 Hz
  // right) both reach the mono signal, which stays inside 16 bits.
  const auto& stereo = first[1];
  ASSERT_GT(stereo.size(), 17000u);
  int peak = 0;
  for (int16_t v : stereo) peak = std::max(peak, std::abs(static_cast<int>(v)));
  EXPECT_GT(peak, 8000);
}

}  // namespace
