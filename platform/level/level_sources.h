#pragma once
#include <string>
#include <unordered_map>
#include <vector>

// Where each authored object of a level is declared: the file (the level file or one of its
// parts) and the JSON pointer of the object there, keyed by the object's path as the scene
// names it ("/Level/Runner", "template:Closet/Door"). Tools that write a change back into the
// files use it; it reads the files as they are on disk, not the loaded world.
class LevelSources {
 public:
  struct Source {
    std::string file;     // as the loader names it: the level file's folder joined with the part
    std::string pointer;  // "/objects/0/children/2"
  };

  // Reads the level file and the parts its "include" lists. False (with a line in error) when
  // a file cannot be read or parsed; the sources read so far are kept.
  bool Read(const std::string& levelFile, std::string* error);

  // Null when no authored object has that path (a clone made in play, or a renamed object).
  const Source* Find(const std::string& path) const;
  const std::vector<std::string>& Files() const { return files_; }

 private:
  std::unordered_map<std::string, Source> byPath_;
  std::vector<std::string> files_;
};
