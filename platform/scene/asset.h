#pragma once
#include <string>

// Something a level file declares under "assets" and references as "asset:kind/name".
// Assets belong to the level: they are made at load and go with it.
class Asset {
 public:
  virtual ~Asset() = default;
  const std::string& path() const { return path_; }
  void set_path(std::string p) { path_ = std::move(p); }

 private:
  std::string path_;
};
