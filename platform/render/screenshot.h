#pragma once
#include <string>
#include <string_view>

class Texture;
struct Engine;

// Screen capture to PNG files.
class Screenshot {
 public:
  // Saves the screen as engine.screenshotDir/fileName once the current frame is drawn. The
  // name must be a plain file name ending in ".png" (letters, digits, '_', '-', '.', no
  // folder part), so a caller can never write outside the screenshot folder. False, with the
  // reason in error, for a bad name or without a GPU.
  static bool Capture(Engine& engine, std::string_view fileName, std::string* error = nullptr);
  static bool IsPlainPngName(std::string_view fileName);
  // Writes an RGBA8 texture (row 0 at the bottom) as a PNG file (row 0 at the top).
  static bool WritePng(const std::string& path, const Texture& image);
  // Like WritePng, but never over an existing file: when `path` is taken, "name (2).png",
  // "name (3).png" and so on. The path written goes to `written`; false when none could be.
  static bool WriteNewPng(const std::string& path, const Texture& image, std::string* written);
};
