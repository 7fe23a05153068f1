/*
 * Holds what a sound does with its own data: it turns a deferred source, a score or an encoded
 * file, into 16-bit samples and measures length and loudness. Either source is given up as it is
 * used, so later calls only report whether samples exist.
 */
#include "platform/audio/sound.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>

#include "platform/audio/audio_device.h"
#include "platform/audio/music_score.h"
#include "platform/audio/music_synth.h"
#include "platform/audio/ogg_vorbis.h"

Sound::~Sound() {
  if (device) device->Release(*this);
}

float Sound::Seconds() const {
  return sampleRate > 0 ? static_cast<float>(Frames()) / static_cast<float>(sampleRate) : 0;
}

bool Sound::DecodeSamples() {
  if (score) {
    samples = MusicSynth::Render(*score);
    score.reset();
    encodedFrames = 0;
    return !samples.empty();
  }
  if (!samples.empty() || encoded.empty()) return !samples.empty();
  // Its length was held to the level's limit when it was loaded; a packet that does not
  // decode leaves the sound silent.
  std::string file, found;
  // Emptied before decoding, which writes into this same sound: a failed decode is then not tried
  // again.
  file.swap(encoded);
  encodedFrames = 0;
  return DecodeOggVorbis(file, *this, std::numeric_limits<float>::max(), found) && !samples.empty();
}

float Sound::Peak() const {
  int peak = 0;
  // Taken as int, so -32768 counts as 32768 and gives exactly 1.
  for (int16_t s : samples) peak = std::max(peak, std::abs(static_cast<int>(s)));
  return static_cast<float>(peak) / 32768.0f;
}

float Sound::Rms() const {
  if (samples.empty()) return 0;
  double sum = 0;
  for (int16_t s : samples) sum += static_cast<double>(s) * s;
  return static_cast<float>(std::sqrt(sum / static_cast<double>(samples.size())) / 32768.0);
}
