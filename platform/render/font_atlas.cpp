#include "platform/render/font_atlas.h"

#include <stb/stb_truetype.h>

#include <fstream>
#include <iterator>

#ifndef DEFAULT_FONT_FILE
#define DEFAULT_FONT_FILE ""
#endif

namespace {
constexpr int kAtlasSize = 1024;
}

std::unique_ptr<FontAtlas> FontAtlas::Load(const std::string& file, std::string& error) {
  std::ifstream in(file, std::ios::binary);
  if (!in) {
    error = "cannot read the font " + file;
    return nullptr;
  }
  const std::vector<unsigned char> ttf((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  stbtt_fontinfo info;
  if (ttf.size() < 12 || stbtt_GetFontOffsetForIndex(ttf.data(), 0) < 0 ||
      !stbtt_InitFont(&info, ttf.data(), stbtt_GetFontOffsetForIndex(ttf.data(), 0))) {
    error = "not a TrueType font: " + file;
    return nullptr;
  }
  auto atlas = std::make_unique<FontAtlas>();
  atlas->file_ = file;
  std::vector<unsigned char> bitmap(static_cast<size_t>(kAtlasSize) * kAtlasSize);
  std::vector<stbtt_bakedchar> baked(kCount);
  if (stbtt_BakeFontBitmap(ttf.data(), 0, atlas->bakedSize_, bitmap.data(), kAtlasSize, kAtlasSize, kFirst,
                           kCount, baked.data()) == 0) {
    error = "the font does not bake: " + file;
    return nullptr;
  }
  const float scale = stbtt_ScaleForPixelHeight(&info, atlas->bakedSize_);
  int ascent = 0, descent = 0, gap = 0;
  stbtt_GetFontVMetrics(&info, &ascent, &descent, &gap);
  atlas->ascent_ = ascent * scale;
  atlas->descent_ = -descent * scale;
  atlas->lineGap_ = gap * scale;
  // The bitmap's first row is its top; the texture's row 0 is its bottom.
  atlas->atlas_.Resize(kAtlasSize, kAtlasSize);
  auto& px = atlas->atlas_.Pixels();
  for (int y = 0; y < kAtlasSize; ++y)
    for (int x = 0; x < kAtlasSize; ++x) {
      uint8_t* p = &px[(static_cast<size_t>(kAtlasSize - 1 - y) * kAtlasSize + x) * 4];
      p[0] = p[1] = p[2] = 255;
      p[3] = bitmap[static_cast<size_t>(y) * kAtlasSize + x];
    }
  atlas->atlas_.wrap = WrapMode::Clamp;
  atlas->atlas_.Apply();
  atlas->glyphs_.resize(kCount);
  const float inv = 1.0f / kAtlasSize;
  for (int i = 0; i < kCount; ++i) {
    const stbtt_bakedchar& b = baked[i];
    Glyph& g = atlas->glyphs_[i];
    g.min = {b.xoff, -(b.yoff + (b.y1 - b.y0))};
    g.max = {b.xoff + (b.x1 - b.x0), -b.yoff};
    g.uvMin = {b.x0 * inv, 1.0f - b.y1 * inv};
    g.uvMax = {b.x1 * inv, 1.0f - b.y0 * inv};
    g.advance = b.xadvance;
  }
  return atlas;
}

FontAtlas* FontAtlas::Default() {
  static std::unique_ptr<FontAtlas> font = [] {
    std::string error;
    return Load(DEFAULT_FONT_FILE, error);
  }();
  return font.get();
}

TextMetrics FontAtlas::Metrics(float pixelSize) const {
  const float k = pixelSize / bakedSize_;
  return {ascent_ * k, descent_ * k, lineGap_ * k};
}

const FontAtlas::Glyph& FontAtlas::Get(uint32_t codePoint) const {
  if (codePoint < kFirst || codePoint >= kFirst + kCount) codePoint = '?';
  return glyphs_[codePoint - kFirst];
}

float FontAtlas::Measure(std::string_view utf8, float pixelSize) const {
  float width = 0;
  for (size_t i = 0; i < utf8.size();) width += Get(NextCodePoint(utf8, i)).advance;
  return width * pixelSize / bakedSize_;
}

uint32_t FontAtlas::NextCodePoint(std::string_view s, size_t& i) {
  const auto byte = [&](size_t k) { return static_cast<uint8_t>(s[k]); };
  const uint8_t c = byte(i);
  int extra = 0;
  uint32_t cp = 0;
  if (c < 0x80) {
    ++i;
    return c;
  } else if ((c & 0xE0) == 0xC0) {
    extra = 1, cp = c & 0x1F;
  } else if ((c & 0xF0) == 0xE0) {
    extra = 2, cp = c & 0x0F;
  } else if ((c & 0xF8) == 0xF0) {
    extra = 3, cp = c & 0x07;
  } else {
    ++i;
    return '?';
  }
  if (i + extra >= s.size()) {  // cut off at the end
    i = s.size();
    return '?';
  }
  for (int k = 1; k <= extra; ++k) {
    if ((byte(i + k) & 0xC0) != 0x80) {
      i += k;
      return '?';
    }
    cp = (cp << 6) | (byte(i + k) & 0x3F);
  }
  i += extra + 1;
  return cp;
}
