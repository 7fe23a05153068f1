// Every sound the default level plays: decoded at load, of a sensible length and level.
#include <gtest/gtest.h>

#include <string>

#include "game/game_types.h"
#include "game/sound/sound_board.h"
#include "platform/level/level_loader.h"
#include "platform/scene/world.h"

namespace {

// Walks the board's cues, marking the event of each, then requires a mark for every event. The
// first loop finds bad sounds; the second finds events with no cue at all, which the first cannot
// see.
TEST(DefaultLevelSounds, EveryEventHasASoundThatIsNeitherClippedNorSilent) {
  RegisterGameTypes();
  Engine engine;
  World world(engine);
  LevelLoader loader;
  ASSERT_TRUE(loader.Load(world, std::string(SOURCE_DIR) + "/levels/default/level.json"))
      << testing::PrintToString(loader.Errors());
  const SoundBoard* board = SoundBoard::instance;
  // The instance is static, so this also makes sure that the board belongs to the world just
  // loaded.
  ASSERT_TRUE(board && board->IsIn(world));
  // Events index this array directly, so their values have to run from zero up to Count.
  std::array<bool, static_cast<size_t>(SoundEvent::Count)> covered{};
  for (const SoundCue& cue : board->cues) {
    const char* name = EnumNames(cue.event)[static_cast<size_t>(cue.event)];
    SCOPED_TRACE(name);
    covered[static_cast<size_t>(cue.event)] = true;
    ASSERT_NE(cue.sound, nullptr);
    const Sound& s = *cue.sound;
    // The iron and the music repeat; the others are effects of a moment.
    const bool loops = cue.event == SoundEvent::Iron || cue.event == SoundEvent::Music;
    EXPECT_EQ(cue.loop, loops);
    if (cue.event == SoundEvent::Music) {
      EXPECT_GE(s.Seconds(), 8.0f);
      EXPECT_LE(s.Seconds(), 30.0f);
    } else {
      EXPECT_GE(s.Seconds(), 0.05f);
      EXPECT_LE(s.Seconds(), 1.5f);
    }
    // Peak and Rms are compared as fractions of full scale, where 1 is the loudest sample.
    EXPECT_LT(s.Peak(), 0.999f) << "clipped";
    EXPECT_GT(s.Peak(), 0.5f) << "too quiet to hear over the music";
    EXPECT_GT(s.Rms(), 0.1f) << "mostly silence";
  }
  for (size_t e = 0; e < covered.size(); ++e)
    EXPECT_TRUE(covered[e]) << EnumNames(SoundEvent{})[e] << " plays nothing";
}

}  // namespace
