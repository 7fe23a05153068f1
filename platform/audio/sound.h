#pragma once
#include <cstdint>
#include <vector>

#include "platform/scene/asset.h"

class AudioDevice;

// A decoded sound: mono 16-bit samples at their own rate, decoded once at load. The device
// that played it is told when it goes, so that no voice outlives its samples.
class Sound : public Asset {
 public:
  static constexpr const char* kTypeName = "Sound";
  ~Sound() override;

  int sampleRate = 22050;
  std::vector<int16_t> samples;

  float Seconds() const;
  // Largest absolute sample over full scale (0..1), and the root mean square.
  float Peak() const;
  float Rms() const;

  // Set by the device on first play; the device keeps its own data for the sound under handle.
  AudioDevice* device = nullptr;
  int handle = -1;
};
