// The shipped levels' models (the default level and rush, which shares its files): each mesh a
// level names comes from its file, stays within a phone's triangle budget, and keeps the size
// the game's colliders, spawners and ironing were made for.
#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <string>

#include "game/game_types.h"
#include "platform/level/level_loader.h"
#include "platform/render/mesh.h"
#include "platform/render/mesh_renderer.h"
#include "platform/scene/engine.h"
#include "platform/scene/scene_object.h"
#include "platform/scene/world.h"

namespace {

const std::string kLevelDir = std::string(SOURCE_DIR) + "/levels/default/";

// The level file and its parts, each as JSON.
std::vector<nlohmann::json> LevelFiles(const std::string& level) {
  std::vector<nlohmann::json> files{nlohmann::json::parse(std::ifstream(kLevelDir + level))};
  for (const auto& part : files[0]["include"]) files.push_back(nlohmann::json::parse(std::ifstream(kLevelDir + part.get<std::string>())));
  return files;
}

class LevelModelsTest : public ::testing::TestWithParam<std::string> {
 protected:
  void SetUp() override {
    RegisterGameTypes();
    ASSERT_TRUE(loader.Load(world, kLevelDir + GetParam())) << loader.Errors()[0];
  }
  const Mesh* Find(const std::string& name) const {
    return dynamic_cast<const Mesh*>(world.FindAsset("meshes/" + name));
  }

  Engine engine;
  World world{engine};
  LevelLoader loader;
};

TEST_P(LevelModelsTest, EveryModelMeshLoadsWithinTheTriangleBudget) {
  int models = 0, triangles = 0;
  for (const auto& file : LevelFiles(GetParam())) {
    if (!file.contains("assets") || !file["assets"].contains("meshes")) continue;
    for (const auto& [name, entry] : file["assets"]["meshes"].items()) {
      if (!entry.contains("file")) continue;
      SCOPED_TRACE(name);
      const Mesh* mesh = Find(name);
      ASSERT_TRUE(mesh);
      ++models;
      triangles += mesh->TriangleCount();
      // Low poly: no single part of an object needs more on a phone.
      EXPECT_GT(mesh->TriangleCount(), 0);
      EXPECT_LE(mesh->TriangleCount(), 300);
      ASSERT_EQ(mesh->normals.size(), mesh->positions.size());
      ASSERT_EQ(mesh->uvs.size(), mesh->positions.size());
      for (const Vec3& n : mesh->normals) ASSERT_NEAR(glm::length(n), 1, 1e-3f);
    }
  }
  EXPECT_GE(models, 30);  // the runner, garments, track, hazards, gates, closets, finish, ironing
  EXPECT_LE(triangles, 4000);
}

TEST_P(LevelModelsTest, EveryRendererHasAMesh) {
  for (const auto& object : world.Objects())
    for (const auto& c : object->Components())
      if (const auto* mr = dynamic_cast<const MeshRenderer*>(c.get())) {
        EXPECT_TRUE(mr->mesh) << object->Path();
        EXPECT_TRUE(mr->SharedMaterial()) << object->Path();
      }
}

TEST_P(LevelModelsTest, ModelsKeepTheSizesTheGameMeasures) {
  struct Case {
    const char* mesh;
    Vec3 size;    // exact where the game measures it, else the box the model must fit in
    bool exact;
  };
  const Case cases[] = {
      // The spawners lay track pieces end to end by their mesh's length.
      {"platformPiece", {8, 0.36f, 10}, true},
      {"sidePiece", {3, 0.2f, 10}, true},
      // The iron presses as far along its path as its shell reaches.
      {"ironBody", {1.2f, 2.2f, 0.34f}, true},
      // Inside the trigger boxes that hit the runner: what touches it is what it sees.
      {"spikes", {1, 0.6f, 1}, false},
      {"spikeRow", {1.8f, 0.6f, 0.8f}, false},
      {"suitcase", {2.2f, 1.4f, 0.8f}, false},
      {"runnerBody", {0.8f, 1.6f, 0.5f}, false},
      // Between the parts that hold them: the glass between the gate's posts, the rail between
      // the closet's sides, a drawer in its opening of the cabinet.
      {"gateBody", {2.24f, 1.6f, 0.1f}, false},
      {"rail", {1.72f, 0.1f, 0.1f}, false},
      {"drawer", {2.8f, 0.55f, 1.2f}, false},
      // Garments fit on a hanger and in a closet.
      {"shirt", {0.7f, 0.7f, 0.1f}, false},
      {"trousers", {0.7f, 0.7f, 0.1f}, false},
      {"skirt", {0.7f, 0.7f, 0.1f}, false},
      {"socks", {0.7f, 0.7f, 0.1f}, false},
      {"towel", {0.8f, 0.2f, 0.6f}, false},
      {"shoe", {0.35f, 0.2f, 0.25f}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.mesh);
    const Mesh* mesh = Find(c.mesh);
    ASSERT_TRUE(mesh);
    const Vec3 size = mesh->LocalBounds().Size();
    for (int i = 0; i < 3; ++i) {
      if (c.exact) {
        EXPECT_NEAR(size[i], c.size[i], 1e-4f) << "axis " << i;
      } else {
        EXPECT_LE(size[i], c.size[i] + 1e-4f) << "axis " << i;
      }
    }
    if (c.exact) {
      EXPECT_NEAR(glm::length(mesh->LocalBounds().center), 0, 1e-4f);
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Levels, LevelModelsTest, ::testing::Values("level.json", "rush.json"),
                         [](const auto& info) { return info.param == "level.json" ? std::string("Default") : std::string("Rush"); });

}  // namespace
