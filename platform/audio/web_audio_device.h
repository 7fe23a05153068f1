#pragma once
#include "platform/audio/audio_device.h"

// The browser's Web Audio through a small JavaScript bridge. Browsers start audio only from a
// user gesture, so the context is made (or resumed) on the page's first tap or key; sounds
// asked before that are dropped. A sound's samples go to the page once, on its first play.
// The mute choice is kept in the page's localStorage; vibration uses navigator.vibrate where
// the browser has it.
class WebAudioDevice : public AudioDevice {
 public:
  WebAudioDevice();
  const char* Name() const override { return "webaudio"; }
  void Stop(VoiceId voice) override;
  void Release(Sound& sound) override;

 protected:
  VoiceId Start(Sound& sound, float gain, bool loop, float pitch) override;
  void DoVibrate(int milliseconds) override;
  void OnMuted(bool muted) override;

 private:
  int nextHandle_ = 0;
};
