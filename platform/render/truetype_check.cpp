/*
 * Decides whether a font file can be used, before anything rasterises it, and looks up glyphs in
 * its character map. Check goes from the table directory through metrics and glyph locations to
 * each outline and then the character map, stopping at the first fault with a phrase in found. The
 * order matters, as later steps read at offsets that earlier ones have proved to lie in the file.
 * On success it stores where the character map lies and its format. GlyphIndex reads through the
 * stored data pointer, so the buffer must outlive the lookups.
 */
#include "platform/render/truetype_check.h"

#include <algorithm>
#include <vector>

namespace {

// Big-endian reads that fail instead of reading past the end.
struct Bytes {
  const uint8_t* d;
  size_t n;
  // Compares by subtraction, because off + len could wrap around. With n = 100 and off = 96, a len
  // of 8 fails against the 4 bytes left.
  bool Has(size_t off, size_t len) const { return off <= n && len <= n - off; }
  // The readers test no range themselves: callers first prove it with Has or a length check.
  uint8_t U8(size_t off) const { return d[off]; }
  uint16_t U16(size_t off) const { return static_cast<uint16_t>((d[off] << 8) | d[off + 1]); }
  int16_t S16(size_t off) const { return static_cast<int16_t>(U16(off)); }
  uint32_t U32(size_t off) const {
    return (static_cast<uint32_t>(d[off]) << 24) | (static_cast<uint32_t>(d[off + 1]) << 16) |
           (static_cast<uint32_t>(d[off + 2]) << 8) | d[off + 3];
  }
};

// A table's byte range in the file, its offset counted from the file's start.
struct Table {
  size_t offset = 0, length = 0;
  bool present = false;
};

// The glyph outlines: one entry per glyph, [start, end) inside the file.
struct Outlines {
  Bytes b;
  std::vector<size_t> start, end;
  std::vector<uint8_t> state;  // composites: 0 unvisited, 1 on the walk, 2 done
  std::vector<size_t> points;  // points of the outline with its components expanded
};

// Follows the outline in file order: contour ends, instructions, flags, coordinates. The caller
// guarantees at least one contour and the 10 header bytes, so end - g cannot wrap.
bool CheckSimple(const Bytes& b, size_t g, size_t end, int contours, size_t& pointCount, std::string& why) {
  const size_t endPts = g + 10;
  // Header, two bytes per contour end and two for the instruction length: two contours need 16
  // bytes.
  if (end - g < 10 + static_cast<size_t>(contours) * 2 + 2) return why = "a glyph cut short in its contours", false;
  // Starting at -1 lets the first contour end at point 0. As ends must rise, each contour has at
  // least one point.
  int last = -1;
  for (int c = 0; c < contours; ++c) {
    const int e = b.U16(endPts + static_cast<size_t>(c) * 2);
    if (e <= last) return why = "a glyph whose contours do not end in order", false;
    last = e;
  }
  const size_t insLen = b.U16(endPts + static_cast<size_t>(contours) * 2);
  size_t p = endPts + static_cast<size_t>(contours) * 2 + 2 + insLen;
  if (p > end) return why = "a glyph cut short in its instructions", false;
  const int points = last + 1;
  pointCount = static_cast<size_t>(points);
  std::vector<uint8_t> flags(static_cast<size_t>(points));
  // As a rasteriser reads them: a flag with bit 3 repeats for the next count points.
  for (int i = 0, repeat = 0; i < points; ++i) {
    if (repeat == 0) {
      if (p >= end) return why = "a glyph cut short in its flags", false;
      flags[static_cast<size_t>(i)] = b.U8(p++);
      if (flags[static_cast<size_t>(i)] & 8) {
        if (p >= end) return why = "a glyph cut short in its flags", false;
        // A count of 3 covers this point and the next three; what runs beyond the last point is
        // ignored.
        repeat = b.U8(p++);
      }
    } else {
      // A repeat is only pending after a flag was read, so there is always a previous entry.
      flags[static_cast<size_t>(i)] = flags[static_cast<size_t>(i) - 1];
      --repeat;
    }
  }
  // A contour of one point off the curve outlines nothing, and the rasteriser, looking for the
  // next point to start it from, reads past the outline when it is the last.
  for (int c = 0, first = 0; c < contours; ++c) {
    const int e = b.U16(endPts + static_cast<size_t>(c) * 2);
    if (e == first && !(flags[static_cast<size_t>(e)] & 1))
      return why = "a glyph with a contour of one point off the curve", false;
    first = e + 1;
  }
  size_t coords = 0;
  // Adds up the x bytes without decoding them: one for a short value, none for an unchanged one,
  // else two. The next loop does the same for y with its own bits. Flag 0x12 takes one byte for x
  // and two for y.
  for (uint8_t f : flags) coords += (f & 2) ? 1 : (f & 16) ? 0 : 2;
  for (uint8_t f : flags) coords += (f & 4) ? 1 : (f & 32) ? 0 : 2;
  if (coords > end - p) return why = "a glyph cut short in its points", false;
  return true;
}

// Walks a glyph and its components depth first. A finished glyph keeps its point count, so a part
// shared by many composites is examined once.
bool CheckGlyph(Outlines& o, int index, int depth, std::string& why) {
  const size_t i = static_cast<size_t>(index);
  if (o.state[i] == 2) return true;
  // If glyph 5 uses 7 and 7 uses 5, the walk returns to 5 while it is still marked 1.
  if (o.state[i] == 1) return why = "a composite glyph that contains itself", false;
  if (depth > TrueTypeFont::kMaxCompositeDepth) return why = "composite glyphs nested too deep", false;
  const size_t g = o.start[i], end = o.end[i];
  o.state[i] = 1;
  size_t points = 0;
  // An empty range is a glyph without an outline, such as a space, and passes with zero points.
  if (g < end) {
    if (end - g < 10) return why = "a glyph shorter than its header", false;
    // The box follows the contour count as xMin, yMin, xMax, yMax; each minimum is held against
    // its maximum.
    if (o.b.S16(g + 2) > o.b.S16(g + 6) || o.b.S16(g + 4) > o.b.S16(g + 8))
      return why = "a glyph whose box is inside out", false;
    const int contours = o.b.S16(g);
    if (contours > 0) {
      if (!CheckSimple(o.b, g, end, contours, points, why)) return false;
    } else if (contours < 0) {
      size_t p = g + 10;
      for (bool more = true; more;) {
        if (end - p < 4) return why = "a composite glyph cut short", false;
        const uint16_t flags = o.b.U16(p);
        const int component = o.b.U16(p + 2);
        // Placing a component by matching points is not something the rasteriser can do (it
        // stops the program), so such fonts are refused.
        if (!(flags & 2)) return why = "a composite glyph placing a part by matching points", false;
        // Flags and glyph index take 4 bytes, the offsets 2 or 4, and an optional scale 2, 4 or 8.
        // Flags 0x2B give 4 + 4 + 2 = 10 bytes, with another component after them.
        size_t len = 4 + ((flags & 1) ? 4 : 2);
        if (flags & 8) len += 2;
        else if (flags & 0x40) len += 4;
        else if (flags & 0x80) len += 8;
        if (end - p < len) return why = "a composite glyph cut short", false;
        if (component >= static_cast<int>(o.start.size()))
          return why = "a composite glyph naming a glyph the font lacks", false;
        // Must come before the sum below, as the component's point count is only filled in once
        // its walk is done.
        if (!CheckGlyph(o, component, depth + 1, why)) return false;
        points += o.points[static_cast<size_t>(component)];
        // Shared parts multiply: ten levels, each using the one below twice, turn 100 points into
        // 102400.
        if (points > TrueTypeFont::kMaxGlyphPoints) return why = "a composite glyph of too many points", false;
        p += len;
        more = (flags & 0x20) != 0;
      }
    }
  }
  o.points[i] = points;
  o.state[i] = 2;
  return true;
}

}  // namespace

