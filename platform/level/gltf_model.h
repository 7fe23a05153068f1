#pragma once
#include <memory>
#include <string>
#include <vector>

class Mesh;

namespace tinygltf {
class Model;
}

// A glTF 2.0 file (.glb, or .gltf with its buffers embedded as data URIs) read once, from which
// a level takes meshes by name. Nothing outside the file is read: a buffer or image that names
// another file is refused, so a model cannot reach beyond the level's folder.
//
// glTF is right-handed with counter-clockwise front faces; the engine is left-handed with
// clockwise ones. Extract mirrors x (the same shape in the engine's axes), reverses each
// triangle's order and flips v (glTF's texture origin is the top row).
class GltfModel {
 public:
  GltfModel();
  ~GltfModel();
  GltfModel(const GltfModel&) = delete;
  GltfModel& operator=(const GltfModel&) = delete;

  // Reads and parses the file. False with a one-line reason in error.
  bool Open(const std::string& file, std::string& error);
  // The names of the file's meshes, in file order.
  std::vector<std::string> MeshNames() const;
  // Replaces out's contents with the named mesh: every triangle primitive merged, in the mesh's
  // own frame (node transforms are the level's business). False with a reason, out untouched.
  bool Extract(const std::string& meshName, Mesh& out, std::string& error) const;

 private:
  std::unique_ptr<tinygltf::Model> model_;
};
