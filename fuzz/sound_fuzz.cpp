// Feeds arbitrary bytes to the decoding a level's sound file goes through: the Ogg Vorbis
// stream is opened in a fixed arena, its channels, rate and length checked against a level's
// limits, then decoded whole. The decoder must stay inside the bytes and its arena, and end.
#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/audio/ogg_vorbis.h"
#include "platform/audio/sound.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  Sound sound;
  std::string found;
  DecodeOggVorbis(std::string(reinterpret_cast<const char*>(data), size), sound, 60, found);
  return 0;
}
