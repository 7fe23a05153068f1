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

// Each group of three bytes is packed into 24 bits and read off as four 6-bit digits. Bytes
// missing at the end count as zero, and their digits are written as '='. The 68 bytes of Fixture
// make 22 full groups and one of two bytes: 92 characters, the last a single '='.
std::string Base64(const std::vector<unsigned char>& in) {
  static const char* const abc = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  std::string out;
  for (size_t i = 0; i < in.size(); i += 3) {
    const uint32_t n = (uint32_t(in[i]) << 16) | (i + 1 < in.size() ? uint32_t(in[i + 1]) << 8 : 0) |
                       (i + 2 < in.size() ? uint32_t(in[i + 2]) : 0);
    out += abc[(n >> 18) & 63];
    out += abc[(n >> 12) & 63];
    out += i + 1 < in.size() ? abc[(n >> 6) & 63] : '=';
    out += i + 2 < in.size() ? abc[n & 63] : '=';
  }
  return out;
}

// Appends the values as they lie in memory, so in the machine's own byte order. glTF buffers are
// little-endian, so the tests rely on a little-endian machine. Callers name T, because a list such
// as {0, 1} alone would give an int of four bytes instead of a float or a 16-bit index.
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
  // When empty, Text() embeds the data it builds as base64. Anything else is written as the
  // buffer's URI unchanged, and the built data is dropped.
  std::string uri;
  // Leaves the "uri" key out altogether, whatever uri holds.
  bool noUri = false;
  // Only what the JSON declares. The data Text() builds is 36 + 24 + 8 = 68 bytes whatever stands
  // here.
  int byteLength = 68;
  // The count of the index accessor alone. Its view stays 6 bytes long, room for three 16-bit
  // indices.
  int indexCount = 3;
  int lastIndex = 2;
  // 4 is glTF's mode for separate triangles. Mesh "other" writes no mode, which glTF takes as 4 as
  // well.
  int mode = 4;

  // The data is laid out first, and the JSON then describes it with fixed offsets 0, 36 and 60, so
  // a change to the order or size of the Put calls needs the same change in the views. The index
  // view leaves out the padding: the views end at byte 66 of 68.
  std::string Text() const {
    std::vector<unsigned char> b;
    Put<float>(b, {0, 0, 0, 1, 0, 0, 0, 1, 0});    // positions, 36 bytes
    Put<float>(b, {0, 0, 1, 0, 0, 1});             // uvs, 24 bytes
    // The cast is required: a braced list refuses to narrow an int that is not a constant.
    Put<uint16_t>(b, {0, 1, static_cast<uint16_t>(lastIndex), 0});  // indices (+ padding), 8 bytes
    const std::string data = uri.empty() ? "data:application/octet-stream;base64," + Base64(b) : uri;
    return R"({"asset": {"version": "2.0"},
      "buffers": [{"byteLength": )" + std::to_string(byteLength) + (noUri ? "" : R"(, "uri": ")" + data + "\"") + R"(}],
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

// Gives each test an empty level folder with a models folder in it. The process id in the name
// keeps test processes running at the same time apart; tests within one process use the same path
// in turn, so TearDown has to clear it.
class GltfModelTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir = fs::temp_directory_path() / ("gltf_model_test_" + std::to_string(::getpid()));
    fs::create_directories(dir / "models");
  }
  void TearDown() override { fs::remove_all(dir); }

  // The stream is a temporary, closed at the end of its statement, so the text is on disk before
  // the path is returned. An earlier file of that name is replaced, which the loops over cases
  // rely on.
  std::string Write(const std::string& name, const std::string& text) {
    std::ofstream(dir / name, std::ios::binary) << text;
    return (dir / name).string();
  }

  fs::path dir;
  Engine engine;
};

