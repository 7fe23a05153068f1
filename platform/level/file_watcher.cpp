/*
 * Watches the folders that hold the requested files and filters the events by file name. Watch
 * builds one entry per distinct folder, and Poll drains the waiting events, matches each to a
 * folder by its watch descriptor and collects the full paths that changed. Where inotify is not
 * available, Watch succeeds and Poll finds nothing.
 */
#include "platform/level/file_watcher.h"

#include <algorithm>
#include <filesystem>

#ifdef __linux__
#include <sys/inotify.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#endif

FileWatcher::~FileWatcher() { Close(); }

void FileWatcher::Close() {
#ifdef __linux__
  if (fd_ >= 0) ::close(fd_);
#endif
  fd_ = -1;
  folders_.clear();
}

bool FileWatcher::Watch(const std::vector<std::string>& files, std::string* error) {
  Close();
#ifdef __linux__
  // Non-blocking mode is what lets the read loop in Poll end once the queue is empty.
  fd_ = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
  if (fd_ < 0) {
    if (error) *error = std::string("cannot watch files: ") + std::strerror(errno);
    return false;
  }
  for (const std::string& file : files) {
    // Made absolute and normalized so that two spellings of a folder share one entry: "a/../b/x"
    // and "b/y" both land in the folder "b".
    const std::filesystem::path p = std::filesystem::absolute(file).lexically_normal();
    const std::string folder = p.parent_path().string(), name = p.filename().string();
    auto it = std::find_if(folders_.begin(), folders_.end(), [&](const Folder& f) { return f.path == folder; });
    if (it == folders_.end()) {
      const int wd = inotify_add_watch(fd_, folder.c_str(), IN_CLOSE_WRITE | IN_MOVED_TO | IN_CREATE);
      if (wd < 0) {
        if (error) *error = folder + ": cannot be watched: " + std::strerror(errno);
        Close();
        return false;
      }
      folders_.push_back({wd, folder, {}});
      it = folders_.end() - 1;
    }
    it->names.push_back(name);
  }
  return true;
#else
  (void)files;
  (void)error;
  return true;
#endif
}

bool FileWatcher::Poll() {
  changed_.clear();
#ifdef __linux__
  if (fd_ < 0) return false;
  alignas(inotify_event) char buf[4096];
  while (true) {
    const ssize_t n = ::read(fd_, buf, sizeof buf);
    if (n <= 0) break;
    for (ssize_t at = 0; at < n;) {
      const auto* e = reinterpret_cast<const inotify_event*>(buf + at);
      // Events vary in size: the header is followed by len bytes of padded name, so the step must
      // include both.
      at += static_cast<ssize_t>(sizeof(inotify_event) + e->len);
      if (!e->len) continue;
      for (const Folder& f : folders_) {
        if (f.wd != e->wd) continue;
        const std::string name = e->name;
        if (std::find(f.names.begin(), f.names.end(), name) == f.names.end()) continue;
        const std::string full = (std::filesystem::path(f.path) / name).string();
        // One save can raise several events, such as a create and then a close after writing; the
        // path is still listed once.
        if (std::find(changed_.begin(), changed_.end(), full) == changed_.end()) changed_.push_back(full);
      }
    }
  }
#endif
  return !changed_.empty();
}
