/*
 * Checks and bounds each request before a device's own Start, DoVibrate, OnMuted or OnPaused sees
 * it.
 */
#include "platform/audio/audio_device.h"

#include <algorithm>

#include "platform/audio/sound.h"

VoiceId AudioDevice::Play(Sound& sound, float gain, bool loop, float pitch) {
  // Written as a negation so that a NaN gain is refused too.
  if (sound.Frames() == 0 || !(gain > 0)) return 0;
  if (muted_ && !loop) return 0;
  if (NeedsSamples() && !sound.DecodeSamples()) return 0;
  sound.device = this;
  // A pitch of zero or below plays at normal speed, not at 0.25.
  return Start(sound, gain > 1 ? 1 : gain, loop, pitch > 0 ? std::clamp(pitch, 0.25f, 4.0f) : 1.0f);
}

void AudioDevice::Vibrate(int milliseconds) {
  if (!muted_ && milliseconds > 0) DoVibrate(milliseconds);
}

void AudioDevice::SetPaused(bool paused) {
  if (paused == paused_) return;
  paused_ = paused;
  OnPaused(paused);
}

void AudioDevice::SetMuted(bool muted) {
  if (muted == muted_) return;
  muted_ = muted;
  OnMuted(muted);
}
