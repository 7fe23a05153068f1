/*
 * Loads a level whose three station components name no references at all, and expects the load to
 * fail with errors that point at the absent fields.
 */
#include <gtest/gtest.h>

#include <string>

#include "game/ironing/ironing_types.h"
#include "platform/level/level_loader.h"
#include "platform/level/platform_types.h"
#include "platform/scene/type_info.h"
#include "platform/scene/world.h"

namespace {

// What the station's behaviours need to run is refused at load, one line per missing piece.
TEST(StationLevelCheck, MissingReferencesAreRefusedByName) {
  RegisterPlatformTypes(TypeRegistry::Get());
  RegisterIroningTypes(TypeRegistry::Get());
  Engine engine;
  World world(engine);
  LevelLoader loader;
  EXPECT_FALSE(loader.LoadText(world, R"({"objects": [
    {"name": "Area", "components": [{"type": "InteractionArea"}]},
    {"name": "Iron", "components": [{"type": "IroningController"}]},
    {"name": "Garment", "components": [{"type": "IroningDress"}]}
  ]})", "station.json", "."));
  std::string all;
  for (const auto& e : loader.Errors()) all += e + "\n";
  // The slash and colon hold the match to a whole field name at the end of a path, so "brush" is
  // not found inside a longer name.
  for (const char* field : {"ironBox", "brush", "paintBG", "paintCam", "dressMat"})
    EXPECT_NE(all.find(std::string("/") + field + ":"), std::string::npos) << field << " in:\n" << all;
}

}  // namespace
