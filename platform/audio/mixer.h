#pragma once
#include <array>
#include <cstdint>

#include "platform/audio/audio_device.h"

class Sound;

// Sums the playing voices into a mono 16-bit stream at the output rate. The voices are a
// fixed array made with the mixer, so starting a sound in play allocates nothing; a free
// voice is found by a scan of that small array, and idle voices cost nothing when mixing.
// Sounds at another rate are stepped through at their rate with linear interpolation between
// samples (nearest samples would mirror a 22050 Hz sound's tones above 11 kHz, a metallic edge).
class Mixer {
 public:
  static constexpr int kVoices = 16;

  explicit Mixer(int outputRate) : outputRate_(outputRate > 0 ? outputRate : 44100) {}

  // A one-shot takes a free voice, else the one-shot that has played longest; a loop takes
  // only a free voice. 0 when none is left. pitch scales the speed the sound is stepped through.
  VoiceId Start(const Sound& sound, float gain, bool loop, float pitch = 1);
  void Stop(VoiceId voice);
  void StopSound(const Sound& sound);
  void StopAll();
  // Writes frames samples; silence when nothing plays. Muted: silence, voices stay where they are.
  void Mix(int16_t* out, int frames);
  // Muting drops the one-shots playing; loops wait where they are.
  void SetMuted(bool muted);
  int Playing() const;
  int OutputRate() const { return outputRate_; }

 private:
  struct Voice {
    const Sound* sound = nullptr;  // null: the voice is free
    uint64_t position = 0;         // in 1/65536 source samples
    uint64_t step = 0;
    int32_t gain = 0;              // 1/256 units
    bool loop = false;
    uint64_t started = 0;          // order of starts, for stealing the oldest one-shot
    VoiceId id = 0;
  };
  std::array<Voice, kVoices> voices_{};
  int outputRate_;
  uint64_t starts_ = 0;
  VoiceId nextId_ = 1;
  bool muted_ = false;
};
