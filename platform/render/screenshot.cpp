/*
 * Turns capture requests into checked paths for the GPU device's queue, and encodes RGBA textures
 * as PNG files. Capture itself writes nothing, so true means that the request was queued, not that
 * a file exists. WriteNewPng first claims a free name on disk, then streams the encoder's output
 * into it through WriteToFd.
 */
#include "platform/render/screenshot.h"

#include <fcntl.h>
#include <stb/stb_image_write.h>
#include <unistd.h>

#include <cerrno>

#include "platform/render/gpu_device.h"
#include "platform/render/texture.h"
#include "platform/scene/engine.h"

bool Screenshot::IsPlainPngName(std::string_view name) {
  if (name.size() <= 4 || name.substr(name.size() - 4) != ".png") return false;
  // No folder part, no hidden or parent name, nothing a terminal or file system reads
  // specially.
  if (name.front() == '.' || name.front() == ' ') return false;
  for (char c : name) {
    // As a signed char, a UTF-8 byte above 0x7F would be negative and count as a control
    // character.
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

namespace {
// The encoder's callback cannot return an error, so a failure is left in the context as -1. Later
// chunks then fail on that descriptor too. A write may take only part of the data, hence the loop.
void WriteToFd(void* context, void* data, int size) {
  const int fd = *static_cast<int*>(context);
  auto* bytes = static_cast<const char*>(data);
  while (size > 0) {
    const ssize_t n = ::write(fd, bytes, static_cast<size_t>(size));
    if (n <= 0) {
      if (n < 0 && errno == EINTR) continue;
      *static_cast<int*>(context) = -1;  // the rest is dropped; the caller sees the failure
      return;
    }
    bytes += n;
    size -= static_cast<int>(n);
  }
}
}  // namespace

bool Screenshot::WriteNewPng(const std::string& path, const Texture& image, std::string* written) {
  const int w = image.Width(), h = image.Height();
  if (w <= 0 || h <= 0) return false;
  const std::string stem = path.size() > 4 && path.ends_with(".png") ? path.substr(0, path.size() - 4) : path;
  constexpr int kMaxTries = 1000;
  for (int n = 1; n <= kMaxTries; ++n) {
    // With "shot.png" taken, the second try is "shot (2).png".
    const std::string candidate = n == 1 ? path : stem + " (" + std::to_string(n) + ").png";
    // Created exclusively: a file made between a check and the write is never overwritten.
    const int fd = ::open(candidate.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    if (fd < 0) {
      // Only a taken name leads to another try; a missing folder, say, would fail for each of
      // them.
      if (errno == EEXIST) continue;
      return false;
    }
    // A copy, because WriteToFd may overwrite it while fd is still needed for closing.
    int sink = fd;
    const uint8_t* lastRow = image.Pixels().data() + static_cast<size_t>(h - 1) * w * 4;
    const bool ok = stbi_write_png_to_func(WriteToFd, &sink, w, h, 4, lastRow, -w * 4) != 0 && sink >= 0;
    // Closing can report a late write error, so it counts as a failure and the partial file is
    // removed.
    const bool closed = ::close(fd) == 0;
    if (!ok || !closed) {
      ::unlink(candidate.c_str());
      return false;
    }
    if (written) *written = candidate;
    return true;
  }
  return false;
}
