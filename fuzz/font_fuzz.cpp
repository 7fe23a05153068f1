// Feeds arbitrary bytes to the font baking a level's font file goes through: the whole file is
// checked, then the rasteriser bakes the atlas from it; neither may read outside the bytes.
// A font the check passes but the rasteriser then trips on is refused all the same, yet it is
// a hole in the check: the target stops on it so that it can be kept and the check mended.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "platform/render/font_atlas.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string error;
  FontAtlas::Bake(std::string(reinterpret_cast<const char*>(data), size), error);
  if (error.find("the rasteriser cannot draw") != std::string::npos) std::abort();
  return 0;
}
