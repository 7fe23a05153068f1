#include "platform/render/font_atlas.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdlib>

// The rasteriser is compiled here, file-local, rather than taken from Debian's libstb: there a
// failed assertion ends the program and an allocation is unbounded. Here both unwind to the
// bake (RasterGuard below), which refuses the font.
namespace font_raster {
[[noreturn]] void Fail(const char* why);
void* Alloc(size_t bytes);
void Free(void* p);
// The rasteriser's vertex coordinate, a short; one made from a float outside a short's range
// (a hostile composite glyph's transform) is clamped rather than converted out of range.
struct Coord {
  short v = 0;
  Coord() = default;
  Coord(int i) : v(static_cast<short>(i)) {}
  Coord(float f) : v(Clamp(f)) {}
  Coord(double d) : v(Clamp(d)) {}
  operator int() const { return v; }
  static short Clamp(double d) {
    return !(d == d) ? 0 : d < -32768 ? -32768 : d > 32767 ? 32767 : static_cast<short>(d);
  }
};
// The rasteriser's vertex with those coordinates (its own layout, which it lets a user give).
struct Vertex {
  Coord x, y, cx, cy, cx1, cy1;
  unsigned char type, padding;
};
}  // namespace font_raster
#define stbtt_vertex font_raster::Vertex
#define stbtt_vertex_type font_raster::Coord
#define STBTT_STATIC
#define STB_TRUETYPE_IMPLEMENTATION
#define STBTT_assert(x) ((x) ? (void)0 : font_raster::Fail("an outline the rasteriser cannot draw"))
#define STBTT_malloc(x, u) ((void)(u), font_raster::Alloc(x))
#define STBTT_free(x, u) ((void)(u), font_raster::Free(x))
#include <stb/stb_truetype.h>

#include "platform/core/file_read.h"
#include "platform/render/truetype_check.h"

#ifndef DEFAULT_FONT_FILE
#define DEFAULT_FONT_FILE ""
#endif

namespace font_raster {
namespace {
// One bake's rasteriser state: its budget, and every block it holds, so that a
// failure in the middle of a glyph leaks nothing.
struct alignas(std::max_align_t) Block {
  Block* prev;
  Block* next;
  size_t bytes;
};
// Thrown by a failure inside the rasteriser, caught by RasteriseFont. An exception rather than
// a long jump: the browser build has no long jumps, and unwinding is defined for C++ frames.
struct RasterFailure {};
struct RasterGuard {
  size_t budget = 0, used = 0;
  Block* blocks = nullptr;
  const char* failure = nullptr;

  void Release(Block* b) {
    (b->prev ? b->prev->next : blocks) = b->next;
    if (b->next) b->next->prev = b->prev;
    used -= b->bytes;
    std::free(b);
  }
  ~RasterGuard() {
    while (blocks) Release(blocks);
  }
};
thread_local RasterGuard* current = nullptr;
}  // namespace

void Fail(const char* why) {
  // Every rasteriser call runs under a guard (RasteriseFont); without one there is nowhere safe
  // to go on.
  if (!current) std::abort();
  current->failure = why;
  throw RasterFailure{};
}

void* Alloc(size_t bytes) {
  if (!current || bytes > current->budget - current->used) Fail("a font that needs more memory to draw than a font may take");
  auto* b = static_cast<Block*>(std::malloc(sizeof(Block) + bytes));
  if (!b) Fail("a font that needs more memory to draw than there is");
  *b = {nullptr, current->blocks, bytes};
  if (b->next) b->next->prev = b;
  current->blocks = b;
  current->used += bytes;
  return b + 1;
}

void Free(void* p) {
  if (p) current->Release(static_cast<Block*>(p) - 1);
}
}  // namespace font_raster

namespace {
constexpr int kAtlasSize = 1024;
constexpr size_t kMaxFileBytes = 16u << 20;

// Whether a glyph's outline, control points included, stays within a few atlas sizes at the
// baking scale: the rasteriser flattens curves in proportion to their size, so an outline far
// larger than its box would cost time and memory out of all proportion to the pixels drawn.
bool OutlineFits(const stbtt_fontinfo& info, int glyph, float scale) {
  stbtt_vertex* v = nullptr;
  const int n = stbtt_GetGlyphShape(&info, glyph, &v);
  const float limit = 4.0f * static_cast<float>(kAtlasSize);
  bool fits = true;
  for (int i = 0; i < n && fits; ++i) {
    const float xs[] = {float(v[i].x), float(v[i].cx)}, ys[] = {float(v[i].y), float(v[i].cy)};
    for (int k = 0; k < 2; ++k) fits = fits && std::abs(xs[k] * scale) <= limit && std::abs(ys[k] * scale) <= limit;
  }
  stbtt_FreeShape(&info, v);
  return fits;
}
}  // namespace

std::unique_ptr<FontAtlas> FontAtlas::Load(const std::string& file, std::string& error) {
  std::string bytes, found;
  if (!ReadRegularFile(file, kMaxFileBytes, bytes, found)) {
    error = "cannot read the font " + file + ": " + found;
    return nullptr;
  }
  auto atlas = Bake(bytes, error);
  if (!atlas) {
    error += ": " + file;
    return nullptr;
  }
  atlas->file_ = file;
  return atlas;
}

