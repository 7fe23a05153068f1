// Feeds arbitrary bytes to the reading a level's model file goes through: the checks in front
// of the glTF parser (chunks, nesting, buffer views), the parser, then every mesh counted and
// extracted as a level would take it. Everything must stay inside the bytes and end.
#include <sys/stat.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>

#include "platform/level/gltf_model.h"
#include "platform/render/mesh.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // The model is read from a file, as a level's is; one per process, rewritten each time.
  static const std::string dir = "/tmp/model_fuzz_" + std::to_string(::getpid());
  static const std::string file = [] {
    ::mkdir(dir.c_str(), 0700);
    return dir + "/m.glb";
  }();
  if (FILE* f = std::fopen(file.c_str(), "wb")) {
    std::fwrite(data, 1, size, f);
    std::fclose(f);
  }
  GltfModel model;
  std::string expected, found;
  if (!model.Open(file, dir, nullptr, expected, found)) return 0;
  for (const std::string& name : model.MeshNames()) {
    size_t vertices = 0, triangles = 0;
    // The level's budget for one file, checked before decoding as the loader does.
    if (!model.Count(name, vertices, triangles, expected, found) || vertices > (1u << 20) || triangles > (1u << 20))
      continue;
    Mesh mesh;
    model.Extract(name, mesh, expected, found);
  }
  return 0;
}
