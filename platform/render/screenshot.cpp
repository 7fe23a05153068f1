#include "platform/render/screenshot.h"

#include <stb/stb_image_write.h>

#include "platform/render/gpu_device.h"
#include "platform/render/texture.h"
#include "platform/scene/engine.h"

bool Screenshot::IsPlainPngName(std::string_view name) {
  if (name.size() <= 4 || name.substr(name.size() - 4) != ".png") return false;
  // No folder part, no hidden or parent name, nothing a terminal or file system reads
  // specially.
  if (name.front() == '.' || name.front() == ' ') return false;
  for (char c : name) {
    const auto u = static_cast<unsigned char>(c);
    if (c == '/' || c == '\\' || c == ':' || u < 0x20 || u == 0x7F) return false;
  }
  return true;
}

bool Screenshot::Capture(Engine& engine, std::string_view fileName, std::string* error) {
  if (!IsPlainPngName(fileName)) {
    if (error) *error = "not a plain .png file name: '" + std::string(fileName) + "'";
    return false;
  }
  if (!engine.gpu) {
    if (error) *error = "no GPU: nothing to capture";
    return false;
  }
  std::string dir = engine.screenshotDir.empty() ? "." : engine.screenshotDir;
  if (dir.back() != '/') dir += '/';
  engine.gpu->QueueScreenshot(dir + std::string(fileName));
  return true;
}

bool Screenshot::WritePng(const std::string& path, const Texture& image) {
  const int w = image.Width(), h = image.Height();
  if (w <= 0 || h <= 0) return false;
  // The image's last row is the picture's top: a negative stride walks it upward.
  const uint8_t* lastRow = image.Pixels().data() + static_cast<size_t>(h - 1) * w * 4;
  return stbi_write_png(path.c_str(), w, h, 4, lastRow, -w * 4) != 0;
}
