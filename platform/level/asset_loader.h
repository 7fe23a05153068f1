#pragma once
#include <nlohmann/json.hpp>
#include <map>
#include <memory>
#include <string>

#include "platform/level/level_context.h"

class GltfModel;
class Mesh;

// Makes the assets of a level file's "assets" section, kind by kind in an order where each
// kind may refer to the kinds before it: colors, curves, textures, renderTargets, meshes, fonts,
// sprites, materials, sounds.
class AssetLoader {
 public:
  explicit AssetLoader(LevelContext& ctx);
  ~AssetLoader();
  void Load(const nlohmann::json& assets, const std::string& pointer);

 private:
  void Colors(const nlohmann::json& section, const std::string& ptr);
  void Curves(const nlohmann::json& section, const std::string& ptr);
  void Textures(const nlohmann::json& section, const std::string& ptr);
  void RenderTargets(const nlohmann::json& section, const std::string& ptr);
  void Meshes(const nlohmann::json& section, const std::string& ptr);
  // A mesh of a glTF file: {"file": "models/x.glb", "mesh": "name"}.
  bool ModelMesh(const nlohmann::json& v, const std::string& ptr, Mesh& out);
  void Fonts(const nlohmann::json& section, const std::string& ptr);
  void Sprites(const nlohmann::json& section, const std::string& ptr);
  void Materials(const nlohmann::json& section, const std::string& ptr);
  void Sounds(const nlohmann::json& section, const std::string& ptr);
  // Reports keys of an asset's object that are not in allowed.
  // An image's "width" and "height" (the defaults stay when absent), checked against the limit.
  bool ReadSize(const nlohmann::json& v, const std::string& ptr, int& w, int& h);
  void CheckKeys(const nlohmann::json& v, const std::string& ptr,
                 std::initializer_list<const char*> allowed);
  // Adds more to what the level's assets of a kind use so far; false (with one problem for the
  // level) when that passes limit.
  bool Budget(size_t& used, size_t more, size_t limit, const std::string& ptr, const char* expected);

  LevelContext& ctx_;
  // Each model file parsed once per load, with what the level took from it so far.
  struct Model {
    std::unique_ptr<GltfModel> model;
    size_t vertices = 0, triangles = 0;
  };
  std::map<std::string, Model> models_;
};
