/*
 * Plays short sounds of known samples through the mixer and compares the 16-bit frames it writes.
 * Each test builds its own Mixer at 44100 Hz, starts voices and pulls frames through Mixed. A pull
 * moves the playing voices on, so the order and the size of the pulls decide which samples the
 * next check sees.
 */
#include "platform/audio/mixer.h"

#include <gtest/gtest.h>

#include <vector>

#include "platform/audio/sound.h"

namespace {

Sound Constant(int16_t value, size_t length, int rate = 44100) {
  Sound s;
  s.sampleRate = rate;
  s.samples.assign(length, value);
  return s;
}

std::vector<int16_t> Mixed(Mixer& m, int frames) {
  // Filled with 1234 so that a frame Mix leaves unwritten fails the checks for silence.
  std::vector<int16_t> out(static_cast<size_t>(frames), 1234);
  m.Mix(out.data(), frames);
  return out;
}

TEST(Mixer, SumsVoicesAtTheirGainAndClipsInsteadOfWrappingAround) {
  Mixer m(44100);
  const Sound loud = Constant(30000, 100);
  const Sound soft = Constant(1000, 100);
  m.Start(soft, 0.5f, false);
  EXPECT_EQ(Mixed(m, 1)[0], 500);
  m.StopAll();
  m.Start(loud, 1, false);
  m.Start(loud, 1, false);
  // 30000 + 30000 = 60000 is held at 32767; wrapped to 16 bits it would come out as -5536.
  EXPECT_EQ(Mixed(m, 1)[0], 32767);
  // With the loud voices left in, the four would add up to 0 and the lower limit would not be
  // reached.
  m.StopAll();
  const Sound low = Constant(-30000, 100);
  m.Start(low, 1, false);
  m.Start(low, 1, false);
  EXPECT_EQ(Mixed(m, 1)[0], -32768);
}

TEST(Mixer, APitchSpeedsTheSoundUpOrSlowsItDown) {
  Mixer m(44100);
  Sound ramp;
  ramp.sampleRate = 44100;
  ramp.samples = {0, 100, 200, 300, 400, 500, 600, 700};
  m.Start(ramp, 1, false, 2);  // an octave up: every other sample, over in half the time
  EXPECT_EQ(Mixed(m, 5), (std::vector<int16_t>{0, 200, 400, 600, 0}));
  m.Start(ramp, 1, false, 0.5f);  // an octave down: halfway samples between
  EXPECT_EQ(Mixed(m, 4), (std::vector<int16_t>{0, 50, 100, 150}));
}

TEST(Mixer, AOneShotEndsAndFreesItsVoiceWhileALoopWrapsAround) {
  Mixer m(44100);
  Sound ramp;
  ramp.sampleRate = 44100;
  ramp.samples = {100, 200, 300};
  m.Start(ramp, 1, false);
  EXPECT_EQ(Mixed(m, 5), (std::vector<int16_t>{100, 200, 300, 0, 0}));
  EXPECT_EQ(m.Playing(), 0);
  // Mixed in pieces across a block edge: the loop keeps its place between calls.
  const VoiceId loop = m.Start(ramp, 1, true);
  std::vector<int16_t> all;
  for (int frames : {2, 300, 5}) {
    const auto part = Mixed(m, frames);
    all.insert(all.end(), part.begin(), part.end());
  }
  for (size_t i = 0; i < all.size(); ++i) ASSERT_EQ(all[i], ramp.samples[i % 3]) << "at " << i;
  m.Stop(loop);
  EXPECT_EQ(Mixed(m, 2), (std::vector<int16_t>{0, 0}));
}

TEST(Mixer, ASoundAtHalfTheOutputRateLastsTwiceAsManyFramesWithSamplesInBetween) {
  Mixer m(44100);
  const Sound s = Constant(1000, 100, 22050);
  m.Start(s, 1, false);
  const auto out = Mixed(m, 300);
  // Half a sample per frame: frame 198 reads sample 99, the last, and frame 200 is past the end.
  EXPECT_EQ(out[198], 1000);
  EXPECT_EQ(out[200], 0);
  Sound step;
  step.sampleRate = 22050;
  step.samples = {0, 1000};
  m.Start(step, 1, false);
  // Frame 3 stands at position 1.5, halfway from the last sample to the silence after it, hence
  // 500.
  EXPECT_EQ(Mixed(m, 5), (std::vector<int16_t>{0, 500, 1000, 500, 0}));
}

TEST(Mixer, AFullMixerStealsTheOldestOneShotButNeverALoop) {
  Mixer m(44100);
  const Sound music = Constant(1, 1000);
  const Sound a = Constant(10, 1000);
  const Sound b = Constant(100, 1000);
  m.Start(music, 1, true);
  for (int i = 0; i < Mixer::kVoices - 1; ++i) ASSERT_NE(m.Start(i == 0 ? b : a, 1, false), 0u);
  // Full: a second loop finds no voice; a one-shot takes the first one-shot's (b's) voice.
  EXPECT_EQ(m.Start(music, 1, true), 0u);
  EXPECT_NE(m.Start(a, 1, false), 0u);
  EXPECT_EQ(m.Playing(), Mixer::kVoices);
  // Had one of the a voices been taken instead of b's, the sum would be 90 higher.
  EXPECT_EQ(Mixed(m, 1)[0], 1 + 10 * (Mixer::kVoices - 1));
}

TEST(Mixer, MutingSilencesDropsOneShotsAndKeepsTheLoopWhereItWas) {
  Mixer m(44100);
  Sound ramp;
  ramp.sampleRate = 44100;
  ramp.samples = {1, 2, 3, 4};
  const Sound shot = Constant(500, 1000);
  m.Start(ramp, 1, true);
  m.Start(shot, 1, false);
  EXPECT_EQ(Mixed(m, 1)[0], 501);
  m.SetMuted(true);
  EXPECT_EQ(Mixed(m, 3), (std::vector<int16_t>{0, 0, 0}));
  EXPECT_EQ(m.Playing(), 1);
  m.SetMuted(false);
  // The loop had played only its 1. Had it run on through the three muted frames, 1 and 2 would
  // come here.
  EXPECT_EQ(Mixed(m, 2), (std::vector<int16_t>{2, 3}));
}

}  // namespace
