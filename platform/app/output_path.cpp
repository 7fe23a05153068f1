/*
 * Tests output paths by trying them on the file system, and formats paths for messages. Problems
 * come back as text, with an empty string for success.
 */
#include "platform/app/output_path.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <system_error>

#include "platform/core/file_read.h"
#include "platform/core/printable.h"

namespace fs = std::filesystem;

std::string OutputPath::FileProblem(const std::string& path) {
  if (path.empty()) return "no file name";
  std::error_code ec;
  // Follows symbolic links; the error_code form reports a missing file through the status instead
  // of throwing.
  const fs::file_status status = fs::status(path, ec);
  if (fs::is_directory(status)) return "it is a folder";
  const bool existed = fs::exists(status);
  // A FIFO or a device would block the write or swallow it.
  if (existed && !fs::is_regular_file(status)) return "not a regular file";
  // Non-blocking and never truncating: the probe itself must not hang or destroy anything.
  const int flags = O_WRONLY | O_NONBLOCK | O_CLOEXEC | (existed ? O_APPEND : O_CREAT | O_EXCL);
  // With O_EXCL the open fails if something appeared at the path since the status call, so the
  // unlink below removes only a file made here.
  const int fd = ::open(path.c_str(), flags, 0644);
  if (fd < 0) return std::strerror(errno);
  const std::string system = SystemFileProblem(fd);
  ::close(fd);
  if (!system.empty()) return system;
  if (!existed) ::unlink(path.c_str());
  return "";
}

std::string OutputPath::FolderProblem(const std::string& path) {
  if (path.empty()) return "no folder name";
  std::error_code ec;
  fs::create_directories(path, ec);
  if (ec) return ec.message();
  if (!fs::is_directory(path, ec)) return "not a folder";
  // Creating a file in a folder takes both write and search permission.
  if (::access(path.c_str(), W_OK | X_OK) != 0) return std::strerror(errno);
  return "";
}

std::string OutputPath::Shown(const std::string& path) {
  std::error_code ec;
  const fs::path absolute = fs::absolute(path, ec);
  // Normalizing works on the text alone: /a/b/../c is shown as /a/c.
  return Printable(ec ? path : absolute.lexically_normal().string());
}
