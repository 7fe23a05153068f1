/*
 * Runs a SoundBoard against a NullAudioDevice, which records events in place of playing them, and
 * compares that record with what the level's cues ask for. The fixture makes the sounds in code,
 * loads a level that refers to them and runs one frame, so each of its tests starts with the music
 * looping. Tests then call Play and Stop, press M or destroy the world, and read the device's
 * events back as text or values. The last test needs no device: it checks the loader's errors for
 * cues the board can't use.
 */
#include "game/sound/sound_board.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "game/game_types.h"
#include "platform/audio/null_audio_device.h"
#include "platform/level/level_loader.h"
#include "platform/render/sprite.h"
#include "platform/scene/world.h"
#include "platform/ui/image.h"

namespace {

using Kind = NullAudioDevice::Kind;

// A board with a one-shot that vibrates, a shot that varies and is rate-limited, a loop, and
// a speaker icon; sounds made in code stand in for files.
struct SoundBoardTest : testing::Test {
  // The order counts: the device must be attached before the music starts, and the sounds must
  // exist before the level text refers to them as asset:sounds/....
  void SetUp() override {
    RegisterGameTypes();
    engine.audio = &device;
    for (const char* name : {"sounds/hit", "sounds/shot", "sounds/iron", "sounds/music"}) {
      Sound* s = world->MakeAsset<Sound>(name);
      s->samples.assign(100, 1000);
    }
    ASSERT_TRUE(loader.LoadText(*world, R"({
      "assets": {"textures": {"t": {"width": 4, "height": 4}},
                 "sprites": {"on": {"texture": "asset:textures/t"}, "off": {"texture": "asset:textures/t"}}},
      "objects": [
        {"name": "Icon", "components": [{"type": "RectTransform"}, {"type": "Image"}]},
        {"name": "Sound", "components": [{"type": "SoundBoard", "cues": [
          {"event": "Hit", "sound": "asset:sounds/hit", "volume": 0.5, "vibrate": 15},
          {"event": "Shot", "sound": "asset:sounds/shot", "volume": 0.8, "pitchJitter": 2, "volumeJitter": 0.5,
           "minInterval": 0.1},
          {"event": "Iron", "sound": "asset:sounds/iron", "loop": true},
          {"event": "Music", "sound": "asset:sounds/music", "loop": true}],
         "speakerIcon": "/Icon", "soundOnSprite": "asset:sprites/on", "soundOffSprite": "asset:sprites/off"}]}
      ]})", "level.json", "."))
        << testing::PrintToString(loader.Errors());
    // This frame puts the start of the music in the log, so tests that look at later events clear
    // the device first.
    Frame();
  }
  // Detaches the device before the members are destroyed, so a world that is still alive then ends
  // without one.
  void TearDown() override { engine.audio = nullptr; }
  // Input goes in before the tick, so the world sees this frame's keys. Called without a state, it
  // releases them all.
  void Frame(InputState state = {}) {
    engine.input.BeginFrame(state, 1.0f / 30.0f);
    world->Tick(1.0f / 30.0f);
  }
  // The names are indexed by the event kind, so their order must follow the enum's. Play and loop
  // end in a space because a sound name follows.
  std::string Log() const {
    std::string out;
    for (const auto& e : device.Events()) {
      static const char* const kinds[] = {"play ", "loop ", "stop", "vibrate"};
      out += kinds[static_cast<int>(e.kind)] + std::string(e.Sound()) + ";";
    }
    return out;
  }
  // Members are destroyed in reverse order, so the world goes before the engine it was built on,
  // and the engine before the device it points to.
  NullAudioDevice device;
  Engine engine;
  std::unique_ptr<World> world = std::make_unique<World>(engine);
  LevelLoader loader;
};

TEST_F(SoundBoardTest, EventsPlayTheirCuesAndALoopRunsOnceUntilStopped) {
  // The music started with the level.
  EXPECT_EQ(Log(), "loop sounds/music;");
  device.Clear();
  SoundBoard::Play(*world, SoundEvent::Hit);
  SoundBoard::Play(*world, SoundEvent::Iron);
  SoundBoard::Play(*world, SoundEvent::Iron);
  SoundBoard::Play(*world, SoundEvent::Gate);  // no cue: nothing
  SoundBoard::Stop(*world, SoundEvent::Iron);
  SoundBoard::Stop(*world, SoundEvent::Iron);
  SoundBoard::Play(*world, SoundEvent::Iron);
  // The second Iron request adds nothing because the loop is already running, and the second Stop
  // finds nothing to stop. After a stop, Iron can start again. Hit's vibration is logged ahead of
  // its sound.
  EXPECT_EQ(Log(), "vibrate;play sounds/hit;loop sounds/iron;stop;loop sounds/iron;");
}

TEST_F(SoundBoardTest, ShotsVaryInPitchAndLevelAndComeNoOftenerThanTheirInterval) {
  device.Clear();
  Random& rng = world->Rng();
  // A copy, not a reference: it keeps the generator's state from before the shots for the
  // comparison at the end.
  const Random before = rng;
  // Asked every frame for two seconds, as a runner firing thirty times a second.
  for (int i = 0; i < 60; ++i) {
    SoundBoard::Play(*world, SoundEvent::Shot);
    Frame();
  }
  // The lows start above and the highs below the values expected, so the first shot replaces them
  // all.
  float lowPitch = 10, highPitch = 0, lowGain = 10, highGain = 0;
  int plays = 0;
  for (const auto& e : device.Events()) {
    ASSERT_EQ(e.Sound(), "sounds/shot");
    ++plays;
    lowPitch = std::min(lowPitch, e.pitch), highPitch = std::max(highPitch, e.pitch);
    lowGain = std::min(lowGain, e.gain), highGain = std::max(highGain, e.gain);
  }
  // Sixty asked, one in every 0.1 s at most heard: three or four frames apart.
  EXPECT_GE(plays, 14);
  // At 30 frames a second, 0.1 s is three frames, or four if rounding makes the third fall just
  // short. That gives 20 or 15 plays, and the bounds leave one to spare on either side.
  EXPECT_LE(plays, 21);
  // A jitter of 2 is in semitones, a factor of 2^(2/12) either way, or about 0.89 to 1.12.
  EXPECT_GE(lowPitch, std::exp2(-2.0f / 12) - 1e-4f);
  EXPECT_LE(highPitch, std::exp2(2.0f / 12) + 1e-4f);
  EXPECT_GT(highPitch / lowPitch, 1.1f) << "the pitch varies";
  // Volume jitter lowers the level but doesn't raise it: 0.8 with a jitter of 0.5 ranges from 0.4
  // to 0.8.
  EXPECT_GE(lowGain, 0.4f - 1e-4f);
  EXPECT_LE(highGain, 0.8f + 1e-4f);
  EXPECT_GT(highGain - lowGain, 0.1f) << "the level varies";
  // Equal next values mean the generator hasn't moved. Drawing from copies leaves the world's own
  // generator alone.
  Random after = rng, unchanged = before;
  EXPECT_EQ(after.Value(), unchanged.Value()) << "the variety draws nothing from the level's random source";
}

TEST_F(SoundBoardTest, MAndTheButtonSwitchTheSoundAndTheIconShowsIt) {
  const auto* icon = world->Find("/Icon")->GetComponent<Image>();
  ASSERT_NE(icon->sprite, nullptr);
  EXPECT_EQ(icon->sprite->path(), "sprites/on");
  InputState m;
  m.keys[static_cast<size_t>(Key::M)] = true;
  Frame(m);
  // If holding the key switched on each frame, this second frame would turn the sound back on and
  // the muted check would fail.
  Frame(m);  // held: one switch only
  EXPECT_TRUE(device.Muted());
  EXPECT_EQ(icon->sprite->path(), "sprites/off");
  device.Clear();
  SoundBoard::Play(*world, SoundEvent::Hit);
  EXPECT_EQ(Log(), "") << "no sound and no vibration while muted";
  // Calls the action by its name, and the icon must follow just as it does for the key.
  ASSERT_TRUE(SoundBoard::instance(*world)->Invoke("ToggleMute"));
  EXPECT_FALSE(device.Muted());
  EXPECT_EQ(icon->sprite->path(), "sprites/on");
}

TEST_F(SoundBoardTest, TheLevelsLoopsStopWhenItGoes) {
  SoundBoard::Play(*world, SoundEvent::Iron);
  device.Clear();
  // The world goes while the device is still attached, so its two running loops, music and iron,
  // each log a stop.
  world.reset();
  EXPECT_EQ(Log(), "stop;stop;");
  World empty(engine);
  EXPECT_EQ(SoundBoard::instance(empty), nullptr);
  SoundBoard::Play(empty, SoundEvent::Hit);  // no board: nothing, no crash
  EXPECT_EQ(Log(), "stop;stop;");
}

TEST(SoundBoardLevel, RefusesCuesItCannotPlay) {
  RegisterGameTypes();
  const struct {
    const char* cues;
    const char* message;
  } cases[] = {
      {R"([{"event": "Hit"}])", "level.json: /objects/0/components/0/cues/0/sound: expected a sound asset, found nothing"},
      {R"([{"event": "Hit", "sound": "asset:sounds/s"}, {"event": "Hit", "sound": "asset:sounds/s"}])",
       "level.json: /objects/0/components/0/cues/1/event: expected one cue per event, found Hit"},
      {R"([{"event": "Bang", "sound": "asset:sounds/s"}])", nullptr},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.cues);
    Engine engine;
    World world(engine);
    // The sound exists in each case, so a reference to it resolves and the single error expected
    // below comes from the cue itself.
    world.MakeAsset<Sound>("sounds/s")->samples.assign(10, 1);
    LevelLoader loader;
    EXPECT_FALSE(loader.LoadText(world, std::string(R"({"objects": [{"name": "S", "components": [{"type": "SoundBoard", "cues": )") +
                                            c.cues + "}]}]}",
                                 "level.json", "."));
    ASSERT_EQ(loader.Errors().size(), 1u) << testing::PrintToString(loader.Errors());
    // The unknown event name has no message to compare: that case checks just that loading fails
    // with one error and leaves the wording open.
    if (c.message) {
      EXPECT_EQ(loader.Errors()[0], c.message);
    }
  }
}

}  // namespace
