// Every sound the default level plays: decoded at load, of a sensible length and level; the
// music joins its ends without a seam.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <string>
#include <vector>

#include "game/game_types.h"
#include "game/sound/sound_board.h"
#include "platform/level/level_loader.h"
#include "platform/scene/world.h"

namespace {

TEST(DefaultLevelSounds, EveryEventHasASoundThatIsNeitherClippedNorSilent) {
  RegisterGameTypes();
  Engine engine;
  World world(engine);
  LevelLoader loader;
  ASSERT_TRUE(loader.Load(world, std::string(SOURCE_DIR) + "/levels/default/level.json"))
      << testing::PrintToString(loader.Errors());
  const SoundBoard* board = SoundBoard::instance(world);
  ASSERT_TRUE(board);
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
      EXPECT_GE(s.Seconds(), 30.0f);
      EXPECT_LE(s.Seconds(), 40.0f);
    } else {
      EXPECT_GE(s.Seconds(), 0.05f);
      EXPECT_LE(s.Seconds(), 1.5f);
    }
    EXPECT_LT(s.Peak(), 0.999f) << "clipped";
    EXPECT_GT(s.Peak(), 0.5f) << "too quiet to hear over the music";
    EXPECT_GT(s.Rms(), 0.1f) << "mostly silence";
  }
  for (size_t e = 0; e < covered.size(); ++e)
    EXPECT_TRUE(covered[e]) << EnumNames(SoundEvent{})[e] << " plays nothing";
}

// The music's ends, as the mixer joins them at every turn of the loop, against the same
// moment of each of its other bars: a fade, a gap, a change of sound or a click at the joint
// would stand out from all fifteen.
struct Window {
  float rms = 0;
  float centroid = 0;  // Hz
};

Window Measure(const std::vector<int16_t>& x, size_t from, size_t length, int rate) {
  Window w;
  double power = 0, weighted = 0, sum = 0;
  for (size_t i = 0; i < length; ++i) sum += double(x[from + i]) * x[from + i];
  w.rms = static_cast<float>(std::sqrt(sum / double(length)) / 32768.0);
  // A Hann-windowed DFT; the bins' power-weighted mean frequency.
  std::vector<double> h(length);
  for (size_t i = 0; i < length; ++i)
    h[i] = x[from + i] * (0.5 - 0.5 * std::cos(2 * std::numbers::pi * double(i) / double(length - 1)));
  for (size_t k = 1; k < length / 2; ++k) {
    double re = 0, im = 0;
    for (size_t i = 0; i < length; ++i) {
      const double a = 2 * std::numbers::pi * double(k * i % length) / double(length);
      re += h[i] * std::cos(a);
      im -= h[i] * std::sin(a);
    }
    const double p = re * re + im * im;
    power += p;
    weighted += p * double(k) * rate / double(length);
  }
  w.centroid = power > 0 ? static_cast<float>(weighted / power) : 0;
  return w;
}

TEST(DefaultLevelSounds, TheMusicLoopsWithoutASeam) {
  RegisterGameTypes();
  Engine engine;
  World world(engine);
  LevelLoader loader;
  ASSERT_TRUE(loader.Load(world, std::string(SOURCE_DIR) + "/levels/default/level.json"));
  const SoundCue* music = nullptr;
  for (const SoundCue& cue : SoundBoard::instance(world)->cues)
    if (cue.event == SoundEvent::Music) music = &cue;
  ASSERT_TRUE(music && music->sound && music->loop);
  const std::vector<int16_t>& x = music->sound->samples;
  const int rate = music->sound->sampleRate;
  EXPECT_GE(music->sound->Seconds(), 30.0f);
  constexpr size_t kBars = 16;  // the loop is a whole number of them
  const size_t n = x.size(), bar = n / kBars, w = static_cast<size_t>(rate) / 10;
  ASSERT_EQ(bar * kBars, n) << "the loop is not a whole number of bars";

  // Loudness and colour either side of each bar's line, as after / before.
  std::vector<float> loud, colour;
  for (size_t k = 1; k < kBars; ++k) {
    const Window before = Measure(x, k * bar - w, w, rate), after = Measure(x, k * bar, w, rate);
    loud.push_back(after.rms / before.rms);
    colour.push_back(after.centroid / before.centroid);
  }
  const Window before = Measure(x, n - w, w, rate), after = Measure(x, 0, w, rate);
  const auto [loudMin, loudMax] = std::minmax_element(loud.begin(), loud.end());
  const auto [colourMin, colourMax] = std::minmax_element(colour.begin(), colour.end());
  EXPECT_GE(after.rms / before.rms, *loudMin * 0.8f);
  EXPECT_LE(after.rms / before.rms, *loudMax * 1.25f);
  EXPECT_GE(after.centroid / before.centroid, *colourMin * 0.8f);
  EXPECT_LE(after.centroid / before.centroid, *colourMax * 1.25f);
  EXPECT_GT(std::min(before.rms, after.rms), 0.3f * music->sound->Rms()) << "the loop fades at its ends";

  // No click: the step from the last sample to the first is one the music makes anyway.
  std::vector<int> steps(n - 1);
  for (size_t i = 0; i + 1 < n; ++i) steps[i] = std::abs(x[i + 1] - x[i]);
  std::nth_element(steps.begin(), steps.begin() + steps.size() * 999 / 1000, steps.end());
  EXPECT_LE(std::abs(x[0] - x[n - 1]), steps[steps.size() * 999 / 1000]);
}

}  // namespace