namespace {
// The rasteriser's work on one font; a failure unwinds out of the middle of it, and the guard
// frees what the rasteriser held.
struct RasterJob {
  const unsigned char* ttf = nullptr;
  const TrueTypeFont* font = nullptr;
  float bakedSize = 0;
  unsigned char* bitmap = nullptr;    // kAtlasSize squared
  stbtt_bakedchar* baked = nullptr;  // FontAtlas::kCount
  float scale = 0;
  int ascent = 0, descent = 0, gap = 0;
  enum Result { kOk, kNoFont, kGlyphTooLarge, kAtlasFull } result = kOk;
  int character = 0;  // the one a glyph result names
};

void RasteriseGlyphs(RasterJob& job) {
  stbtt_fontinfo info;
  if (!stbtt_InitFont(&info, job.ttf, 0)) {
    job.result = RasterJob::kNoFont;
    return;
  }
  const float scale = stbtt_ScaleForPixelHeight(&info, job.bakedSize);
  job.scale = scale;
  // Rows of glyphs, a pixel apart; the glyph index comes from the checked character map, so
  // the rasteriser only ever sees glyphs the check walked.
  int x = 1, y = 1, bottom = 1;
  for (int i = 0; i < FontAtlas::kCount; ++i) {
    const int g = job.font->GlyphIndex(static_cast<uint32_t>(FontAtlas::kFirst + i));
    int advance = 0, lsb = 0, x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    stbtt_GetGlyphHMetrics(&info, g, &advance, &lsb);
    stbtt_GetGlyphBitmapBox(&info, g, scale, scale, &x0, &y0, &x1, &y1);
    const int gw = x1 - x0, gh = y1 - y0;
    job.character = FontAtlas::kFirst + i;
    if (gw < 0 || gh < 0 || gw + 2 >= kAtlasSize || gh + 2 >= kAtlasSize || !OutlineFits(info, g, scale)) {
      job.result = RasterJob::kGlyphTooLarge;
      return;
    }
    if (x + gw + 1 >= kAtlasSize) y = bottom, x = 1;
    if (y + gh + 1 >= kAtlasSize) {
      job.result = RasterJob::kAtlasFull;
      return;
    }
    stbtt_MakeGlyphBitmap(&info, job.bitmap + x + static_cast<size_t>(y) * kAtlasSize, gw, gh, kAtlasSize, scale,
                          scale, g);
    job.baked[i] = {static_cast<unsigned short>(x), static_cast<unsigned short>(y),
                    static_cast<unsigned short>(x + gw), static_cast<unsigned short>(y + gh), static_cast<float>(x0),
                    static_cast<float>(y0), scale * static_cast<float>(advance)};
    x += gw + 1;
    bottom = std::max(bottom, y + gh + 1);
  }
  stbtt_GetFontVMetrics(&info, &job.ascent, &job.descent, &job.gap);
}

// The whole rasterisation of one font under a guard: false, with guard.failure, when the
// rasteriser failed an assertion or ran out of the memory a font may take.
bool RasteriseFont(font_raster::RasterGuard& guard, RasterJob& job) {
  font_raster::current = &guard;
  try {
    RasteriseGlyphs(job);
  } catch (const font_raster::RasterFailure&) {
    font_raster::current = nullptr;
    return false;
  }
  font_raster::current = nullptr;
  return true;
}
}  // namespace

std::unique_ptr<FontAtlas> FontAtlas::Bake(const std::string& bytes, std::string& error, size_t rasterBudget) {
  const auto* ttf = reinterpret_cast<const unsigned char*>(bytes.data());
  // The whole file is checked before the rasteriser reads a byte of it: it trusts every
  // offset it finds.
  TrueTypeFont font;
  std::string found;
  if (!font.Check(ttf, bytes.size(), found)) {
    error = "not a usable TrueType font (" + found + ")";
    return nullptr;
  }
  auto atlas = std::make_unique<FontAtlas>();
  std::vector<unsigned char> bitmap(static_cast<size_t>(kAtlasSize) * kAtlasSize);
  std::vector<stbtt_bakedchar> baked(kCount);
  RasterJob job;
  job.ttf = ttf;
  job.font = &font;
  job.bakedSize = atlas->bakedSize_;
  job.bitmap = bitmap.data();
  job.baked = baked.data();
  font_raster::RasterGuard guard;
  guard.budget = rasterBudget;
  if (!RasteriseFont(guard, job)) {
    error = std::string("not a usable TrueType font (") + guard.failure + ")";
    return nullptr;
  }
  switch (job.result) {
    case RasterJob::kOk:
      break;
    case RasterJob::kNoFont:
      error = "not a usable TrueType font";
      return nullptr;
    case RasterJob::kGlyphTooLarge:
      error = "a font whose glyph for U+" + std::to_string(job.character) + " is larger than its atlas";
      return nullptr;
    case RasterJob::kAtlasFull:
      error = "a font whose glyphs do not fit its atlas";
      return nullptr;
  }
  const float scale = job.scale;
  atlas->ascent_ = job.ascent * scale;
  atlas->descent_ = -job.descent * scale;
  atlas->lineGap_ = job.gap * scale;
  // The bitmap's first row is its top; the texture's row 0 is its bottom.
  atlas->atlas_.Resize(kAtlasSize, kAtlasSize);
  auto& px = atlas->atlas_.Pixels();
  for (int row = 0; row < kAtlasSize; ++row)
    for (int col = 0; col < kAtlasSize; ++col) {
      uint8_t* p = &px[(static_cast<size_t>(kAtlasSize - 1 - row) * kAtlasSize + col) * 4];
      p[0] = p[1] = p[2] = 255;
      p[3] = bitmap[static_cast<size_t>(row) * kAtlasSize + col];
    }
  atlas->atlas_.wrap = WrapMode::Clamp;
  atlas->atlas_.Apply();
  atlas->glyphs_.resize(kCount);
  const float inv = 1.0f / kAtlasSize;
  for (int i = 0; i < kCount; ++i) {
    const stbtt_bakedchar& b = baked[static_cast<size_t>(i)];
    Glyph& g = atlas->glyphs_[static_cast<size_t>(i)];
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
