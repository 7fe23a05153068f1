/*
 * Draws boxes and text into an RGBA byte buffer in memory and saves it as a PNG. Fill and Text
 * both end in Blend, which clips to the canvas and mixes the colour into the pixel, so later
 * drawing goes over earlier drawing. Text takes its glyph shapes from the default font's atlas,
 * with the atlas alpha as coverage.
 */
#include "chart_canvas.h"

#include <stb/stb_image_write.h>

#include <algorithm>
#include <cmath>
#include <cstring>

#include "platform/render/font_atlas.h"

ChartCanvas::ChartCanvas(int width, int height, Rgba background)
    : width_(width), height_(height), pixels_(static_cast<size_t>(width) * height * 4) {
  Fill(0, 0, static_cast<float>(width), static_cast<float>(height), background);
}

void ChartCanvas::Blend(int x, int y, Rgba c, float coverage) {
  if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
  const float a = std::clamp(coverage * c.a, 0.0f, 1.0f);
  uint8_t* p = &pixels_[(static_cast<size_t>(y) * width_ + x) * 4];
  const float rgb[3] = {c.r, c.g, c.b};
  // Half coverage of 0.12 ink on white gives 255 * 0.5 + 255 * 0.12 * 0.5 = 142.8, stored as 143.
  for (int i = 0; i < 3; ++i) p[i] = static_cast<uint8_t>(std::lround(p[i] * (1 - a) + 255 * std::clamp(rgb[i], 0.0f, 1.0f) * a));
  p[3] = 255;
}

void ChartCanvas::Fill(float x0, float y0, float x1, float y1, Rgba colour) {
  // Edges are rounded and the right and bottom ones are left out, so boxes that share an edge do
  // not overlap: 10.4 to 12.6 fills columns 10 to 12.
  const int xa = std::max(0, static_cast<int>(std::lround(x0))), xb = std::min(width_, static_cast<int>(std::lround(x1)));
  const int ya = std::max(0, static_cast<int>(std::lround(y0))), yb = std::min(height_, static_cast<int>(std::lround(y1)));
  for (int y = ya; y < yb; ++y)
    for (int x = xa; x < xb; ++x) Blend(x, y, colour, 1);
}

void ChartCanvas::Text(float x, float y, std::string_view text, float pixelSize, Rgba colour, Align align) {
  const FontAtlas* font = FontAtlas::Default();
  // Without a font the charts still come out, just without text.
  if (!font) return;
  const float s = pixelSize / font->BakedSize();
  const float w = font->Measure(text, pixelSize);
  float pen = align == Align::Left ? x : align == Align::Centre ? x - w / 2 : x - w;
  for (size_t i = 0; i < text.size();) {
    const FontAtlas::Glyph& g = font->Get(FontAtlas::NextCodePoint(text, i));
    const float gx0 = pen + g.min.x * s, gx1 = pen + g.max.x * s;
    const float gy0 = y - g.max.y * s, gy1 = y - g.min.y * s;  // top, bottom on the canvas
    for (int py = static_cast<int>(std::floor(gy0)); py < static_cast<int>(std::ceil(gy1)); ++py)
      for (int px = static_cast<int>(std::floor(gx0)); px < static_cast<int>(std::ceil(gx1)); ++px) {
        // Samples at the pixel's centre; the lower bound avoids dividing by zero for a glyph
        // without width.
        const float fu = (px + 0.5f - gx0) / std::max(gx1 - gx0, 1e-3f);
        const float fv = (py + 0.5f - gy0) / std::max(gy1 - gy0, 1e-3f);
        if (fu < 0 || fu > 1 || fv < 0 || fv > 1) continue;
        const float u = g.uvMin.x + fu * (g.uvMax.x - g.uvMin.x);
        // v runs against the canvas: the top of the glyph takes uvMax.y.
        const float v = g.uvMax.y - fv * (g.uvMax.y - g.uvMin.y);
        Blend(px, py, colour, font->Atlas().GetPixelBilinear(u, v).a);
      }
    pen += g.advance * s;
  }
}

bool ChartCanvas::WritePng(const std::string& path, std::string& error) const {
  if (stbi_write_png(path.c_str(), width_, height_, 4, pixels_.data(), width_ * 4)) return true;
  error = std::string("cannot write ") + path + ": " + std::strerror(errno);
  return false;
}
