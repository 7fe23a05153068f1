/*
 * Drives a NullAudioDevice through Play, Vibrate, SetMuted and Release, then reads back its event
 * log or the sound's device pointer. Play answers with an id, where 0 means that nothing was
 * started, and the tests expect a refused request to leave no event behind. Named builds sounds
 * with ten samples, so a refusal comes from muting or zero gain and not from an empty sound.
 */
#include <gtest/gtest.h>

#include "platform/audio/null_audio_device.h"
#include "platform/audio/sound.h"

namespace {

Sound Named(const char* path) {
  Sound s;
  s.samples.assign(10, 100);
  s.set_path(path);
  return s;
}

using Kind = NullAudioDevice::Kind;

TEST(AudioDevice, MutedDropsOneShotsAndVibrationButStillStartsLoops) {
  NullAudioDevice d;
  Sound shot = Named("sounds/shot");
  Sound music = Named("sounds/music");
  d.SetMuted(true);
  EXPECT_EQ(d.Play(shot, 1, false), 0u);
  d.Vibrate(20);
  EXPECT_NE(d.Play(music, 1, true), 0u);
  d.SetMuted(false);
  d.Play(shot, 1, false);
  d.Vibrate(20);
  // Five requests leave three events: the muted shot and the muted vibration are absent, so the
  // loop stands at index 0.
  ASSERT_EQ(d.Events().size(), 3u);
  EXPECT_EQ(d.Events()[0].kind, Kind::Loop);
  EXPECT_EQ(d.Events()[1].Sound(), "sounds/shot");
  EXPECT_EQ(d.Events()[2].kind, Kind::Vibrate);
}

TEST(AudioDevice, NothingIsAskedOfTheDeviceForAnEmptySoundOrZeroGain) {
  NullAudioDevice d;
  Sound empty;
  Sound shot = Named("sounds/shot");
  EXPECT_EQ(d.Play(empty, 1, false), 0u);
  EXPECT_EQ(d.Play(shot, 0, false), 0u);
  EXPECT_TRUE(d.Events().empty());
}

TEST(AudioDevice, TheNullDevicesLogStopsAtItsRoomAndCountsWhatItDropped) {
  NullAudioDevice d(2);
  Sound shot = Named("sounds/shot");
  // Five plays against room for two: the first two are logged and the other three are only
  // counted.
  for (int i = 0; i < 5; ++i) d.Play(shot, 1, false);
  EXPECT_EQ(d.Events().size(), 2u);
  EXPECT_EQ(d.Events().capacity(), 2u);
  EXPECT_EQ(d.Dropped(), 3u);
  EXPECT_EQ(d.Count("sounds/shot"), 2);
}

TEST(AudioDevice, ASoundThatGoesIsForgottenByItsDevice) {
  NullAudioDevice d;
  auto s = std::make_unique<Sound>(Named("sounds/hit"));
  d.Play(*s, 1, false);
  EXPECT_EQ(s->device, &d);
  d.Release(*s);
  EXPECT_EQ(s->device, nullptr);
}

}  // namespace
