#pragma once
#include <string>
#include <vector>

// Tells when any of a set of files changed on disk: written and closed, replaced by a rename
// (as editors save), or created again after a delete. Linux's inotify watches the files'
// folders, so a file that an editor replaces keeps being watched; elsewhere nothing is ever
// reported. Poll never blocks and costs one system call when nothing happened.
class FileWatcher {
 public:
  FileWatcher() = default;
  FileWatcher(const FileWatcher&) = delete;
  FileWatcher& operator=(const FileWatcher&) = delete;
  ~FileWatcher();

  // Replaces the watched set. False (and error set) when the system refuses a watch.
  bool Watch(const std::vector<std::string>& files, std::string* error = nullptr);
  // True once for any number of changes since the last call; the names are in Changed().
  bool Poll();
  const std::vector<std::string>& Changed() const { return changed_; }

 private:
  void Close();

  int fd_ = -1;
  struct Folder {
    int wd;
    std::string path;
    std::vector<std::string> names;  // the watched files in it
  };
  std::vector<Folder> folders_;
  std::vector<std::string> changed_;
};
