#pragma once
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/math.h"
#include "platform/render/render_context.h"
#include "platform/render/texture.h"

// A TrueType font baked once into a texture (white, coverage in alpha) for the characters
// U+0020..U+00FF; others show as '?'. CPU-only: layout can measure text without a GPU.
class FontAtlas {
 public:
  struct Glyph {
    Vec2 min, max;      // quad relative to the pen on the baseline, y up, at the baked size
    Vec2 uvMin, uvMax;  // in the atlas texture
    float advance = 0;
  };
  static constexpr int kFirst = 32;
  static constexpr int kCount = 224;

  // Null, with the reason, when the file cannot be read or is no font.
  static std::unique_ptr<FontAtlas> Load(const std::string& file, std::string& error);
  // The memory the rasteriser may hold at once while baking a font: a glyph the atlas holds
  // takes well under a megabyte.
  static constexpr size_t kRasterBudget = 16u << 20;
  // Bakes a font file's bytes, checked completely first (truetype_check.h); null, with the
  // reason, for anything but a sound TrueType font whose glyphs fit the atlas. A rasteriser
  // that fails an assertion or needs more than rasterBudget bytes refuses the font too.
  static std::unique_ptr<FontAtlas> Bake(const std::string& bytes, std::string& error,
                                         size_t rasterBudget = kRasterBudget);
  // The font the engine ships with (DejaVu Sans), loaded once; null if it is missing.
  static FontAtlas* Default();

  const std::string& File() const { return file_; }
  const Texture& Atlas() const { return atlas_; }
  float BakedSize() const { return bakedSize_; }
  TextMetrics Metrics(float pixelSize) const;
  // The glyph for a code point (U+FFFD and the like give '?').
  const Glyph& Get(uint32_t codePoint) const;
  float Measure(std::string_view utf8, float pixelSize) const;

  // Decodes one UTF-8 code point at text[i] and moves i past it (bad bytes give '?').
  static uint32_t NextCodePoint(std::string_view text, size_t& i);

 private:
  std::string file_;
  Texture atlas_;
  float bakedSize_ = 64;
  float ascent_ = 0, descent_ = 0, lineGap_ = 0;  // at the baked size
  std::vector<Glyph> glyphs_;
};
