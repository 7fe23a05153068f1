#include "platform/audio/ogg_vorbis.h"

// Debian's libstb holds the decoder's compiled code (the browser build compiles it in
// web/stb_impl.c): here only its declarations.
#define STB_VORBIS_HEADER_ONLY
#include <stb_vorbis.h>

#include <cstdint>
#include <cstdlib>

#include "platform/audio/sound.h"

bool DecodeOggVorbis(const std::string& bytes, Sound& out, float maxSeconds, std::string& found) {
  int vorbisError = 0;
  stb_vorbis* v = bytes.size() > static_cast<size_t>(INT32_MAX)
                      ? nullptr
                      : stb_vorbis_open_memory(reinterpret_cast<const unsigned char*>(bytes.data()),
                                               static_cast<int>(bytes.size()), &vorbisError, nullptr);
  if (!v) {
    found = "data that is not Ogg Vorbis";
    return false;
  }
  const stb_vorbis_info info = stb_vorbis_get_info(v);
  const unsigned frames = stb_vorbis_stream_length_in_samples(v);
  const int channels = info.channels;
  if (channels < 1 || info.sample_rate < 8000 || info.sample_rate > 96000) {
    stb_vorbis_close(v);
    found = "Vorbis at " + std::to_string(info.sample_rate) + " Hz";
    return false;
  }
  if (frames == 0 || static_cast<float>(frames) > maxSeconds * static_cast<float>(info.sample_rate)) {
    stb_vorbis_close(v);
    found = frames == 0 ? std::string("no samples")
                        : "a sound of " + std::to_string(frames / info.sample_rate) + " s";
    return false;
  }
  out.sampleRate = static_cast<int>(info.sample_rate);
  out.samples.assign(frames, 0);
  // stb mixes every channel down to the one asked for.
  const int got = stb_vorbis_get_samples_short_interleaved(v, 1, out.samples.data(), static_cast<int>(frames));
  stb_vorbis_close(v);
  if (got <= 0) {
    found = "a Vorbis stream that does not decode";
    out.samples.clear();
    return false;
  }
  out.samples.resize(static_cast<size_t>(got));
  return true;
}