bool TrueTypeFont::Check(const uint8_t* data, size_t size, std::string& found) {
  const Bytes b{data, size};
  data_ = data;
  size_ = size;
  // Stays -1 when a check fails, so that GlyphIndex matches neither format and returns 0.
  cmapFormat_ = -1;
  if (!b.Has(0, 12)) return found = "a file too short to be a font", false;
  const uint32_t version = b.U32(0);
  if (version == 0x74746366) return found = "a font collection (one font per file, please)", false;  // "ttcf"
  if (version == 0x4F54544F) return found = "a font with CFF outlines (TrueType outlines only)", false;  // "OTTO"
  if (version != 0x00010000 && version != 0x74727565) return found = "no TrueType font", false;  // 1.0, "true"
  const size_t numTables = b.U16(4);
  if (!b.Has(12, numTables * 16)) return found = "a font whose table directory ends past the file", false;
  Table cmap, head, hhea, hmtx, loca, glyf, maxp;
  const std::pair<const char*, Table*> wanted[] = {{"cmap", &cmap}, {"head", &head}, {"hhea", &hhea}, {"hmtx", &hmtx},
                                                   {"loca", &loca}, {"glyf", &glyf}, {"maxp", &maxp}};
  for (size_t t = 0; t < numTables; ++t) {
    const size_t e = 12 + t * 16;
    const size_t off = b.U32(e + 8), len = b.U32(e + 12);
    // Applies to each record in the directory, including tables that are not used here.
    if (!b.Has(off, len)) return found = "a font whose " + std::string(reinterpret_cast<const char*>(data + e), 4) + " table ends past the file", false;
    // The first record with a tag wins; later duplicates are ignored.
    for (const auto& [tag, table] : wanted)
      if (!table->present && std::equal(tag, tag + 4, data + e)) *table = {off, len, true};
  }
  for (const auto& [tag, table] : wanted)
    if (!table->present) return found = std::string("a font without a ") + tag + " table", false;
  // These lengths cover the fixed fields read below: head up to byte 52, hhea up to 36, maxp up to
  // 6.
  if (head.length < 54 || hhea.length < 36 || maxp.length < 6) return found = "a font with a short head, hhea or maxp table", false;
  numGlyphs = b.U16(maxp.offset + 4);
  if (numGlyphs < 1) return found = "a font without glyphs", false;
  const int unitsPerEm = b.U16(head.offset + 18);
  if (unitsPerEm < 16 || unitsPerEm > 16384) return found = "a font with units per em outside 16..16384", false;
  const int ascent = b.S16(hhea.offset + 4), descent = b.S16(hhea.offset + 6);
  if (ascent - descent <= 0) return found = "a font whose ascent is not above its descent", false;
  // Horizontal metrics: long entries, then advance-less ones up to the glyph count.
  const size_t longMetrics = b.U16(hhea.offset + 34);
  if (longMetrics < 1) return found = "a font without horizontal metrics", false;
  const size_t glyphs = static_cast<size_t>(numGlyphs);
  // With 100 glyphs and 60 long entries, 240 + 80 = 320 bytes are needed. The first case also
  // keeps glyphs - longMetrics from wrapping.
  const size_t needed = longMetrics >= glyphs ? 4 * glyphs : 4 * longMetrics + 2 * (glyphs - longMetrics);
  if (hmtx.length < needed) return found = "a font whose hmtx table is shorter than its glyph count", false;
  // Glyph locations, each outline inside the glyf table.
  const int locFormat = b.S16(head.offset + 50);
  if (locFormat != 0 && locFormat != 1) return found = "a font with an unknown glyph location format", false;
  const size_t entry = locFormat ? 4 : 2;
  // One entry more than there are glyphs, because a glyph ends where the next one starts.
  if (loca.length < (glyphs + 1) * entry) return found = "a font whose loca table is shorter than its glyph count", false;
  Outlines o{b, std::vector<size_t>(glyphs), std::vector<size_t>(glyphs), std::vector<uint8_t>(glyphs, 0),
            std::vector<size_t>(glyphs, 0)};
  for (size_t g = 0; g < glyphs; ++g) {
    const size_t at = loca.offset + g * entry;
    // The short format stores half the offset: 150 means byte 300.
    const size_t s = locFormat ? b.U32(at) : size_t{b.U16(at)} * 2;
    const size_t e = locFormat ? b.U32(at + entry) : size_t{b.U16(at + entry)} * 2;
    if (s > e || e > glyf.length) return found = "a font whose glyph " + std::to_string(g) + " lies outside its glyf table", false;
    o.start[g] = glyf.offset + s;
    o.end[g] = glyf.offset + e;
  }
  // Each glyph is a starting point, so those that no composite uses are checked too.
  for (int g = 0; g < numGlyphs; ++g) {
    std::string why;
    if (!CheckGlyph(o, g, 0, why)) return found = "a font with " + why + " (glyph " + std::to_string(g) + ")", false;
  }
  // The character map a rasteriser picks: the last Unicode record (Windows BMP or full
  // repertoire, or the Unicode platform).
  if (cmap.length < 4 || !b.Has(cmap.offset + 4, size_t{b.U16(cmap.offset + 2)} * 8))
    return found = "a font whose cmap records end past the table", false;
  size_t sub = 0;
  bool haveSub = false;
  for (size_t r = 0; r < b.U16(cmap.offset + 2); ++r) {
    const size_t rec = cmap.offset + 4 + r * 8;
    const int platform = b.U16(rec), encoding = b.U16(rec + 2);
    if (platform == 0 || (platform == 3 && (encoding == 1 || encoding == 10))) {
      sub = b.U32(rec + 4);
      haveSub = true;
    }
  }
  if (!haveSub) return found = "a font without a Unicode character map", false;
  // Eight bytes reach the format at 0 and the segment field at 6, both read before the format's
  // own size check.
  if (sub > cmap.length || cmap.length - sub < 8) return found = "a font whose character map lies outside its cmap table", false;
  const size_t s = cmap.offset + sub;
  const int format = b.U16(s);
  const size_t room = cmap.length - sub;
  if (format == 4) {
    // The field holds twice the segment count. Four arrays of two-byte values follow: end codes
    // from 14, then, after two spare bytes, start codes, deltas and range offsets, 16 + 8 * segs
    // bytes in all.
    const size_t segs = b.U16(s + 6) / 2;
    if (segs < 1 || room < 16 + segs * 8) return found = "a font whose character map ends past its cmap table", false;
    // Ranges that index the glyph array must stay inside the table.
    for (size_t i = 0; i < segs; ++i) {
      const uint16_t endCode = b.U16(s + 14 + i * 2), startCode = b.U16(s + 16 + segs * 2 + i * 2);
      const size_t rangeAt = s + 16 + segs * 6 + i * 2;
      const uint16_t rangeOffset = b.U16(rangeAt);
      if (startCode > endCode) return found = "a font whose character map has a range ending before it starts", false;
      // A range offset counts from its own position. At 100 with offset 20, codes 65 to 70 read
      // entries up to byte 132.
      if (rangeOffset && rangeAt + rangeOffset + static_cast<size_t>(endCode - startCode) * 2 + 2 > cmap.offset + cmap.length)
        return found = "a font whose character map points past its cmap table", false;
    }
  } else if (format == 12) {
    if (room < 16) return found = "a font whose character map ends past its cmap table", false;
    const size_t groups = b.U32(s + 12);
    // Dividing the room avoids a product that could overflow a 32-bit size_t. A room of 40 holds
    // two groups.
    if ((room - 16) / 12 < groups) return found = "a font whose character map ends past its cmap table", false;
  } else {
    return found = "a font whose character map has format " + std::to_string(format) + " (4 or 12 only)", false;
  }
  cmapStart_ = s;
  cmapEnd_ = cmap.offset + cmap.length;
  cmapFormat_ = format;
  return true;
}

