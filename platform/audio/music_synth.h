#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

struct MusicScore;

// Renders a score into mono 16-bit samples, once. Each distinct note is made once (waveform,
// filter, tremolo) and placed with its envelope. The piece is a seamless loop: what rings
// past the end is added onto the start, as the previous time round would have left it, so the
// last sample leads into the first as any two neighbours do. The mix is scaled to the score's
// peak.
class MusicSynth {
 public:
  // The loop's length in samples.
  static size_t Frames(const MusicScore& score);
  // Samples a render computes before mixing (every note's length): the cost the loader bounds.
  static size_t Work(const MusicScore& score);
  static std::vector<int16_t> Render(const MusicScore& score);
};
