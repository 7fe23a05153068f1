#include "platform/level/image_file.h"

#include <stb_image.h>

#include <algorithm>
#include <climits>
#include <cstdint>
#include <vector>

#include "platform/render/texture.h"

namespace {

uint32_t BigEndian(const unsigned char* p) {
  return (uint32_t{p[0]} << 24) | (uint32_t{p[1]} << 16) | (uint32_t{p[2]} << 8) | p[3];
}

// Whether a PNG's compressed pixel data inflates to no more than its header's size allows.
// The decoder grows its output buffer for as long as the stream goes on, and a stream can go
// on without end (a Huffman table whose codes take no bits): inflating it once into a buffer
// of the largest size its header allows finds that before the decoder meets it.
bool PngDataFits(const std::string& bytes, uint32_t w, uint32_t h) {
  const auto* d = reinterpret_cast<const unsigned char*>(bytes.data());
  std::string idat;
  // Every chunk up to the end chunk lies inside the file: the decoder sizes its buffer for
  // the compressed data by what a chunk claims before it reads the chunk.
  for (size_t at = 8;;) {
    if (bytes.size() - at < 12) return false;
    const size_t len = BigEndian(d + at);
    if (len > bytes.size() - at - 12) return false;
    if (std::equal(d + at + 4, d + at + 8, "IDAT")) idat.append(bytes, at + 8, len);
    if (std::equal(d + at + 4, d + at + 8, "IEND")) break;
    at += 12 + len;
  }
  // Eight bytes a pixel (16-bit RGBA) and a filter byte a row, for each of the seven passes an
  // interlaced image may have.
  const size_t most = static_cast<size_t>(h) * (static_cast<size_t>(w) * 8 + 1) + 7 * (static_cast<size_t>(h) + 8);
  if (idat.empty() || most > static_cast<size_t>(INT_MAX) || idat.size() > static_cast<size_t>(INT_MAX)) return false;
  std::vector<char> out(most);
  return stbi_zlib_decode_buffer(out.data(), static_cast<int>(out.size()), idat.data(), static_cast<int>(idat.size())) >= 0;
}

// Whether every Huffman table a JPEG's decoder could build holds at most the 256 codes its
// arrays have room for: the decoder sums a table's sixteen counts without a bound and writes
// that many entries. It builds tables wherever a define-table marker (FF C4) starts, so every
// such pair is checked, read as the decoder reads it (bytes past the end are zeros).
bool JpegTablesFit(const std::string& bytes) {
  const auto* d = reinterpret_cast<const unsigned char*>(bytes.data());
  const size_t n = bytes.size();
  const auto at = [&](size_t i) -> unsigned { return i < n ? d[i] : 0u; };
  for (size_t m = 0; m + 1 < n; ++m) {
    if (d[m] != 0xFF || d[m + 1] != 0xC4) continue;
    long left = static_cast<long>((at(m + 2) << 8) | at(m + 3)) - 2;
    for (size_t i = m + 4; left > 0 && i < n;) {
      size_t codes = 0;
      for (size_t k = 1; k <= 16; ++k) codes += at(i + k);
      if (codes > 256) return false;
      i += 17 + codes;
      left -= static_cast<long>(17 + codes);
    }
  }
  return true;
}

// The frame marker of a JPEG (FF C0..CF, except the table markers C4, C8 and CC), found by
// walking its segments from the start; 0 when there is none before the scan.
unsigned JpegFrameMarker(const std::string& bytes) {
  const auto* d = reinterpret_cast<const unsigned char*>(bytes.data());
  const size_t n = bytes.size();
  for (size_t m = 2; m + 3 < n;) {
    if (d[m] != 0xFF) return 0;
    const unsigned marker = d[m + 1];
    if (marker == 0xFF) {
      ++m;  // fill byte
      continue;
    }
    if (marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC) return marker;
    if (marker == 0xDA) return 0;  // the scan starts: no frame before it
    m += 2 + ((size_t{d[m + 2]} << 8) | d[m + 3]);
  }
  return 0;
}

}  // namespace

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
  // refuses large images without saying how large. The header chunk comes first in every PNG;
  // the decoder also reads variants that put other chunks before it, past these checks.
  if (png && !(bytes.size() >= 24 && std::equal(data + 12, data + 16, "IHDR"))) {
    found = "a PNG that does not begin with its header chunk";
    return false;
  }
  if (!png) {
    // The decoder reads Huffman-coded JPEGs (baseline, extended, progressive) only.
    const unsigned frame = JpegFrameMarker(bytes);
    if (frame >= 0xC9 && frame <= 0xCB) {
      found = "an arithmetic-coded JPEG (only Huffman-coded JPEGs are read: save it with Huffman coding)";
      return false;
    }
    if (frame == 0xC3 || (frame >= 0xC5 && frame <= 0xC7) || frame >= 0xCD) {
      found = "a lossless or hierarchical JPEG (only baseline and progressive JPEGs are read)";
      return false;
    }
  }
  if (!png && !JpegTablesFit(bytes)) {
    found = "a JPEG with a Huffman table of more than 256 codes";
    return false;
  }
  if (png) {
    const auto be = [&](size_t at) {
      return (uint32_t{data[at]} << 24) | (uint32_t{data[at + 1]} << 16) | (uint32_t{data[at + 2]} << 8) | data[at + 3];
    };
    if (be(16) > static_cast<uint32_t>(maxSide) || be(20) > static_cast<uint32_t>(maxSide)) {
      found = "an image of " + std::to_string(be(16)) + "x" + std::to_string(be(20)) + " pixels";
      return false;
    }
    if (!PngDataFits(bytes, be(16), be(20))) {
      found = "a PNG whose pixel data does not inflate to its size";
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
