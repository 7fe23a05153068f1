#pragma once
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/asset.h"

class AudioDevice;
struct MusicScore;

// A sound: mono 16-bit samples at their own rate, decoded (or rendered from a score) once at
// load, or kept encoded when nothing will play them (then decoded by the first device that
// does). The device that played it is told when it goes, so that no voice outlives its samples.
class Sound : public Asset {
 public:
  static constexpr const char* kTypeName = "Sound";
  ~Sound() override;

  int sampleRate = 22050;
  std::vector<int16_t> samples;

  // Its length in samples, decoded or not.
  size_t Frames() const { return samples.empty() ? encodedFrames : samples.size(); }
  float Seconds() const;
  // Largest absolute sample over full scale (0..1), and the root mean square.
  float Peak() const;
  float Rms() const;

  // The Ogg Vorbis file a sound left encoded came from, or the score it is rendered from, and
  // its length; empty once decoded.
  std::string encoded;
  std::shared_ptr<const MusicScore> score;
  size_t encodedFrames = 0;
  // Decodes what was left encoded; true when there are samples.
  bool DecodeSamples();

  // Set by the device on first play; the device keeps its own data for the sound under handle.
  AudioDevice* device = nullptr;
  int handle = -1;
};
