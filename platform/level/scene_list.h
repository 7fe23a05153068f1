#pragma once
#include <map>
#include <memory>
#include <string>
#include <vector>

struct Engine;
class LevelFiles;
class World;

// The build's scene list: index -> level file. Loading an index builds a fresh world from the
// file; a reload is the same call, so every object starts again from its authored state.
class SceneList {
 public:
  explicit SceneList(std::vector<std::string> files) : files_(std::move(files)) {}
  // nullptr with errors() set when the index is unknown or the file is refused.
  // files, when given, reads every file through it (see LevelFiles); texts: level and part files
  // read from there rather than the disk (see LevelLoader).
  std::unique_ptr<World> Load(int index, Engine& engine, LevelFiles* files = nullptr,
                              const std::map<std::string, std::string>* texts = nullptr);
  const std::vector<std::string>& Errors() const { return errors_; }
  size_t Count() const { return files_.size(); }

 private:
  std::vector<std::string> files_;
  std::vector<std::string> errors_;
};
