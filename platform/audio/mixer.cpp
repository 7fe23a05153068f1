/*
 * Plays sounds by stepping a fixed-point position through their samples: Start sets up a voice,
 * Mix advances and sums the voices, and a one-shot frees its own voice at its end. A voice is free
 * when its sound pointer is null. The voices only borrow their sounds, so StopSound must run
 * before a sound's samples go away.
 */
#include "platform/audio/mixer.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "platform/audio/sound.h"

VoiceId Mixer::Start(const Sound& sound, float gain, bool loop, float pitch) {
  if (sound.samples.empty() || sound.sampleRate <= 0) return 0;
  Voice* pick = nullptr;
  for (Voice& v : voices_)
    if (!v.sound) {
      pick = &v;
      break;
    }
  // With no voice free, a one-shot replaces the one-shot with the lowest start number; loops are
  // never taken.
  if (!pick && !loop)
    for (Voice& v : voices_)
      if (!v.loop && (!pick || v.started < pick->started)) pick = &v;
  if (!pick) return 0;
  pick->sound = &sound;
  pick->position = 0;
  // Source samples per output sample, in 1/65536: 22050 Hz into 44100 Hz at pitch 1 gives 0.5 *
  // 65536 = 32768.
  const double step = std::ldexp(static_cast<double>(sound.sampleRate) / outputRate_, 16) * std::clamp(pitch, 0.25f, 4.0f);
  pick->step = static_cast<uint64_t>(std::max(1.0, std::round(step)));
  pick->gain = static_cast<int32_t>(std::lround(std::clamp(gain, 0.0f, 1.0f) * 256.0f));
  pick->loop = loop;
  pick->started = ++starts_;
  pick->id = nextId_++;
  // After wrapping round, the counter skips 0, which means no voice.
  if (nextId_ == 0) nextId_ = 1;
  return pick->id;
}

void Mixer::Stop(VoiceId voice) {
  if (voice == 0) return;
  // A replaced voice has a new id, so a late Stop with the old one does not cut off its new sound.
  for (Voice& v : voices_)
    if (v.sound && v.id == voice) v.sound = nullptr;
}

void Mixer::StopSound(const Sound& sound) {
  for (Voice& v : voices_)
    if (v.sound == &sound) v.sound = nullptr;
}

void Mixer::StopAll() {
  for (Voice& v : voices_) v.sound = nullptr;
}

void Mixer::SetMuted(bool muted) {
  muted_ = muted;
  if (!muted) return;
  for (Voice& v : voices_)
    if (!v.loop) v.sound = nullptr;
}

int Mixer::Playing() const {
  int n = 0;
  for (const Voice& v : voices_) n += v.sound ? 1 : 0;
  return n;
}

void Mixer::Mix(int16_t* out, int frames) {
  std::memset(out, 0, sizeof(int16_t) * static_cast<size_t>(frames));
  // Returning before any position advances is what keeps the loops in place.
  if (muted_) return;
  // Summed in blocks of 32-bit accumulators on the stack, then clipped once.
  constexpr int kBlock = 256;
  int32_t acc[kBlock];
  for (int base = 0; base < frames; base += kBlock) {
    const int n = std::min(kBlock, frames - base);
    bool any = false;
    for (Voice& v : voices_) {
      if (!v.sound) continue;
      if (!any) std::memset(acc, 0, sizeof(int32_t) * static_cast<size_t>(n));
      any = true;
      const int16_t* data = v.sound->samples.data();
      const uint64_t length = v.sound->samples.size();
      for (int i = 0; i < n; ++i) {
        uint64_t index = v.position >> 16;
        if (index >= length) {
          if (!v.loop) {
            v.sound = nullptr;
            break;
          }
          // Taking off the length, rather than setting 0, keeps the fraction, so the loop's timing
          // does not drift.
          v.position -= length << 16;
          index = v.position >> 16;
        }
        // Past the last sample a one-shot fades to silence and a loop goes on from its start.
        const int32_t a = data[index];
        const int32_t b = index + 1 < length ? data[index + 1] : (v.loop ? data[0] : 0);
        const auto frac = static_cast<int32_t>(v.position & 0xffff);
        // The product needs 64 bits: a difference of 65535 times a fraction of 65535 overflows 32.
        // Halfway from 100 to 200 (frac 32768) gives 150.
        const int32_t sample = a + static_cast<int32_t>((static_cast<int64_t>(b - a) * frac) >> 16);
        acc[i] += (sample * v.gain) >> 8;
        v.position += v.step;
      }
    }
    // The output was zeroed at the top, so a block without voices is already silent.
    if (!any) continue;
    for (int i = 0; i < n; ++i) out[base + i] = static_cast<int16_t>(std::clamp(acc[i], -32768, 32767));
  }
}
