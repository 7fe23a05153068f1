#include "platform/level/live_reload.h"

#include "platform/level/level_loader.h"
#include "platform/level/level_sources.h"
#include "platform/scene/engine.h"
#include "platform/scene/world.h"

bool LiveReload::Start(std::string* error) { return Rewatch(error); }

bool LiveReload::Rewatch(std::string* error) {
  LevelSources sources;
  std::string unread;
  sources.Read(levelFile_, &unread);  // a part that cannot be read is still watched below
  watched_ = sources.Files();
  if (watched_.empty()) watched_.push_back(levelFile_);
  return watcher_.Watch(watched_, error);
}

LiveReload::Result LiveReload::Poll(bool force) {
  if (!watcher_.Poll() && !force) return Result::None;
  // A scratch engine: the check's creation hooks draw from its random source, not the game's.
  Engine scratch;
  World world(scratch);
  LevelLoader loader;
  const bool ok = loader.Load(world, levelFile_);
  Rewatch(nullptr);
  if (ok) {
    problems_.clear();
    return Result::Reload;
  }
  problems_ = loader.Errors();
  return Result::Refused;
}
