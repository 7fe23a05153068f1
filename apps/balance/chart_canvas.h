#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/math.h"

// A small picture drawn on the CPU for the balance report: filled boxes and text in the
// engine's default font, written as PNG. Coordinates are pixels from the top left.
class ChartCanvas {
 public:
  enum class Align { Left, Centre, Right };
  ChartCanvas(int width, int height, Rgba background);
  int Width() const { return width_; }
  int Height() const { return height_; }
  void Fill(float x0, float y0, float x1, float y1, Rgba colour);
  // Text with its baseline at y.
  void Text(float x, float y, std::string_view text, float pixelSize, Rgba colour, Align align = Align::Left);
  // False with the reason when the file cannot be written.
  bool WritePng(const std::string& path, std::string& error) const;

 private:
  void Blend(int x, int y, Rgba colour, float coverage);
  int width_, height_;
  std::vector<uint8_t> pixels_;  // RGBA, top row first
};
