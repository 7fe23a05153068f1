// Feeds arbitrary bytes to the image decoding a level's texture file goes through: the header
// is read first, oversized images are refused, and the decoder must stay inside the bytes.
#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/level/image_file.h"
#include "platform/render/texture.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  Texture tex;
  std::string found;
  // A smaller side than the loader's keeps each input fast; the checks are the same.
  DecodeImageFile(std::string(reinterpret_cast<const char*>(data), size), 1024, tex, found);
  return 0;
}