TEST_F(GltfModelTest, MeshKeepsItsShapeAndFrontInTheEnginesAxes) {
  GltfModel model;
  std::string error;
  std::string found;
  ASSERT_TRUE(model.Open(Write("m.gltf", Fixture{}.Text()), dir.string(), nullptr, error, found)) << error << found;
  EXPECT_EQ(model.MeshNames(), (std::vector<std::string>{"tri", "other"}));
  Mesh mesh;
  ASSERT_TRUE(model.Extract("tri", mesh, error, found)) << error << found;
  ASSERT_EQ(mesh.positions.size(), 3u);
  // x mirrored: glTF's +x (the model's left) is the engine's -x.
  EXPECT_EQ(mesh.positions[1], Vec3(-1, 0, 0));
  // The mirrored triangle spans x from -1 to 0. Without the mirroring the minimum would be (0, 0,
  // 0).
  EXPECT_EQ(mesh.LocalBounds().Min(), Vec3(-1, 0, 0));
  // v flipped: glTF's top row is the engine's v = 1.
  EXPECT_EQ(mesh.uvs[0], Vec2(0, 1));
  EXPECT_EQ(mesh.uvs[1], Vec2(1, 1));
  // The front still faces +z: the computed normals and the clockwise order agree.
  for (const Vec3& n : mesh.normals) EXPECT_NEAR(glm::distance(n, Vec3(0, 0, 1)), 0, 1e-6f);
  // The corners are taken through the indices, as the winding is a matter of their order and not
  // of how the vertices are stored.
  const Vec3 a = mesh.positions[mesh.indices[0]], b = mesh.positions[mesh.indices[1]],
             c = mesh.positions[mesh.indices[2]];
  // After mirroring, the vertices are (0, 0, 0), (-1, 0, 0) and (0, 1, 0). Read in the file's
  // order 0, 1, 2 their cross product is (0, 0, -1), so this holds only if the loader also
  // reverses the order: 0, 2, 1 gives (0, 0, 1).
  EXPECT_GT(glm::dot(glm::cross(b - a, c - a), Vec3(0, 0, 1)), 0);
}

