// Feeds arbitrary bytes to the font baking a level's font file goes through: the whole file is
// checked, then the rasteriser bakes the atlas from it; neither may read outside the bytes, and
// a rasteriser that fails an assertion refuses the font rather than ending the program.
#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/render/font_atlas.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string error;
  FontAtlas::Bake(std::string(reinterpret_cast<const char*>(data), size), error);
  return 0;
}
