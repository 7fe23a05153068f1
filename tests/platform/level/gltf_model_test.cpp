// glTF meshes: the axes and faces the engine gets, and files the loader refuses.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/level/gltf_model.h"
#include "platform/level/level_loader.h"
#include "platform/render/mesh.h"
#include "platform/scene/engine.h"
#include "platform/scene/world.h"

namespace fs = std::filesystem;

namespace {

// Takes three bytes at a time as one 24-bit number and writes it as four 6-bit letters. Missing
// bytes at the end count as 0 and their letters become '=': the single byte 1 gives 0x010000,
// hence "AQ==".
std::string Base64(const std::vector<unsigned char>& in) {
  static const char* const abc = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  std::string out;
  for (size_t i = 0; i < in.size(); i += 3) {
    // The size checks keep the last group from reading past the end, when the length isn't a
    // multiple of 3.
    const uint32_t n = (uint32_t(in[i]) << 16) | (i + 1 < in.size() ? uint32_t(in[i + 1]) << 8 : 0) |
                       (i + 2 < in.size() ? uint32_t(in[i + 2]) : 0);
    out += abc[(n >> 18) & 63];
    out += abc[(n >> 12) & 63];
    out += i + 1 < in.size() ? abc[(n >> 6) & 63] : '=';
    out += i + 2 < in.size() ? abc[n & 63] : '=';
  }
  return out;
}

// Appends the values' bytes as they lie in memory. glTF buffers are little-endian, so this needs a
// little-endian machine. The calls name T because plain literals such as 0 and 1 would otherwise
// make it int.
template <class T>
void Put(std::vector<unsigned char>& b, std::initializer_list<T> values) {
  for (T v : values) {
    unsigned char raw[sizeof(T)];
    std::memcpy(raw, &v, sizeof(T));
    b.insert(b.end(), raw, raw + sizeof(T));
  }
}

// One triangle in glTF's frame, counter-clockwise seen from +z (its front), with uvs and
// without normals; a second mesh "other" reuses it. Parts of the text can be swapped for faults.
struct Fixture {
  // Empty means that the triangle's own data is embedded as base64; other text is used as the
  // buffer's address as it stands.
  std::string uri;
  // Only the count the file claims: the buffer keeps three indices whatever this says.
  int indexCount = 3;
  // Goes into the index data itself. With three vertices, 2 is the highest valid index.
  int lastIndex = 2;
  // glTF's primitive mode: 4 is triangles, 1 is lines.
  int mode = 4;

  // Builds the buffer first and then the JSON that describes it. The two must agree: the views
  // start at bytes 0, 36 and 60 after the 36 bytes of positions and 24 of uvs, and the total is
  // 68. Component type 5126 is float and 5123 is unsigned short.
  std::string Text() const {
    std::vector<unsigned char> b;
    Put<float>(b, {0, 0, 0, 1, 0, 0, 0, 1, 0});    // positions, 36 bytes
    Put<float>(b, {0, 0, 1, 0, 0, 1});             // uvs, 24 bytes
    // Three 2-byte indices take 6 bytes, which is the length of their view; the extra 0 fills the
    // buffer up to a multiple of 4.
    Put<uint16_t>(b, {0, 1, static_cast<uint16_t>(lastIndex), 0});  // indices (+ padding), 8 bytes
    const std::string data = uri.empty() ? "data:application/octet-stream;base64," + Base64(b) : uri;
    return R"({"asset": {"version": "2.0"},
      "buffers": [{"byteLength": 68, "uri": ")" + data + R"("}],
      "bufferViews": [{"buffer": 0, "byteOffset": 0, "byteLength": 36},
                      {"buffer": 0, "byteOffset": 36, "byteLength": 24},
                      {"buffer": 0, "byteOffset": 60, "byteLength": 6}],
      "accessors": [{"bufferView": 0, "componentType": 5126, "count": 3, "type": "VEC3",
                     "min": [0, 0, 0], "max": [1, 1, 0]},
                    {"bufferView": 1, "componentType": 5126, "count": 3, "type": "VEC2"},
                    {"bufferView": 2, "componentType": 5123, "count": )" +
           std::to_string(indexCount) + R"(, "type": "SCALAR"}],
      "meshes": [{"name": "tri", "primitives": [{"attributes": {"POSITION": 0, "TEXCOORD_0": 1},
                                                 "indices": 2, "mode": )" +
           std::to_string(mode) + R"(}]},
                 {"name": "other", "primitives": [{"attributes": {"POSITION": 0}, "indices": 2}]}]})";
  }
};

class GltfModelTest : public ::testing::Test {
 protected:
  // The process id keeps parallel runs apart. The models folder is made here because writing a
  // file doesn't create its folder.
  void SetUp() override {
    dir = fs::temp_directory_path() / ("gltf_model_test_" + std::to_string(::getpid()));
    fs::create_directories(dir / "models");
  }
  void TearDown() override { fs::remove_all(dir); }

