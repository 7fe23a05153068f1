/*
 * Builds a fresh world from the level file at an index; for a bad index or a refused load it
 * returns null and leaves the reasons in errors_.
 */
#include "platform/level/scene_list.h"

#include "platform/level/level_loader.h"
#include "platform/scene/world.h"

std::unique_ptr<World> SceneList::Load(int index, Engine& engine, LevelFiles* files,
                                       const std::map<std::string, std::string>* texts) {
  // A load that succeeds leaves no errors of an earlier one.
  errors_.clear();
  if (index < 0 || static_cast<size_t>(index) >= files_.size()) {
    errors_.push_back("scene " + std::to_string(index) + " is not in the scene list");
    return nullptr;
  }
  auto world = std::make_unique<World>(engine);
  LevelLoader loader;
  loader.SetFiles(files);
  if (!loader.Load(*world, files_[static_cast<size_t>(index)], texts)) {
    errors_ = loader.Errors();
    return nullptr;
  }
  return world;
}
