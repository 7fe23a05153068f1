#include "platform/level/image_file.h"

#include <stb_image.h>

#include <algorithm>
#include <climits>

#include "platform/render/texture.h"

bool DecodeImageFile(const std::string& bytes, int maxSide, Texture& tex, std::string& found) {
  if (bytes.empty() || bytes.size() > static_cast<size_t>(INT_MAX)) {
    found = "no image";
    return false;
  }
  const auto* data = reinterpret_cast<const stbi_uc*>(bytes.data());
  const int len = static_cast<int>(bytes.size());
  int w = 0, h = 0, n = 0;
  if (!stbi_info_from_memory(data, len, &w, &h, &n)) {
    found = "no PNG or JPEG image";
    return false;
  }
  if (w < 1 || h < 1 || w > maxSide || h > maxSide) {
    found = "an image of " + std::to_string(w) + "x" + std::to_string(h) + " pixels";
    return false;
  }
  stbi_set_flip_vertically_on_load(1);  // row 0 is the bottom row
  int dw = 0, dh = 0;
  stbi_uc* pixels = stbi_load_from_memory(data, len, &dw, &dh, &n, 4);
  if (!pixels || dw != w || dh != h) {
    if (pixels) stbi_image_free(pixels);
    found = std::string("an image that does not decode (") + (stbi_failure_reason() ? stbi_failure_reason() : "?") + ")";
    return false;
  }
  tex.Resize(w, h);
  std::copy(pixels, pixels + static_cast<size_t>(w) * static_cast<size_t>(h) * 4, tex.Pixels().begin());
  stbi_image_free(pixels);
  tex.Apply();
  return true;
}
