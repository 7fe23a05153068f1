#include "platform/audio/ogg_vorbis.h"

// Debian's libstb holds the decoder's compiled code (the browser build compiles it in
// web/stb_impl.c): here only its declarations.
#define STB_VORBIS_HEADER_ONLY
#include <stb_vorbis.h>

#include <cstdlib>

#include "platform/audio/sound.h"

bool DecodeOggVorbisFile(const std::string& file, Sound& out, float maxSeconds, std::string& error) {
  int vorbisError = 0;
  stb_vorbis* v = stb_vorbis_open_filename(file.c_str(), &vorbisError, nullptr);
  if (!v) {
    error = "an Ogg Vorbis file";
    return false;
  }
  const stb_vorbis_info info = stb_vorbis_get_info(v);
  const unsigned frames = stb_vorbis_stream_length_in_samples(v);
  const int channels = info.channels;
  if (channels < 1 || info.sample_rate < 8000 || info.sample_rate > 96000) {
    stb_vorbis_close(v);
    error = "mono or stereo Vorbis at 8000..96000 Hz";
    return false;
  }
  if (frames == 0 || static_cast<float>(frames) > maxSeconds * static_cast<float>(info.sample_rate)) {
    stb_vorbis_close(v);
    error = "a sound of at most " + std::to_string(static_cast<int>(maxSeconds)) + " s";
    return false;
  }
  out.sampleRate = static_cast<int>(info.sample_rate);
  out.samples.assign(frames, 0);
  // stb mixes every channel down to the one asked for.
  const int got = stb_vorbis_get_samples_short_interleaved(v, 1, out.samples.data(), static_cast<int>(frames));
  stb_vorbis_close(v);
  if (got <= 0) {
    error = "a Vorbis stream that decodes";
    out.samples.clear();
    return false;
  }
  out.samples.resize(static_cast<size_t>(got));
  return true;
}