// Scans the ranges in file order and takes the first that holds cp. Glyph 0, the font's missing
// glyph, is the answer when none does.
int TrueTypeFont::GlyphIndex(uint32_t cp) const {
  const Bytes b{data_, size_};
  const size_t s = cmapStart_;
  uint32_t glyph = 0;
  if (cmapFormat_ == 4 && cp <= 0xFFFF) {
    const size_t segs = b.U16(s + 6) / 2;
    for (size_t i = 0; i < segs; ++i) {
      const uint16_t endCode = b.U16(s + 14 + i * 2), startCode = b.U16(s + 16 + segs * 2 + i * 2);
      if (cp > endCode || cp < startCode) continue;
      const uint16_t delta = b.U16(s + 16 + segs * 4 + i * 2);
      const size_t rangeAt = s + 16 + segs * 6 + i * 2;
      const uint16_t rangeOffset = b.U16(rangeAt);
      if (rangeOffset == 0) {
        // The sum wraps at 65536, which lets a delta act as negative: 65 + 65500 gives glyph 29.
        glyph = static_cast<uint16_t>(cp + delta);
      } else {
        const size_t at = rangeAt + rangeOffset + (cp - startCode) * 2;
        if (at + 2 > cmapEnd_) return 0;
        glyph = b.U16(at);
        // A zero entry means no glyph; adding the delta would turn it into an unrelated one.
        if (glyph) glyph = static_cast<uint16_t>(glyph + delta);
      }
      break;
    }
  } else if (cmapFormat_ == 12) {
    const size_t groups = b.U32(s + 12);
    for (size_t i = 0; i < groups; ++i) {
      const size_t g = s + 16 + i * 12;
      const uint32_t first = b.U32(g), last = b.U32(g + 4);
      if (cp < first || cp > last) continue;
      // Glyphs run on with the codes: in a group from 0x1F600 at glyph 500, 0x1F602 is glyph 502.
      glyph = b.U32(g + 8) + (cp - first);
      break;
    }
  }
  // Check does not look at the glyph numbers a map yields, so one beyond the font's count becomes
  // 0 here.
  return glyph < static_cast<uint32_t>(numGlyphs) ? static_cast<int>(glyph) : 0;
}
