/*
 * Drops requests that would be inaudible or change nothing before they reach a device's own hooks.
 */
#include "platform/audio/audio_device.h"

#include "platform/audio/sound.h"

VoiceId AudioDevice::Play(Sound& sound, float gain, bool loop) {
  // Written as !(gain > 0), not gain <= 0, so that a NaN gain is refused too.
  if (sound.Frames() == 0 || !(gain > 0)) return 0;
  if (muted_ && !loop) return 0;
  if (NeedsSamples() && !sound.DecodeSamples()) return 0;
  sound.device = this;
  return Start(sound, gain > 1 ? 1 : gain, loop);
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
