#pragma once
#include <nlohmann/json.hpp>
#include <map>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "platform/level/level_context.h"

class Asset;
class GltfModel;
class Mesh;
class Sound;

// Makes the assets of a level file's "assets" section, kind by kind in an order where each
// kind may refer to the kinds before it: colors, curves, textures, renderTargets, meshes, fonts,
// sprites, materials, sounds. The kinds are one table (Kinds): the loop over a section's entries,
// their shape check, their keys and their paths ("kind/name") are written once, and each kind
// only says how one entry becomes its asset.
class AssetLoader {
 public:
  explicit AssetLoader(LevelContext& ctx);
  ~AssetLoader();
  void Load(const nlohmann::json& assets, const std::string& pointer);

 private:
  // One entry of a section made into its asset: null, with the problems said, when it cannot
  // be, and for colours, which are no asset (the context keeps them by name).
  using Maker = std::unique_ptr<Asset> (AssetLoader::*)(const nlohmann::json& v, const std::string& name,
                                                        const std::string& ptr);
  struct Kind {
    const char* section;  // its key under "assets", and the first part of its assets' paths
    // Whether an entry has the shape the maker reads, and what it must be when it has not. No
    // test for colours: a colour is an array or a string, and the maker says what is wrong.
    bool (*shaped)(const nlohmann::json& v);
    const char* expected;
    std::vector<const char*> keys;  // the keys an entry may hold; empty: the maker checks them
    Maker make;
  };
  static std::span<const Kind> Kinds();

  std::unique_ptr<Asset> MakeColor(const nlohmann::json& v, const std::string& name, const std::string& ptr);
  std::unique_ptr<Asset> MakeCurve(const nlohmann::json& v, const std::string& name, const std::string& ptr);
  std::unique_ptr<Asset> MakeTexture(const nlohmann::json& v, const std::string& name, const std::string& ptr);
  std::unique_ptr<Asset> MakeRenderTarget(const nlohmann::json& v, const std::string& name, const std::string& ptr);
  // A primitive ({"primitive": "cube", ...}) or a mesh of a model file.
  std::unique_ptr<Asset> MakeMesh(const nlohmann::json& v, const std::string& name, const std::string& ptr);
  // A mesh of a glTF file: {"file": "models/x.glb", "mesh": "name"}.
  bool ModelMesh(const nlohmann::json& v, const std::string& ptr, Mesh& out);
  std::unique_ptr<Asset> MakeFont(const nlohmann::json& v, const std::string& name, const std::string& ptr);
  std::unique_ptr<Asset> MakeSprite(const nlohmann::json& v, const std::string& name, const std::string& ptr);
  std::unique_ptr<Asset> MakeMaterial(const nlohmann::json& v, const std::string& name, const std::string& ptr);
  // An Ogg Vorbis file ({"file": ...}) or music rendered from a score ({"score": ...}).
  std::unique_ptr<Asset> MakeSound(const nlohmann::json& v, const std::string& name, const std::string& ptr);
  // Reads the score file under v into out, rendered when decodeSamples.
  bool ScoreSound(const nlohmann::json& v, const std::string& ptr, bool decodeSamples, Sound& out);
  // An image's "width" and "height" (the defaults stay when absent), checked against the limit.
  bool ReadSize(const nlohmann::json& v, const std::string& ptr, int& w, int& h);
  // Reports keys of an asset's object that are not in allowed.
  void CheckKeys(const nlohmann::json& v, const std::string& ptr, const std::vector<const char*>& allowed);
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
