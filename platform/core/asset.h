#pragma once
#include <string>
#include <utility>

// Something a level file declares under "assets" and references as "asset:kind/name".
// Assets belong to the level: they are made at load and go with it. The base sits in core, below
// the scene that owns assets, so that kinds of any floor (a curve here, a mesh in render, a sound
// in audio) derive from it without reaching up.
class Asset {
 public:
  virtual ~Asset() = default;
  const std::string& path() const { return path_; }
  void set_path(std::string p) { path_ = std::move(p); }

 private:
  std::string path_;
};
