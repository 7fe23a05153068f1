#include "platform/level/image_file.h"

#include <stb_image.h>

#include <algorithm>
#include <climits>
#include <cstdint>

#include "platform/render/texture.h"

bool DecodeImageFile(const std::string& bytes, int maxSide, Texture& tex, std::string& found) {
  if (bytes.empty() || bytes.size() > static_cast<size_t>(INT_MAX)) {
    found = "no image";
    return false;
  }
  const auto* data = reinterpret_cast<const stbi_uc*>(bytes.data());
  const int len = static_cast<int>(bytes.size());
  // Only the two formats a level may use reach the decoder: its other formats' readers are
  // not all safe on hostile input (a PGM header claiming more pixels than follow reads past
  // the buffer).
  static const unsigned char kJpeg[] = {0xFF, 0xD8, 0xFF};
  static const unsigned char kPng[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
  const bool png = bytes.size() >= 8 && std::equal(kPng, kPng + 8, data);
  if (!png && !(bytes.size() >= 3 && std::equal(kJpeg, kJpeg + 3, data))) {
    found = "no PNG or JPEG image";
    return false;
  }
  int w = 0, h = 0, n = 0;
  // A PNG's size is the first thing in its header chunk; the decoder's own header reading
  // refuses large images without saying how large.
  if (png && bytes.size() >= 24 && std::equal(data + 12, data + 16, "IHDR")) {
    const auto be = [&](size_t at) {
      return (uint32_t{data[at]} << 24) | (uint32_t{data[at + 1]} << 16) | (uint32_t{data[at + 2]} << 8) | data[at + 3];
    };
    if (be(16) > static_cast<uint32_t>(maxSide) || be(20) > static_cast<uint32_t>(maxSide)) {
      found = "an image of " + std::to_string(be(16)) + "x" + std::to_string(be(20)) + " pixels";
      return false;
    }
  }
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
