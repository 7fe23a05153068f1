#pragma once
#include <nlohmann/json.hpp>
#include <map>
#include <string>
#include <vector>

#include "platform/core/math.h"
#include "platform/scene/field_bounds.h"

class Asset;
class LevelFiles;
class SceneObject;
class World;

// What one load shares between its steps: the file for messages, the folder assets are read
// from, the world being built and the problems found so far.
struct LevelContext {
  // Level, part, image and font files: the default level's files are a few hundred KB, a
  // phone's memory holds a JSON tree of about ten times its text.
  static constexpr size_t kMaxFileBytes = 16u << 20;
  // What all of a level's textures and render targets may hold together (128 MB as RGBA), and
  // all of its meshes' vertices (about 100 MB with normals, coordinates and indices).
  static constexpr size_t kMaxTexturePixels = 32u << 20;
  static constexpr size_t kMaxMeshVertices = 2u << 20;
  // Triangles of all meshes (48 MB of indices), and what one model file may give a level
  // (models share their file's data: a small file can name a large accessor many times).
  static constexpr size_t kMaxMeshTriangles = 4u << 20;
  static constexpr size_t kMaxModelFileVertices = 1u << 20;
  static constexpr size_t kMaxModelFileTriangles = 1u << 20;
  // What all of a level's sounds may hold decoded (32 MB of 16-bit samples, six minutes at
  // 44.1 kHz; the default level's come to about a tenth of that).
  static constexpr size_t kMaxSoundSamples = 16u << 20;
  // Objects (with their children) and components a level file may make: the default level
  // makes about 220 objects and 600 components.
  static constexpr size_t kMaxObjects = 20000;
  static constexpr size_t kMaxComponents = 50000;

  World& world;
  std::string file;
  std::string folder;
  std::vector<std::string>& errors;
  LevelFiles* files = nullptr;          // the bytes read so far, when a caller keeps them
  std::map<std::string, Rgba> colors = {};  // assets/colors, for colour values
  size_t texturePixels = 0;             // so far, against kMaxTexturePixels
  size_t meshVertices = 0;              // so far, against kMaxMeshVertices
  size_t meshTriangles = 0;             // so far, against kMaxMeshTriangles
  size_t soundSamples = 0;              // so far, against kMaxSoundSamples
  // Level and part files read from here rather than the disk when listed (by the name the
  // loader gives them): the level editor plays its unsaved edits this way.
  const std::map<std::string, std::string>* texts = nullptr;

  void Problem(const std::string& pointer, const std::string& expected, const std::string& found);
  // A short description of a JSON value for "found ...".
  static std::string Describe(const nlohmann::json& v);

  // Value parsers; each reports its own problem and returns false. A float is finite as a
  // single-precision float and within bounds; an integer within bounds.
  bool ReadFloat(const nlohmann::json& v, const std::string& ptr, float& out,
                 const FieldBounds& bounds = field_bounds::kAny);
  bool ReadInt(const nlohmann::json& v, const std::string& ptr, int& out,
               const FieldBounds& bounds = field_bounds::kAny);
  bool ReadFloats(const nlohmann::json& v, const std::string& ptr, float* out, int n,
                  const FieldBounds& bounds = field_bounds::kAny);
  bool ReadColor(const nlohmann::json& v, const std::string& ptr, Rgba& out);
  // "asset:kind/name" -> the asset already made, checked with accepts.
  Asset* ReadAsset(const nlohmann::json& v, const std::string& ptr, const char* typeName,
                   bool (*accepts)(const Asset*));
  // A path relative to the level folder that stays inside it; empty (with a problem) if not.
  std::string SafeFilePath(const nlohmann::json& v, const std::string& ptr);
  // "/A/B", "template:T/B", ".", "./A", "../A" relative to holder.
  SceneObject* ResolveObject(const std::string& path, SceneObject* holder) const;
};

// "1..10000", "0.01..3600": a range as the messages and the documentation write it.
std::string DescribeBounds(const FieldBounds& bounds);

// JSON pointer escaping of one key.
std::string PointerKey(const std::string& key);
