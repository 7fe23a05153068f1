#pragma once
#include <cstddef>
#include <map>
#include <string>
#include <vector>

// The bytes of every file one load read (the level, its parts, images, fonts, sounds, models
// and their buffer files), each read once with ReadRegularFile's checks. A second load through
// the same set reads no file again: a live reload loads exactly the bytes it checked, whatever
// an editor writes in between.
class LevelFiles {
 public:
  // As ReadRegularFile; the first read of a path is kept (a refusal too) and given again.
  bool Read(const std::string& path, size_t maxBytes, std::string& out, std::string& found);
  // Every path asked for, in the order first asked.
  const std::vector<std::string>& Paths() const { return order_; }

 private:
  struct Entry {
    bool ok = false;
    size_t maxBytes = 0;
    std::string bytes, found;
  };
  std::map<std::string, Entry> files_;
  std::vector<std::string> order_;
};

// Reads through files when there is a set, else straight from the disk.
bool ReadLevelFile(LevelFiles* files, const std::string& path, size_t maxBytes, std::string& out, std::string& found);
