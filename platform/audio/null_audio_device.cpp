/*
 * Answers like a working device but only logs the requests, through Record, for Count and Events
 * to read. Once the log is full, further events are just counted.
 */
#include "platform/audio/null_audio_device.h"

#include <algorithm>

#include "platform/audio/sound.h"

VoiceId NullAudioDevice::Start(::Sound& sound, float gain, bool loop, float pitch) {
  const VoiceId id = nextId_++;
  // The id is given out even when the log is full, so callers see no difference.
  if (Event* e = Record(loop ? Kind::Loop : Kind::Play, &sound, id)) {
    e->gain = gain;
    e->pitch = pitch;
  }
  return id;
}

void NullAudioDevice::Stop(VoiceId voice) {
  if (voice != 0) Record(Kind::Stop, nullptr, voice);
}

void NullAudioDevice::DoVibrate(int /*milliseconds*/) { Record(Kind::Vibrate, nullptr, 0); }

void NullAudioDevice::Release(::Sound& sound) {
  // Play set this link; one to another device is left alone.
  if (sound.device == this) sound.device = nullptr;
}

int NullAudioDevice::Count(std::string_view soundPath) const {
  int n = 0;
  for (const Event& e : events_)
    n += (e.kind == Kind::Play || e.kind == Kind::Loop) && e.Sound() == soundPath ? 1 : 0;
  return n;
}

NullAudioDevice::Event* NullAudioDevice::Record(Kind kind, const ::Sound* sound, VoiceId voice) {
  // Never past the room made at the start: growing the log would allocate in play.
  if (events_.size() == events_.capacity()) {
    ++dropped_;
    return nullptr;
  }
  Event& e = events_.emplace_back();
  e.kind = kind;
  e.voice = voice;
  if (sound) {
    const std::string& path = sound->path();
    // One byte stays zero to end the text for Sound(): a path of 50 characters keeps its first 39.
    const size_t n = std::min(path.size(), sizeof e.sound - 1);
    std::copy_n(path.data(), n, e.sound);
  }
  return &e;
}
