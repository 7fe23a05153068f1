#pragma once
#include <cstddef>
#include <cstdint>
#include <string>

// Checks a TrueType font file completely before any rasteriser reads it: the table directory,
// every table inside the file, the tables a rasteriser needs (cmap, head, hhea, hmtx, loca,
// glyf, maxp) consistent with each other, the Unicode character map's subtable, and every
// glyph's outline (simple glyphs point by point, composite glyphs acyclic, at most
// kMaxCompositeDepth deep and kMaxGlyphPoints points). Fonts with other outlines (CFF) and collections are refused.
struct TrueTypeFont {
  static constexpr int kMaxCompositeDepth = 8;
  // Points of one glyph with its components expanded: a rasteriser holds them all at once.
  static constexpr size_t kMaxGlyphPoints = 65536;

  // False with what was found instead ("a file whose glyf table ends past the file").
  bool Check(const uint8_t* data, size_t size, std::string& found);
  // The glyph a code point maps to, read with every offset checked; 0 (the missing glyph)
  // when unmapped. Only after Check succeeded.
  int GlyphIndex(uint32_t codePoint) const;

  int numGlyphs = 0;

 private:
  const uint8_t* data_ = nullptr;
  size_t size_ = 0;
  size_t cmapStart_ = 0, cmapEnd_ = 0;  // the chosen subtable
  int cmapFormat_ = -1;
};