// Each fixture is the sound one with a single fault. The opens flag says which step has to find
// it: faults of the buffers stop Open, while those of accessors, indices and primitives appear
// when Extract reads the mesh.
TEST_F(GltfModelTest, RefusesFilesThatReachOutsideOrBeyondTheirData) {
  struct Case {
    const char* what;
    Fixture fixture;
    bool opens;
    const char* message;
  };
  Fixture outside, beyond, badIndex, lines, partial, notBase64, otherMedia, shortData, noUri, shortFile;
  // Leads from the level's folder to the file written beside it further down.
  outside.uri = "../secret.bin";
  // '*' is no base64 digit, so the media type passes and the data does not. The next one is the
  // reverse: sound base64 under the wrong media type.
  notBase64.uri = "data:application/octet-stream;base64,AAA*";
  otherMedia.uri = "data:text/plain;base64,AAAA";
  shortData.byteLength = 66;  // the views still fit, the data is longer than declared
  noUri.noUri = true;
  shortFile.uri = "short.bin";
  std::ofstream(dir / "short.bin", std::ios::binary) << std::string(60, '\0');
  // 40 indices of 2 bytes need 80 bytes, and the view has 6.
  beyond.indexCount = 40;
  badIndex.lastIndex = 7;
  lines.mode = 1;
  // Two indices are no multiple of three, so they leave a triangle unfinished.
  partial.indexCount = 2;
  // The file exists and has exactly the 68 bytes declared, so its place outside the folder is the
  // one reason left to refuse it.
  std::ofstream(dir.parent_path() / "secret.bin", std::ios::binary) << std::string(68, '\0');
  // The table copies the fixtures, so every change to them has to come before it.
  const Case cases[] = {
      {"a buffer file outside the level's folder", outside, false, "\"secret.bin\", outside the level's folder"},
      {"more indices than the view holds", beyond, true, "40 elements of 2 bytes reach beyond its buffer"},
      {"an index past the vertices", badIndex, true, "index 7 of 3 vertices"},
      {"lines, not triangles", lines, true, "mode 1 in mesh"},
      {"a broken triangle", partial, true, "2 indices in a primitive"},
      {"a data URI that is not base64", notBase64, false, "buffer 0 with a data URI that is not base64 binary data"},
      {"a data URI of another media type", otherMedia, false, "buffer 0 with a data URI that is not base64"},
      {"more data than the buffer declares", shortData, false, "buffer 0 of 68 bytes, declaring 66"},
      {"a text file's buffer without a URI", noUri, false, "buffer 0 of 68 bytes without a URI, and not a binary file"},
      {"a buffer file shorter than declared", shortFile, false, "buffer 0 of 60 bytes, declaring 68"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    GltfModel model;
    // The loader reports a problem in two halves, what it expected and what it found. The messages
    // of the table are looked for in the second.
    std::string expected, found;
    const bool opened = model.Open(Write("m.gltf", c.fixture.Text()), dir.string(), nullptr, expected, found);
    ASSERT_EQ(opened, c.opens) << expected << ", " << found;
    Mesh mesh;
    // A model that did not open has no mesh to extract, so its message comes from Open alone.
    if (opened) {
      EXPECT_FALSE(model.Extract("tri", mesh, expected, found));
    }
    EXPECT_NE(found.find(c.message), std::string::npos) << found;
    // A refused Extract must not leave half a mesh behind.
    EXPECT_TRUE(mesh.positions.empty());
  }
  // This file lies beside the test's folder, where TearDown does not reach.
  fs::remove(dir.parent_path() / "secret.bin");
}

// The same loader reached through a level: a mesh asset names a file and, where the file has
// several meshes, which one. A problem is placed at the key that caused it, or at the asset itself
// when the key is absent.
TEST_F(GltfModelTest, LevelNamesAModelMeshOrGetsOneLinePerProblem) {
  Write("models/m.gltf", Fixture{}.Text());
  // These 15 bytes begin as a binary glTF does, but end before the 12 bytes of the file header and
  // the 8 of a first chunk header are complete.
  Write("models/junk.glb", "glTF not really");
  const std::string good = R"({"assets": {"meshes": {"t": {"file": "models/m.gltf", "mesh": "tri"}}}, "objects": []})";
  {
    World world{engine};
    LevelLoader loader;
    ASSERT_TRUE(loader.LoadText(world, good, "level.json", dir.string())) << loader.Errors()[0];
    // Assets are looked up by kind and name, without the "asset:" that references in a level
    // carry.
    auto* mesh = dynamic_cast<Mesh*>(world.FindAsset("meshes/t"));
    ASSERT_TRUE(mesh);
    EXPECT_EQ(mesh->TriangleCount(), 1);
  }
  struct Case {
    const char* asset;
    const char* line;
  };
  const Case cases[] = {
      {R"({"file": "models/m.gltf", "mesh": "torus"})",
       "/assets/meshes/t/mesh: expected one of the file's meshes (tri, other), found \"torus\""},
      {R"({"file": "models/m.gltf"})",
       "/assets/meshes/t: expected a \"mesh\" name for a file of 2 meshes, found none"},
      {R"({"file": "../m.gltf", "mesh": "tri"})",
       "/assets/meshes/t/file: expected a file path inside the level's folder, found \"../m.gltf\""},
      {R"({"file": "models/none.glb", "mesh": "tri"})",
       "/assets/meshes/t/file: expected a glTF file of at most 32 MB, found \"models/none.glb\", nothing at that path"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.asset);
    World world{engine};
    LevelLoader loader;
    const std::string text = std::string(R"({"assets": {"meshes": {"t": )") + c.asset + R"(}}, "objects": []})";
    EXPECT_FALSE(loader.LoadText(world, text, "level.json", dir.string()));
    // Exactly one line: a mesh that failed must not cause further errors.
    ASSERT_EQ(loader.Errors().size(), 1u);
    EXPECT_EQ(loader.Errors()[0], std::string("level.json: ") + c.line);
  }
  World world{engine};
  LevelLoader loader;
  EXPECT_FALSE(loader.LoadText(world, R"({"assets": {"meshes": {"t": {"file": "models/junk.glb"}}}, "objects": []})",
                               "level.json", dir.string()));
  ASSERT_EQ(loader.Errors().size(), 1u);
  EXPECT_NE(loader.Errors()[0].find("/assets/meshes/t/file: expected a glTF binary file whose chunks lie inside it, found \"models/junk.glb\", a file of 15 bytes, shorter than a binary header"), std::string::npos)
      << loader.Errors()[0];
}

// A .gltf as an exporter writes it beside its .bin and image (models/make_models.py) loads from
// inside the level's folder; the same files reached from outside it through a link do not.
TEST_F(GltfModelTest, AGltfWithItsBufferFileBesideItLoadsFromInsideTheFolder) {
  const fs::path source = fs::path(SOURCE_DIR) / "tests/platform/level/models";
  for (const char* f : {"quad.gltf", "quad.bin", "quad.png"}) fs::copy_file(source / f, dir / "models" / f);
  // No "mesh" is named here, which is accepted although the same omission is refused for a file of
  // two meshes.
  const std::string level = R"({"assets": {"meshes": {"q": {"file": "models/quad.gltf"}}}, "objects": []})";
  {
    World world{engine};
    LevelLoader loader;
    ASSERT_TRUE(loader.LoadText(world, level, "level.json", dir.string())) << loader.Errors()[0];
    auto* mesh = dynamic_cast<Mesh*>(world.FindAsset("meshes/q"));
    ASSERT_TRUE(mesh);
    EXPECT_EQ(mesh->TriangleCount(), 2);
  }
  // The buffer file a link that leads out of the folder.
  const fs::path outside = dir.parent_path() / ("gltf_outside_" + std::to_string(::getpid()) + ".bin");
  // The file moves out and a link takes its name, so the path in quad.gltf still reads as one
  // inside the folder. Only following the link shows where the data lies.
  fs::rename(dir / "models/quad.bin", outside);
  fs::create_symlink(outside, dir / "models/quad.bin");
  World world{engine};
  LevelLoader loader;
  EXPECT_FALSE(loader.LoadText(world, level, "level.json", dir.string()));
  // Comparing the whole list also proves that there is no second error.
  EXPECT_EQ(loader.Errors(), std::vector<std::string>{
                                 "level.json: /assets/meshes/q/file: expected a glTF 2.0 file whose buffer files are "
                                 "regular files inside the level's folder, found \"models/quad.gltf\", the buffer file "
                                 "\"quad.bin\", outside the level's folder"});
  // Moved out of the test's folder, so TearDown would leave it.
  fs::remove(outside);
}

// A binary glTF of one triangle (and more unused vertices when asked): positions, normals,
// uvs and indices in its BIN chunk. The pieces a fault needs are swapped in: an accessor's
// count, a float, the BIN chunk's length, the JSON (deep extras, many primitives).
struct Glb {
  // At least 3, as Bytes() writes to the second and third vertex and the indices name 0, 1 and 2.
  int vertices = 3;
  // Text and not a number, so that a count too large for an int can be written as it stands.
  std::string positionCount;  // the accessor's count as written; the vertices when empty
  std::string indexCount = "3";
  std::string extras = "{}";
  float badFloat = 0;     // written over one float of the named attribute
  int badAt = -1;         // 0: a position, 1: a normal, 2: a uv
  int binLengthDelta = 0; // added to the BIN chunk's length field
  int bufferLengthDelta = 0;  // added to the buffer's byteLength
  int primitives = 1;
  std::string viewLength;  // of the positions' view; the data's when empty

  // Writes the header, the JSON chunk and the BIN chunk. The lengths come from the data really
  // built, and each delta or text field then falsifies one of them, so that a case differs from a
  // sound file in one place.
  std::string Bytes() const {
    const size_t n = static_cast<size_t>(vertices);
    std::vector<float> pos(n * 3, 0.0f), nor(n * 3, 0.0f), uv(n * 2, 0.0f);
    // The same triangle as in Fixture: x of vertex 1 and y of vertex 2 are 1. Further vertices
    // stay at the origin.
    pos[3] = 1, pos[7] = 1;
    for (size_t i = 0; i < n; ++i) nor[i * 3 + 2] = 1;
    uv[2] = 1, uv[5] = 1;
    // These slots decide the element named in the error: pos[4] belongs to vertex 1, nor[2] to
    // vertex 0 and uv[3] to vertex 1.
    if (badAt == 0) pos[4] = badFloat;
    if (badAt == 1) nor[2] = badFloat;
    if (badAt == 2) uv[3] = badFloat;
    std::vector<unsigned char> b;
    for (float f : pos) Put<float>(b, {f});
    for (float f : nor) Put<float>(b, {f});
    for (float f : uv) Put<float>(b, {f});
    Put<uint16_t>(b, {0, 1, 2, 0});
    // Byte sizes of the positions (the normals take as much) and of the uvs. With 3 vertices they
    // are 36 and 24, so the views start at 0, 36, 72 and 96, and the 8 bytes of indices bring the
    // buffer to 104.
    const size_t p = n * 12, u = n * 8;
    std::string prims;
    for (int i = 0; i < primitives; ++i)
      prims += std::string(i ? "," : "") + R"({"attributes": {"POSITION": 0, "NORMAL": 1, "TEXCOORD_0": 2}, "indices": 3})";
    auto str = [](size_t v) { return std::to_string(v); };
    std::string json = R"({"asset": {"version": "2.0"}, "extras": )" + extras + R"(,
      "buffers": [{"byteLength": )" + str(b.size() + static_cast<size_t>(bufferLengthDelta)) + R"(}],
      "bufferViews": [{"buffer": 0, "byteOffset": 0, "byteLength": )" + (viewLength.empty() ? str(p) : viewLength) + R"(},
                      {"buffer": 0, "byteOffset": )" + str(p) + R"(, "byteLength": )" + str(p) + R"(},
                      {"buffer": 0, "byteOffset": )" + str(2 * p) + R"(, "byteLength": )" + str(u) + R"(},
                      {"buffer": 0, "byteOffset": )" + str(2 * p + u) + R"(, "byteLength": 6}],
      "accessors": [{"bufferView": 0, "componentType": 5126, "count": )" +
                       (positionCount.empty() ? str(n) : positionCount) + R"(, "type": "VEC3"},
                    {"bufferView": 1, "componentType": 5126, "count": )" + str(n) + R"(, "type": "VEC3"},
                    {"bufferView": 2, "componentType": 5126, "count": )" + str(n) + R"(, "type": "VEC2"},
                    {"bufferView": 3, "componentType": 5123, "count": )" + indexCount + R"(, "type": "SCALAR"}],
      "meshes": [{"name": "tri", "primitives": [)" + prims + "]}]}";
    while (json.size() % 4) json += ' ';
    std::string out = "glTF";
    auto u32 = [&](size_t v) {
      const uint32_t x = static_cast<uint32_t>(v);
      out.append(reinterpret_cast<const char*>(&x), 4);
    };
    u32(2);
    // The whole file: 12 bytes of header and, for each chunk, 8 bytes of header and its data.
    // binLengthDelta is left out here, so only the chunk's own length is wrong.
    u32(12 + 8 + json.size() + 8 + b.size());
    u32(json.size());
    u32(0x4E4F534A);
    out += json;
    u32(b.size() + static_cast<size_t>(binLengthDelta));
    u32(0x004E4942);
    out.append(b.begin(), b.end());
    return out;
  }
};

