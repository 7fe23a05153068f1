/*
 * Loads a whole file into memory, or fails with a phrase saying what was found instead.
 * ReadRegularFile opens the path, sorts the descriptor by its mode, lets SystemFileProblem turn
 * down regular files that hold no data, then checks the size and reads. Once the open has
 * succeeded, every outcome passes the single close at the end, and a failure leaves out empty.
 */
#include "platform/core/file_read.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#ifdef __linux__
#include <sys/vfs.h>
#endif

#include <cerrno>
#include <cstring>

std::string DescribeBytes(size_t bytes) {
  // A larger unit is used only when it divides exactly: 2097152 gives "2 MB", but 1536 stays "1536
  // bytes".
  if (bytes >= (1u << 20) && bytes % (1u << 20) == 0) return std::to_string(bytes >> 20) + " MB";
  if (bytes >= (1u << 10) && bytes % (1u << 10) == 0) return std::to_string(bytes >> 10) + " KB";
  return std::to_string(bytes) + " bytes";
}

std::string SystemFileProblem(int fd) {
#ifdef __linux__
  // /proc and /sys files call themselves regular and empty, and are neither: /proc/self/mem
  // reads as an error, others as text that changes while read.
  struct statfs fs {};
  constexpr long kProc = 0x9fa0, kSys = 0x62656572;
  if (::fstatfs(fd, &fs) == 0 && (static_cast<long>(fs.f_type) == kProc || static_cast<long>(fs.f_type) == kSys))
    return "a file of the system (/proc or /sys), not one of data";
#else
  (void)fd;
#endif
  return "";
}

bool ReadRegularFile(const std::string& path, size_t maxBytes, std::string& out, std::string& found) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) {
    found = errno == ENOENT ? "nothing at that path" : std::string("a file it cannot open (") + std::strerror(errno) + ")";
    return false;
  }
  struct stat st {};
  bool ok = false;
  // Inspecting the descriptor rather than the path means the file checked is the very one read
  // below.
  if (::fstat(fd, &st) != 0) {
    found = std::string("a file it cannot inspect (") + std::strerror(errno) + ")";
  } else if (S_ISDIR(st.st_mode)) {
    found = "a folder";
  } else if (S_ISFIFO(st.st_mode)) {
    found = "a FIFO";
  } else if (S_ISCHR(st.st_mode) || S_ISBLK(st.st_mode)) {
    found = "a device";
  } else if (!S_ISREG(st.st_mode)) {
    found = "a special file";
  } else if (const std::string system = SystemFileProblem(fd); !system.empty()) {
    // A file of exactly maxBytes still passes the size check that follows.
    found = system;
  } else if (static_cast<unsigned long long>(st.st_size) > maxBytes) {
    found = "a file of more than " + DescribeBytes(maxBytes);
  } else {
    out.resize(static_cast<size_t>(st.st_size));
    size_t got = 0;
    ok = true;
    // read may return fewer bytes than asked, so each pass continues at got. An empty file skips
    // the loop and succeeds.
    while (got < out.size()) {
      const ssize_t n = ::read(fd, out.data() + got, out.size() - got);
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) {
        // A file that shrank while read, or an error: what was read is not the whole file.
        found = n < 0 ? std::string("a file it cannot read (") + std::strerror(errno) + ")" : "a file that shrank while read";
        ok = false;
        break;
      }
      got += static_cast<size_t>(n);
    }
  }
  ::close(fd);
  if (!ok) out.clear();
  return ok;
}
