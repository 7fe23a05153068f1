/*
 * Keeps the progress record in a file that is swapped whole, never edited in place. Load reads and
 * parses it, and sets a bad file aside. Save makes the folder, takes the lock, merges in what the
 * disk holds, writes and flushes a temporary file, and renames it over the old one; that order is
 * what protects the old record until the new one is complete.
 */
#include "game/progress/progress_file.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>

namespace {
// Far above any real record (a few hundred bytes a level); a bigger file is not ours.
constexpr off_t kMaxBytes = 4 << 20;

std::string Errno() { return std::strerror(errno); }

// Holds an exclusive lock on `<path>.lock` for a read-merge-write, so two saves never interleave.
class FileLock {
 public:
  explicit FileLock(const std::string& path) {
    // The lock needs a file of its own: Save renames a new file over the path, and a lock on the
    // replaced file would no longer guard the one that stands there.
    fd_ = ::open((path + ".lock").c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    // Waits here until any other holder lets go.
    if (fd_ >= 0 && ::flock(fd_, LOCK_EX) != 0) {
      ::close(fd_);
      fd_ = -1;
    }
  }
  ~FileLock() {
    // Closing the descriptor releases the lock; the .lock file itself stays for the next save.
    if (fd_ >= 0) ::close(fd_);
  }
  // A copy would close the same descriptor a second time.
  FileLock(const FileLock&) = delete;
  FileLock& operator=(const FileLock&) = delete;
  bool Held() const { return fd_ >= 0; }

 private:
  int fd_ = -1;
};

// Missing is kept apart from bad because Load starts fresh silently for the first and moves the
// file aside with a warning for the second.
enum class ReadResult { kMissing, kRead, kBad };

// Reads a regular file of bounded size without blocking on whatever else stands at the path.
ReadResult ReadFile(const std::string& path, std::string* text, std::string* why) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) {
    if (errno == ENOENT) return ReadResult::kMissing;
    *why = Errno();
    return ReadResult::kBad;
  }
  struct stat st {};
  ReadResult result = ReadResult::kRead;
  if (::fstat(fd, &st) != 0) {
    *why = Errno();
    result = ReadResult::kBad;
  } else if (!S_ISREG(st.st_mode)) {
    *why = "not a regular file";
    result = ReadResult::kBad;
  } else if (st.st_size > kMaxBytes) {
    *why = "larger than " + std::to_string(kMaxBytes) + " bytes";
    result = ReadResult::kBad;
  } else {
    text->resize(static_cast<std::size_t>(st.st_size));
    std::size_t got = 0;
    while (got < text->size()) {
      const ssize_t n = ::read(fd, text->data() + got, text->size() - got);
      if (n < 0 && errno == EINTR) continue;
      // If the file turns out shorter than fstat said, the loop ends and the text is cut to the
      // bytes received.
      if (n <= 0) break;
      got += static_cast<std::size_t>(n);
    }
    text->resize(got);
  }
  ::close(fd);
  return result;
}

// One write may take only part of the text, so the loop goes on from what was done; an interrupted
// call is repeated.
bool WriteAll(int fd, const std::string& text) {
  std::size_t done = 0;
  while (done < text.size()) {
    const ssize_t n = ::write(fd, text.data() + done, text.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    done += static_cast<std::size_t>(n);
  }
  return true;
}

// Returns the new name, or an empty string when the rename fails. symlink_status does not follow
// links, so even a dangling link counts as a name in use.
std::string MoveAside(const std::string& path) {
  std::string aside = path + ".bad";
  for (int n = 2; std::filesystem::symlink_status(aside).type() != std::filesystem::file_type::not_found && n < 1000; ++n)
    aside = path + ".bad." + std::to_string(n);
  if (::rename(path.c_str(), aside.c_str()) != 0) return {};
  return aside;
}
}  // namespace

// With XDG_DATA_HOME unset and HOME=/home/u this gives
// /home/u/.local/share/closet-runner/progress.json.
std::string ProgressFile::DefaultPath() {
  std::filesystem::path base;
  const char* xdg = std::getenv("XDG_DATA_HOME");
  // The XDG rules ignore a relative value.
  if (xdg && xdg[0] == '/') {
    base = xdg;
  } else {
    const char* home = std::getenv("HOME");
    if (!home || home[0] != '/') return {};
    base = std::filesystem::path(home) / ".local" / "share";
  }
  return (base / "closet-runner" / "progress.json").string();
}

Progress ProgressFile::Load(std::string* warning) {
  std::string text, why;
  const ReadResult read = ReadFile(path_, &text, &why);
  if (read == ReadResult::kMissing) return {};
  if (read == ReadResult::kRead) {
    // Text that was read but is no valid record falls through to the same handling as an
    // unreadable file; `why` then holds the parser's reason.
    if (auto progress = Progress::FromJson(text, &why)) return *progress;
  }
  const std::string aside = MoveAside(path_);
  if (warning) {
    *warning = "progress file " + path_ + " cannot be read (" + why + "); " +
               (aside.empty() ? "it could not be moved aside" : "moved aside to " + aside) +
               "; starting fresh";
  }
  return {};
}

bool ProgressFile::Save(const Progress& progress, std::string* why) {
  auto fail = [&](const std::string& reason) {
    if (why) *why = "cannot write progress file " + path_ + ": " + reason;
    return false;
  };
  const std::filesystem::path target(path_);
  std::error_code ec;
  // Must come before the lock, whose file lives in the same folder.
  if (target.has_parent_path()) std::filesystem::create_directories(target.parent_path(), ec);
  if (ec) return fail(ec.message());

  // Held until the function returns, so no other save can come between the re-read and the rename.
  const FileLock lock(path_);
  if (!lock.Held()) return fail("cannot lock " + path_ + ".lock: " + Errno());

  // What another window saved since this one loaded is kept; a bad file is not merged.
  Progress merged = progress;
  std::string text, ignored;
  if (ReadFile(path_, &text, &ignored) == ReadResult::kRead) {
    if (auto onDisk = Progress::FromJson(text, &ignored)) merged.MergeFrom(*onDisk);
  }

  // In the same folder as the target, so the rename stays within one file system and replaces the
  // old file in one step. The process id keeps two processes off each other's temporary file.
  const std::string temp = path_ + ".tmp." + std::to_string(::getpid());
  const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) return fail(Errno());
  // Flushed before the rename; otherwise a crash could leave the final name on a file whose data
  // never reached the disk.
  const bool written = WriteAll(fd, merged.ToJson()) && ::fsync(fd) == 0;
  // Taken now because close and unlink may change errno.
  const std::string writeError = Errno();
  ::close(fd);
  if (!written || ::rename(temp.c_str(), path_.c_str()) != 0) {
    const std::string reason = written ? Errno() : writeError;
    ::unlink(temp.c_str());
    return fail(reason);
  }
  // The rename itself reaches the disk only with its folder.
  const std::string folder = target.has_parent_path() ? target.parent_path().string() : ".";
  const int dirFd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  // Failing to open the folder does not fail the save: the new file is already in place.
  if (dirFd >= 0) {
    ::fsync(dirFd);
    ::close(dirFd);
  }
  return true;
}

bool ProgressFile::Reset(std::string* why) {
  const FileLock lock(path_);
  // A file that is already gone counts as removed.
  if (::unlink(path_.c_str()) != 0 && errno != ENOENT) {
    if (why) *why = "cannot remove progress file " + path_ + ": " + Errno();
    return false;
  }
  return true;
}