// Each model goes through a whole level load and must give exactly one line. The sound file comes
// first, to show that the unchanged Glb loads and that a refusal is due to the one field a case
// changes.
TEST_F(GltfModelTest, HostileModelsAreRefusedWithTheFileTheAccessorAndTheReason) {
  struct Case {
    const char* what;
    Glb glb;
    std::string line;  // after "level.json: /assets/meshes/t"; empty: the model loads
  };
  Glb sound, wrapPositions, wrapIndices, deep, binPastEnd, viewPastBuffer, nanPosition, infNormal, nanUv, shared,
      bufferPastBin;
  // (count - 1) * 12 + 12 wraps past 2^64 to 20 bytes, which the view holds.
  wrapPositions.positionCount = "1537228672809129303";
  wrapIndices.indexCount = "9223372036854775809";  // (count - 1) * 2 wraps to 0
  // The brackets start 40 bytes into the JSON, inside an object that is itself level 1. The 64th
  // bracket is therefore the first at depth 65, at byte 40 + 63 = 103, the place the expected line
  // names.
  deep.extras = std::string(30000, '[') + std::string(30000, ']');
  binPastEnd.binLengthDelta = 8;  // counts past the end by its own header
  viewPastBuffer.viewLength = "1000";
  // The buffer now claims 108 bytes while the chunk still holds 104.
  bufferPastBin.bufferLengthDelta = 4;
  nanPosition.badAt = 0, nanPosition.badFloat = std::nanf("");
  infNormal.badAt = 1, infNormal.badFloat = INFINITY;
  // Negated, so that a NaN with its sign bit flipped is tried too.
  nanUv.badAt = 2, nanUv.badFloat = -std::nanf("");
  // 2000 primitives sharing one accessor of 600 vertices: each copies them, 1.2 million.
  shared.vertices = 600;
  // The file stays small, and its 2000 triangles are well within the limit. The vertices pass it:
  // 2000 * 600 = 1200000, above 1048576.
  shared.primitives = 2000;
  const std::string file = R"(found "models/m.glb", )";
  const Case cases[] = {
      {"a sound file", sound, ""},
      {"a position count whose byte size wraps", wrapPositions,
       "/mesh: expected a glTF 2.0 mesh of triangles whose accessors lie inside their buffers, " + file +
           "accessor 0 (POSITION of mesh \"tri\"): 1537228672809129303 elements of 12 bytes overflow a 64-bit size"},
      {"an index count whose byte size wraps", wrapIndices,
       "/mesh: expected a glTF 2.0 mesh of triangles whose accessors lie inside their buffers, " + file +
           "accessor 3 (indices of mesh \"tri\"): 9223372036854775809 elements of 2 bytes overflow a 64-bit size"},
      {"extras nested 30000 deep", deep,
       "/file: expected a glTF 2.0 file nested at most 64 deep, " + file + "nesting deeper than 64 at byte 103"},
      {"a BIN chunk longer than what follows", binPastEnd,
       "/file: expected a glTF binary file whose chunks lie inside it, " + file +
           "a BIN chunk of 112 bytes with 104 left in the file"},
      {"a buffer view past its buffer", viewPastBuffer,
       "/file: expected a glTF 2.0 file whose buffer views lie inside their buffers, " + file +
           "buffer view 0 (1000 bytes from 0) beyond buffer 0 of 104 bytes"},
      {"a buffer longer than the BIN chunk", bufferPastBin,
       "/file: expected a glTF 2.0 file, " + file + "buffer 0 of 108 bytes without a URI, and a BIN chunk of 104"},
      {"a NaN position", nanPosition,
       "/mesh: expected finite positions, normals and texture coordinates, " + file +
           "accessor 0 (POSITION of mesh \"tri\"): element 1 is not a finite number"},
      {"an infinite normal", infNormal,
       "/mesh: expected finite positions, normals and texture coordinates, " + file +
           "accessor 1 (NORMAL of mesh \"tri\"): element 0 is not a finite number"},
      {"a NaN texture coordinate", nanUv,
       "/mesh: expected finite positions, normals and texture coordinates, " + file +
           "accessor 2 (TEXCOORD_0 of mesh \"tri\"): element 1 is not a finite number"},
      {"2000 primitives sharing one accessor", shared,
       "/mesh: expected the meshes a level takes from one model file of at most 1048576 vertices and 1048576 "
       "triangles, found \"models/m.glb\" mesh \"tri\", 1200000 vertices and 2000 triangles after 0 and 0"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Write("models/m.glb", c.glb.Bytes());
    World world{engine};
    LevelLoader loader;
    const bool loaded = loader.LoadText(
        world, R"({"assets": {"meshes": {"t": {"file": "models/m.glb", "mesh": "tri"}}}, "objects": []})",
        "level.json", dir.string());
    // An empty line marks the case that has to load; there is no error to compare.
    if (c.line.empty()) {
      EXPECT_TRUE(loaded) << loader.Errors()[0];
      continue;
    }
    ASSERT_FALSE(loaded);
    ASSERT_EQ(loader.Errors().size(), 1u) << loader.Errors()[1];
    EXPECT_EQ(loader.Errors()[0], "level.json: /assets/meshes/t" + c.line);
  }
}

}  // namespace
