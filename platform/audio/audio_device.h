#pragma once
#include <cstdint>

class Sound;

// A voice of a device: 0 is none.
using VoiceId = uint32_t;

// Where sounds are heard: the desktop's sound card, the browser's Web Audio, or nothing (the
// null device, which records what was asked). One per process; it outlives every level.
// Nothing in the game reads back from a device, so sound on or off never changes a run.
class AudioDevice {
 public:
  virtual ~AudioDevice() = default;
  virtual const char* Name() const = 0;

  // Starts a sound at gain (0..1); a loop plays until stopped. pitch is the speed it plays at
  // (2: an octave up, and half as long), kept within 0.25..4. 0 when nothing started (muted,
  // or no voice free for a one-shot).
  VoiceId Play(Sound& sound, float gain, bool loop, float pitch = 1);
  virtual void Stop(VoiceId voice) = 0;
  // A short vibration where the platform has one (a phone's browser); nothing when muted.
  void Vibrate(int milliseconds);

  // Muting silences at once and keeps loops where they are; one-shots asked while muted are
  // dropped. Devices that can keep the choice (a browser's storage) read it when made.
  void SetMuted(bool muted);
  bool Muted() const { return muted_; }

  // While the game is paused (a minimised window) the device is silent and its voices wait.
  void SetPaused(bool paused);

  // The sound goes (its level is unloaded): its voices stop and its data is dropped.
  virtual void Release(Sound& sound) = 0;

  // Whether the device plays samples. A level loaded for one that does not (the null device)
  // leaves its sounds encoded; a device that does decodes a sound left so when it first plays.
  virtual bool NeedsSamples() const { return true; }

 protected:
  virtual VoiceId Start(Sound& sound, float gain, bool loop, float pitch) = 0;
  virtual void DoVibrate(int /*milliseconds*/) {}
  virtual void OnMuted(bool /*muted*/) {}
  virtual void OnPaused(bool /*paused*/) {}
  bool muted_ = false;
  bool paused_ = false;
};
