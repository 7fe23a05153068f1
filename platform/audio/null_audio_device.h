#pragma once
#include <cstddef>
#include <string_view>
#include <vector>

#include "platform/audio/audio_device.h"

// No sound at all: what a headless run uses. It keeps a log of what it was asked, for tests
// and run figures; the log's room is made at once, so recording allocates nothing in play.
class NullAudioDevice : public AudioDevice {
 public:
  enum class Kind { Play, Loop, Stop, Vibrate };
  struct Event {
    Kind kind = Kind::Play;
    char sound[40] = {};  // the sound's asset path ("sounds/shot"), cut to fit
    VoiceId voice = 0;
    float gain = 0;   // of a play or a loop
    float pitch = 0;
    std::string_view Sound() const { return sound; }
  };

  explicit NullAudioDevice(size_t capacity = 8192) { events_.reserve(capacity); }
  const char* Name() const override { return "null"; }
  bool NeedsSamples() const override { return false; }
  void Stop(VoiceId voice) override;
  void Release(::Sound& sound) override;

  const std::vector<Event>& Events() const { return events_; }
  // Events that did not fit in the log.
  size_t Dropped() const { return dropped_; }
  // Plays and loops of the sound with that asset path.
  int Count(std::string_view soundPath) const;
  void Clear() { events_.clear(); }

 protected:
  VoiceId Start(::Sound& sound, float gain, bool loop, float pitch) override;
  void DoVibrate(int milliseconds) override;

 private:
  Event* Record(Kind kind, const ::Sound* sound, VoiceId voice);
  std::vector<Event> events_;
  size_t dropped_ = 0;
  VoiceId nextId_ = 1;
};
