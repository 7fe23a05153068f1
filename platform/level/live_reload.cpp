#include "platform/level/live_reload.h"

#include <algorithm>

#include "platform/level/level_loader.h"
#include "platform/scene/engine.h"
#include "platform/scene/world.h"

bool LiveReload::Start(std::string* error, std::shared_ptr<LevelFiles> loaded) {
  if (!loaded) Check(loaded);
  return Rewatch(loaded->Paths(), error);
}

bool LiveReload::Rewatch(const std::vector<std::string>& files, std::string* error) {
  watched_ = files;
  if (std::find(watched_.begin(), watched_.end(), levelFile_) == watched_.end()) watched_.insert(watched_.begin(), levelFile_);
  return watcher_.Watch(watched_, error);
}

bool LiveReload::Check(std::shared_ptr<LevelFiles>& files) {
  files = std::make_shared<LevelFiles>();
  // A scratch engine: the check's creation hooks draw from its random source, not the game's.
  Engine scratch;
  World world(scratch);
  LevelLoader loader;
  loader.SetFiles(files.get());
  const bool ok = loader.Load(world, levelFile_);
  problems_ = ok ? std::vector<std::string>{} : loader.Errors();
  return ok;
}

LiveReload::Result LiveReload::Poll(bool force) {
  if (!watcher_.Poll() && !force) return Result::None;
  std::shared_ptr<LevelFiles> files;
  const bool ok = Check(files);
  std::vector<std::string> watch = files->Paths();
  // A refused level may not have got as far as naming its parts: the files watched before
  // stay watched, or mending a part would go unnoticed.
  if (!ok)
    for (const std::string& w : watched_)
      if (std::find(watch.begin(), watch.end(), w) == watch.end()) watch.push_back(w);
  Rewatch(watch, nullptr);
  if (!ok) return Result::Refused;
  checked_ = std::move(files);
  return Result::Reload;
}