  // Replaces a file of the same name, so a loop can reuse one name for its cases, and returns the
  // full path for Open.
  std::string Write(const std::string& name, const std::string& text) {
    std::ofstream(dir / name, std::ios::binary) << text;
    return (dir / name).string();
  }

  fs::path dir;
  // Declared in the fixture so that it outlives the worlds the tests build on it.
  Engine engine;
};

TEST_F(GltfModelTest, MeshKeepsItsShapeAndFrontInTheEnginesAxes) {
  GltfModel model;
  std::string error;
  ASSERT_TRUE(model.Open(Write("m.gltf", Fixture{}.Text()), error)) << error;
  EXPECT_EQ(model.MeshNames(), (std::vector<std::string>{"tri", "other"}));
  Mesh mesh;
  ASSERT_TRUE(model.Extract("tri", mesh, error)) << error;
  // Stops here on a wrong count, since the lines below index into the arrays.
  ASSERT_EQ(mesh.positions.size(), 3u);
  // x mirrored: glTF's +x (the model's left) is the engine's -x.
  EXPECT_EQ(mesh.positions[1], Vec3(-1, 0, 0));
  EXPECT_EQ(mesh.LocalBounds().Min(), Vec3(-1, 0, 0));
  // v flipped: glTF's top row is the engine's v = 1.
  EXPECT_EQ(mesh.uvs[0], Vec2(0, 1));
  EXPECT_EQ(mesh.uvs[1], Vec2(1, 1));
  // The front still faces +z: the computed normals and the clockwise order agree.
  for (const Vec3& n : mesh.normals) EXPECT_NEAR(glm::distance(n, Vec3(0, 0, 1)), 0, 1e-6f);
  // Mirroring x alone would turn the triangle round: (0, 0, 0), (-1, 0, 0), (0, 1, 0) in the
  // file's order have the cross product (0, 0, -1). A positive result therefore means that the
  // index order was reversed as well.
  const Vec3 a = mesh.positions[mesh.indices[0]], b = mesh.positions[mesh.indices[1]],
             c = mesh.positions[mesh.indices[2]];
  EXPECT_GT(glm::dot(glm::cross(b - a, c - a), Vec3(0, 0, 1)), 0);
}

TEST_F(GltfModelTest, RefusesFilesThatReachOutsideOrBeyondTheirData) {
  struct Case {
    const char* what;
    Fixture fixture;
    // Whether Open succeeds. The foreign buffer is refused there, while the other faults concern a
    // single mesh and show up in Extract.
    bool opens;
    const char* message;
  };
  // Each fixture differs from the good one in a single field, so the message can only come from
  // that fault.
  Fixture outside, beyond, badIndex, lines, partial;
  outside.uri = "../secret.bin";
  // Forty indices of 2 bytes need 80 bytes, and the view has 6.
  beyond.indexCount = 40;
  badIndex.lastIndex = 7;
  lines.mode = 1;
  // Two indices fit the view but don't make up a triangle.
  partial.indexCount = 2;
  const Case cases[] = {
      {"a buffer in another file", outside, false, "only embedded data is read"},
      {"more indices than the view holds", beyond, true, "reaches beyond its buffer"},
      {"an index past the vertices", badIndex, true, "indices below the vertex count"},
      {"lines, not triangles", lines, true, "triangle primitives only"},
      {"a broken triangle", partial, true, "whole triangles"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    GltfModel model;
    std::string error;
    const bool opened = model.Open(Write("m.gltf", c.fixture.Text()), error);
    ASSERT_EQ(opened, c.opens) << error;
    Mesh mesh;
    if (opened) {
      EXPECT_FALSE(model.Extract("tri", mesh, error));
    }
    EXPECT_NE(error.find(c.message), std::string::npos) << error;
    // A refused mesh leaves the caller's mesh empty, not half filled.
    EXPECT_TRUE(mesh.positions.empty());
  }
}

TEST_F(GltfModelTest, LevelNamesAModelMeshOrGetsOneLinePerProblem) {
  // Written once for the whole test; the cases differ in the level text alone.
  Write("models/m.gltf", Fixture{}.Text());
  Write("models/junk.glb", "glTF not really");
  const std::string good = R"({"assets": {"meshes": {"t": {"file": "models/m.gltf", "mesh": "tri"}}}, "objects": []})";
  {
    World world{engine};
    LevelLoader loader;
    ASSERT_TRUE(loader.LoadText(world, good, "level.json", dir.string())) << loader.Errors()[0];
    // Assets are looked up as section/name, without the "asset:" that references in a level carry.
    auto* mesh = dynamic_cast<Mesh*>(world.FindAsset("meshes/t"));
    ASSERT_TRUE(mesh);
    EXPECT_EQ(mesh->TriangleCount(), 1);
  }
  struct Case {
    const char* asset;
    const char* line;
  };
  // The mesh name may not be left out here, because the file holds two meshes and the loader
  // doesn't choose one. The message for a wrong name lists the names there are.
  const Case cases[] = {
      {R"({"file": "models/m.gltf", "mesh": "torus"})",
       "/assets/meshes/t/mesh: expected one of the file's meshes (tri, other), found \"torus\""},
      {R"({"file": "models/m.gltf"})",
       "/assets/meshes/t: expected a \"mesh\" name for a file of 2 meshes, found none"},
      {R"({"file": "../m.gltf", "mesh": "tri"})",
       "/assets/meshes/t/file: expected a file path inside the level's folder, found \"../m.gltf\""},
      {R"({"file": "models/none.glb", "mesh": "tri"})",
       "/assets/meshes/t/file: expected a readable glTF file, found \"models/none.glb\""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.asset);
    World world{engine};
    LevelLoader loader;
    const std::string text = std::string(R"({"assets": {"meshes": {"t": )") + c.asset + R"(}}, "objects": []})";
    EXPECT_FALSE(loader.LoadText(world, text, "level.json", dir.string()));
    // One fault gives one line: a refused file brings no further complaint about its mesh.
    ASSERT_EQ(loader.Errors().size(), 1u);
    EXPECT_EQ(loader.Errors()[0], std::string("level.json: ") + c.line);
  }
  World world{engine};
  LevelLoader loader;
  // The text in brackets after this message gives the detailed reason, so only the start is
  // compared.
  EXPECT_FALSE(loader.LoadText(world, R"({"assets": {"meshes": {"t": {"file": "models/junk.glb"}}}, "objects": []})",
                               "level.json", dir.string()));
  ASSERT_EQ(loader.Errors().size(), 1u);
  EXPECT_NE(loader.Errors()[0].find("/assets/meshes/t/file: expected a glTF 2.0 file ("), std::string::npos)
      << loader.Errors()[0];
}

}  // namespace
