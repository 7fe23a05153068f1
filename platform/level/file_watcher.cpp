/*
 * Turns a list of files into inotify watches on their parent folders, and events on those folders
 * back into file paths. Watch builds the folder list; Poll drains the descriptor and matches each
 * event against that list, first by watch number and then by file name, so events of unlisted
 * neighbours are dropped. Without Linux, Watch succeeds and Poll reports nothing.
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
#ifdef __linux__
  // One descriptor for the watcher's life: folders are added and dropped on it, so a change
  // that lands while the set is replaced is still reported.
  if (fd_ < 0) fd_ = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
  if (fd_ < 0) {
    if (error) *error = std::string("cannot watch files: ") + std::strerror(errno);
    return false;
  }
  std::vector<Folder> next;
  bool ok = true;
  for (const std::string& file : files) {
    // Normalized, so that a/../b/x and b/y share one folder entry. Changed() therefore gives
    // absolute paths, whatever spelling was passed in.
    const std::filesystem::path p = std::filesystem::absolute(file).lexically_normal();
    const std::string folder = p.parent_path().string(), name = p.filename().string();
    auto it = std::find_if(next.begin(), next.end(), [&](const Folder& f) { return f.path == folder; });
    if (it == next.end()) {
      // Adding a folder already watched gives its watch back unchanged.
      const int wd = inotify_add_watch(fd_, folder.c_str(), IN_CLOSE_WRITE | IN_MOVED_TO | IN_CREATE);
      if (wd < 0) {
        // The others stay watched: one folder that is missing wedges nothing.
        if (error && ok) *error = folder + ": cannot be watched: " + std::strerror(errno);
        ok = false;
        continue;
      }
      next.push_back({wd, folder, {}});
      it = next.end() - 1;
    }
    it->names.push_back(name);
  }
  // Compared by watch number, not path: two paths to one folder share a number, and removing it
  // for the old path would silence the new one.
  for (const Folder& old : folders_)
    if (std::none_of(next.begin(), next.end(), [&](const Folder& f) { return f.wd == old.wd; }))
      inotify_rm_watch(fd_, old.wd);
  folders_ = std::move(next);
  return ok;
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
    // The descriptor is non-blocking, so an empty queue ends the loop with -1 instead of waiting.
    const ssize_t n = ::read(fd_, buf, sizeof buf);
    if (n <= 0) break;
    for (ssize_t at = 0; at < n;) {
      const auto* e = reinterpret_cast<const inotify_event*>(buf + at);
      at += static_cast<ssize_t>(sizeof(inotify_event) + e->len);
      if (!e->len) continue;
      for (const Folder& f : folders_) {
        if (f.wd != e->wd) continue;
        const std::string name = e->name;
        if (std::find(f.names.begin(), f.names.end(), name) == f.names.end()) continue;
        const std::string full = (std::filesystem::path(f.path) / name).string();
        // One save can raise several events, such as create and then close; the path is listed
        // once.
        if (std::find(changed_.begin(), changed_.end(), full) == changed_.end()) changed_.push_back(full);
      }
    }
  }
#endif
  return !changed_.empty();
}
