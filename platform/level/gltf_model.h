#pragma once
#include <cstddef>
#include <memory>
#include <string>
#include <vector>

class LevelFiles;
class Mesh;
struct GltfDocument;  // what the file says, parsed and checked


// A glTF 2.0 file (.glb, or .gltf with its buffers embedded as data URIs or in files beside
// it) read once, from which a level takes meshes by name. A buffer file must lie inside the
// level's folder (links resolved first); images are never read (models take their colours from
// the level's materials).
//
// Read on the JSON library the level files use, which keeps the page small. Before the JSON
// parser sees a byte, the file is checked here: a binary file's chunks must lie inside it and
// the JSON must nest at most 64 deep (the parser recurses); then every buffer view must lie
// inside its buffer, every buffer hold the bytes it declares, and every accessor be read only
// inside its view. Every size is computed with overflow checks.
//
// glTF is right-handed with counter-clockwise front faces; the engine is left-handed with
// clockwise ones. Extract mirrors x (the same shape in the engine's axes), reverses each
// triangle's order and flips v (glTF's texture origin is the top row).
//
// Each failure sets expected (what the file should have been) and found (what it was, naming
// the accessor and the reason), as the loader's problem lines say them.
class GltfModel {
 public:
  GltfModel();
  ~GltfModel();
  GltfModel(const GltfModel&) = delete;
  GltfModel& operator=(const GltfModel&) = delete;

  // Reads, checks and parses the file; folder is the level's folder that buffer files must
  // stay inside; files, when given, reads (and keeps) every byte.
  bool Open(const std::string& file, const std::string& folder, LevelFiles* files, std::string& expected,
            std::string& found);
  // The names of the file's meshes, in file order.
  std::vector<std::string> MeshNames() const;
  // The vertices and triangles Extract would make of the named mesh, from the accessors'
  // counts alone (nothing decoded), so that budgets are checked first.
  bool Count(const std::string& meshName, size_t& vertices, size_t& triangles, std::string& expected,
             std::string& found) const;
  // Replaces out's contents with the named mesh: every triangle primitive merged, in the mesh's
  // own frame (node transforms are the level's business). False with a reason, out untouched.
  bool Extract(const std::string& meshName, Mesh& out, std::string& expected, std::string& found) const;

  // The deepest nesting of arrays and objects the JSON part may have.
  static constexpr int kMaxDepth = 64;

 private:
  std::unique_ptr<GltfDocument> model_;
};
