#include "platform/level/gltf_model.h"

// The implementation of the header-only parser lives in this one file. Images are never
// decoded (models take their colours from the level's materials) and no file system is used:
// the bytes are read here and handed over.
#include <fstream>  // the parser's writer needs it even without its file system

#define TINYGLTF_IMPLEMENTATION
#define TINYGLTF_NO_STB_IMAGE
#define TINYGLTF_NO_STB_IMAGE_WRITE
#define TINYGLTF_NO_EXTERNAL_IMAGE
#define TINYGLTF_NO_FS
#include <tiny_gltf.h>

#include <cmath>
#include <cstring>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <utility>

#include "platform/core/file_read.h"
#include "platform/level/level_files.h"
#include "platform/render/mesh.h"

namespace fs = std::filesystem;

namespace {

// Far above any model a phone game ships; a file beyond it is refused before it is read. The
// buffer files of a .gltf share the same allowance.
constexpr size_t kMaxFileBytes = 32 << 20;

std::string Quoted(const std::string& s) { return nlohmann::json(s).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace); }

bool Inside(const fs::path& base, const fs::path& full) {
  const std::string b = base.string(), f = full.string();
  return f.compare(0, b.size(), b) == 0 && (f.size() == b.size() || b.empty() || b.back() == '/' || f[b.size()] == '/');
}

// What the buffer files of one .gltf may read: files inside the level's folder, regular, and
// no more bytes in all than a model file may hold.
struct BufferFiles {
  fs::path folder;  // canonical
  size_t allowance = kMaxFileBytes;
  std::string refusal;  // the first file refused, for the message
  LevelFiles* files = nullptr;
};

// Every outside file "exists", so that the read is attempted and refused here with the reason.
bool AnyFileExists(const std::string&, void*) { return true; }
std::string SamePath(const std::string& p, void*) { return p; }
bool ReadBufferFile(std::vector<unsigned char>* out, std::string* err, const std::string& path, void* user) {
  auto& files = *static_cast<BufferFiles*>(user);
  std::error_code ec;
  // Links are resolved before anything is opened: one inside the folder must not lead out.
  const fs::path full = fs::weakly_canonical(fs::path(path), ec);
  std::string bytes, found;
  if (ec || !Inside(files.folder, full)) {
    found = "outside the level's folder";
  } else if (ReadLevelFile(files.files, full.string(), files.allowance, bytes, found)) {
    files.allowance -= bytes.size();
    out->assign(bytes.begin(), bytes.end());
    return true;
  }
  if (files.refusal.empty()) files.refusal = "the buffer file " + Quoted(fs::path(path).filename().string()) + ", " + found;
  if (err) *err += found;
  return false;
}
bool NoFileWrite(std::string*, const std::string&, const std::vector<unsigned char>&, void*) {
  return false;
}
bool NoImage(tinygltf::Image*, const int, std::string*, std::string*, int, int,
             const unsigned char*, int, void*) {
  return true;  // images are ignored, not an error
}

uint32_t U32(const std::string& b, size_t at) {
  return uint32_t(uint8_t(b[at])) | uint32_t(uint8_t(b[at + 1])) << 8 | uint32_t(uint8_t(b[at + 2])) << 16 |
         uint32_t(uint8_t(b[at + 3])) << 24;
}

// A binary file's layout: a 12-byte header, a JSON chunk and an optional BIN chunk, each with
// its 8-byte header, all inside the length the header gives, itself inside the file.
bool CheckChunks(const std::string& b, size_t& jsonAt, size_t& jsonSize, std::string& found) {
  if (b.size() < 20) {
    found = "a file of " + std::to_string(b.size()) + " bytes, shorter than a binary header";
    return false;
  }
  const uint64_t length = U32(b, 8), json = U32(b, 12);
  if (U32(b, 4) != 2) {
    found = "a binary container of version " + std::to_string(U32(b, 4));
    return false;
  }
  if (length > b.size()) {
    found = "a header giving " + std::to_string(length) + " bytes, " + std::to_string(b.size()) + " in the file";
    return false;
  }
  if (U32(b, 16) != 0x4E4F534A || json < 2 || 20 + json > length) {
    found = "a first chunk that is not JSON inside the file";
    return false;
  }
  const uint64_t bin = 20 + json;
  if (bin < length) {
    if (bin + 8 > length) {
      found = "a chunk header cut short at byte " + std::to_string(bin);
      return false;
    }
    const uint64_t binLength = U32(b, static_cast<size_t>(bin));
    if (U32(b, static_cast<size_t>(bin) + 4) != 0x004E4942) {
      found = "a second chunk that is not BIN";
      return false;
    }
    if (bin + 8 + binLength > length) {
      found = "a BIN chunk of " + std::to_string(binLength) + " bytes with " + std::to_string(length - bin - 8) +
              " left in the file";
      return false;
    }
  }
  jsonAt = 20;
  jsonSize = static_cast<size_t>(json);
  return true;
}

// The nesting of arrays and objects, counted over the text before any parser recurses into it.
bool CheckDepth(const char* text, size_t size, std::string& found) {
  int depth = 0;
  bool inString = false;
  for (size_t i = 0; i < size; ++i) {
    const char c = text[i];
    if (inString) {
      if (c == '\\') ++i;
      else if (c == '"') inString = false;
    } else if (c == '"') {
      inString = true;
    } else if (c == '[' || c == '{') {
      if (++depth > GltfModel::kMaxDepth) {
        found = "nesting deeper than " + std::to_string(GltfModel::kMaxDepth) + " at byte " + std::to_string(i);
        return false;
      }
    } else if (c == ']' || c == '}') {
      --depth;
    }
  }
  return true;
}

// A whole number of at least 0 in a glTF object, or its default when absent.
bool Size(const nlohmann::json& o, const char* key, uint64_t fallback, uint64_t& out) {
  auto it = o.find(key);
  if (it == o.end()) {
    out = fallback;
    return true;
  }
  if (!it->is_number_unsigned()) return false;
  out = it->get<uint64_t>();
  return true;
}

// Every buffer view inside its buffer's declared length, every index to a view or a buffer in
// range: the parser indexes with them unchecked.
bool CheckViews(const nlohmann::json& doc, std::string& found) {
  if (!doc.is_object()) {
    found = "JSON that is not an object";
    return false;
  }
  auto list = [&](const char* key) -> const nlohmann::json* {
    auto it = doc.find(key);
    return it != doc.end() && it->is_array() ? &*it : nullptr;
  };
  std::vector<uint64_t> bufferBytes;
  if (const auto* buffers = list("buffers"))
    for (size_t i = 0; i < buffers->size(); ++i) {
      uint64_t n = 0;
      if (!(*buffers)[i].is_object() || !Size((*buffers)[i], "byteLength", UINT64_MAX, n) || n == UINT64_MAX) {
        found = "buffer " + std::to_string(i) + " without a byteLength";
        return false;
      }
      bufferBytes.push_back(n);
    }
  size_t views = 0;
  if (const auto* bufferViews = list("bufferViews")) {
    views = bufferViews->size();
    for (size_t i = 0; i < views; ++i) {
      const nlohmann::json& v = (*bufferViews)[i];
      const std::string name = "buffer view " + std::to_string(i);
      uint64_t buffer = 0, offset = 0, length = 0, stride = 0, end = 0;
      if (!v.is_object() || !Size(v, "buffer", UINT64_MAX, buffer) || buffer >= bufferBytes.size()) {
        found = name + " naming no buffer";
        return false;
      }
      if (!Size(v, "byteOffset", 0, offset) || !Size(v, "byteLength", UINT64_MAX, length) || length == UINT64_MAX ||
          !Size(v, "byteStride", 0, stride)) {
        found = name + " without whole byte counts";
        return false;
      }
      if (__builtin_add_overflow(offset, length, &end) || end > bufferBytes[buffer]) {
        found = name + " (" + std::to_string(length) + " bytes from " + std::to_string(offset) + ") beyond buffer " +
                std::to_string(buffer) + " of " + std::to_string(bufferBytes[buffer]) + " bytes";
        return false;
      }
      if (stride != 0 && (stride < 4 || stride > 252 || stride % 4 != 0)) {
        found = name + " with a stride of " + std::to_string(stride) + " (4..252, a multiple of 4)";
        return false;
      }
    }
  }
  for (const char* key : {"accessors", "images"})
    if (const auto* items = list(key))
      for (size_t i = 0; i < items->size(); ++i) {
        uint64_t view = 0;
        if (!(*items)[i].is_object() || !Size((*items)[i], "bufferView", 0, view) ||
            ((*items)[i].contains("bufferView") && view >= views)) {
          found = std::string(key).substr(0, std::strlen(key) - 1) + " " + std::to_string(i) + " naming no buffer view";
          return false;
        }
      }
  return true;
}

// Where one accessor's elements lie in its buffer, checked to stay inside it.
struct View {
  const unsigned char* data = nullptr;
  size_t count = 0;
  size_t stride = 0;
};

// Which attribute of which mesh an accessor is read for, for the messages.
std::string AccessorName(int index, const char* role, const std::string& mesh) {
  return "accessor " + std::to_string(index) + " (" + role + " of mesh " + Quoted(mesh) + ")";
}

bool AccessorView(const tinygltf::Model& m, int index, int type, const std::vector<int>& componentTypes,
                  const char* role, const std::string& mesh, View& out, std::string& found) {
  if (index < 0 || static_cast<size_t>(index) >= m.accessors.size()) {
    found = "an accessor index " + std::to_string(index) + " out of range for the " + role + " of mesh " + Quoted(mesh);
    return false;
  }
  const std::string name = AccessorName(index, role, mesh);
  const tinygltf::Accessor& a = m.accessors[static_cast<size_t>(index)];
  bool typeOk = false;
  for (int ct : componentTypes) typeOk = typeOk || a.componentType == ct;
  if (a.type != type || !typeOk) {
    found = name + " of an unsupported element type";
    return false;
  }
  if (a.sparse.isSparse || a.bufferView < 0 || static_cast<size_t>(a.bufferView) >= m.bufferViews.size()) {
    found = name + " without a plain buffer view";
    return false;
  }
  const tinygltf::BufferView& bv = m.bufferViews[static_cast<size_t>(a.bufferView)];
  if (bv.buffer < 0 || static_cast<size_t>(bv.buffer) >= m.buffers.size()) {
    found = name + ": buffer view " + std::to_string(a.bufferView) + " names no buffer";
    return false;
  }
  const std::vector<unsigned char>& buf = m.buffers[static_cast<size_t>(bv.buffer)].data;
  const size_t elem = static_cast<size_t>(tinygltf::GetComponentSizeInBytes(static_cast<uint32_t>(a.componentType))) *
                      static_cast<size_t>(tinygltf::GetNumComponentsInType(static_cast<uint32_t>(a.type)));
  const size_t stride = bv.byteStride ? bv.byteStride : elem;
  if (stride < elem) {
    found = name + ": a stride of " + std::to_string(stride) + " bytes for elements of " + std::to_string(elem);
    return false;
  }
  // (count - 1) * stride + elem bytes from the accessor's offset: each step checked, so that a
  // count chosen to wrap the product cannot pass as a small size.
  size_t need = 0, viewEnd = 0, accessorEnd = 0, start = 0;
  if (a.count > 0 && (__builtin_mul_overflow(a.count - 1, stride, &need) || __builtin_add_overflow(need, elem, &need))) {
    found = name + ": " + std::to_string(a.count) + " elements of " + std::to_string(stride) +
            " bytes overflow a 64-bit size";
    return false;
  }
  if (__builtin_add_overflow(bv.byteOffset, bv.byteLength, &viewEnd) || viewEnd > buf.size() ||
      __builtin_add_overflow(a.byteOffset, need, &accessorEnd) || accessorEnd > bv.byteLength ||
      __builtin_add_overflow(bv.byteOffset, a.byteOffset, &start)) {
    found = name + ": " + std::to_string(a.count) + " elements of " + std::to_string(stride) +
            " bytes reach beyond its buffer";
    return false;
  }
  out = {buf.data() + start, a.count, stride};
  return true;
}

template <class T>
T ReadAt(const View& v, size_t i, size_t component = 0) {
  T x;
  std::memcpy(&x, v.data + i * v.stride + component * sizeof(T), sizeof(T));
  return x;
}

// The first non-finite float of an accessor's elements, or -1.
long NonFinite(const View& v, size_t components) {
  for (size_t i = 0; i < v.count; ++i)
    for (size_t c = 0; c < components; ++c)
      if (!std::isfinite(ReadAt<float>(v, i, c))) return static_cast<long>(i);
  return -1;
}

const tinygltf::Mesh* FindMesh(const tinygltf::Model& g, const std::string& name) {
  for (const tinygltf::Mesh& m : g.meshes)
    if (m.name == name) return &m;
  return nullptr;
}

// The views of one triangle primitive's attributes and indices, each checked to lie inside its
// buffer; nothing is decoded.
struct PrimitiveViews {
  View p, n, t, idx;
  int pos = -1, nor = -1, tex = -1;
};

bool Views(const tinygltf::Model& g, const tinygltf::Primitive& prim, const std::string& meshName,
           PrimitiveViews& v, std::string& expected, std::string& found) {
  const std::string quoted = Quoted(meshName);
  expected = "a glTF 2.0 mesh of triangles whose accessors lie inside their buffers";
  if (prim.mode != TINYGLTF_MODE_TRIANGLES) {
    expected = "triangle primitives only";
    found = "mode " + std::to_string(prim.mode) + " in mesh " + quoted;
    return false;
  }
  auto pos = prim.attributes.find("POSITION");
  if (pos == prim.attributes.end()) {
    expected = "a POSITION attribute in every primitive";
    found = "none in a primitive of mesh " + quoted;
    return false;
  }
  v.pos = pos->second;
  const std::vector<int> floats{TINYGLTF_COMPONENT_TYPE_FLOAT};
  if (!AccessorView(g, v.pos, TINYGLTF_TYPE_VEC3, floats, "POSITION", meshName, v.p, found)) return false;
  if (auto nor = prim.attributes.find("NORMAL"); nor != prim.attributes.end()) {
    v.nor = nor->second;
    if (!AccessorView(g, v.nor, TINYGLTF_TYPE_VEC3, floats, "NORMAL", meshName, v.n, found)) return false;
  }
  if (auto tex = prim.attributes.find("TEXCOORD_0"); tex != prim.attributes.end()) {
    v.tex = tex->second;
    if (!AccessorView(g, v.tex, TINYGLTF_TYPE_VEC2, floats, "TEXCOORD_0", meshName, v.t, found)) return false;
  }
  if ((v.n.data && v.n.count != v.p.count) || (v.t.data && v.t.count != v.p.count)) {
    expected = "attributes of one length";
    found = "attributes of different lengths in mesh " + quoted;
    return false;
  }
  if (prim.indices >= 0 &&
      !AccessorView(g, prim.indices, TINYGLTF_TYPE_SCALAR,
                    {TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE, TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT,
                     TINYGLTF_COMPONENT_TYPE_UNSIGNED_INT},
                    "indices", meshName, v.idx, found))
    return false;
  return true;
}

}  // namespace

GltfModel::GltfModel() = default;
GltfModel::~GltfModel() = default;

bool GltfModel::Open(const std::string& file, const std::string& folder, LevelFiles* levelFiles, std::string& expected,
                     std::string& found) {
  std::string bytes;
  if (!ReadLevelFile(levelFiles, file, kMaxFileBytes, bytes, found)) {
    expected = "a glTF file of at most " + DescribeBytes(kMaxFileBytes);
    return false;
  }
  expected = "a glTF 2.0 file";
  const bool binary = bytes.size() >= 4 && std::memcmp(bytes.data(), "glTF", 4) == 0;
  size_t jsonAt = 0, jsonSize = bytes.size();
  if (binary && !CheckChunks(bytes, jsonAt, jsonSize, found)) {
    expected = "a glTF binary file whose chunks lie inside it";
    return false;
  }
  if (!CheckDepth(bytes.data() + jsonAt, jsonSize, found)) {
    expected = "a glTF 2.0 file nested at most " + std::to_string(kMaxDepth) + " deep";
    return false;
  }
  {
    nlohmann::json doc;
    try {
      doc = nlohmann::json::parse(bytes.begin() + static_cast<long>(jsonAt),
                                  bytes.begin() + static_cast<long>(jsonAt + jsonSize));
    } catch (const nlohmann::json::exception&) {
      found = "text that is not JSON";
      return false;
    }
    if (!CheckViews(doc, found)) {
      expected = "a glTF 2.0 file whose buffer views lie inside their buffers";
      return false;
    }
  }
  std::error_code ec;
  BufferFiles files;
  files.files = levelFiles;
  files.folder = fs::weakly_canonical(fs::path(folder.empty() ? "." : folder), ec);
  files.allowance = kMaxFileBytes - bytes.size();
  const std::string baseDir = fs::path(file).parent_path().string();
  tinygltf::TinyGLTF parser;
  parser.SetFsCallbacks({&AnyFileExists, &SamePath, &ReadBufferFile, &NoFileWrite, &files});
  parser.SetImageLoader(&NoImage, nullptr);
  auto model = std::make_unique<tinygltf::Model>();
  std::string err, warn;
  const auto* data = reinterpret_cast<const unsigned char*>(bytes.data());
  const bool ok = binary ? parser.LoadBinaryFromMemory(model.get(), &err, &warn, data,
                                                       static_cast<unsigned>(bytes.size()), baseDir)
                         : parser.LoadASCIIFromString(model.get(), &err, &warn, bytes.data(),
                                                      static_cast<unsigned>(bytes.size()), baseDir);
  if (!files.refusal.empty()) {
    expected = "a glTF 2.0 file whose buffer files are regular files inside the level's folder";
    found = files.refusal;
    return false;
  }
  if (!ok) {
    while (!err.empty() && (err.back() == '\n' || err.back() == ' ' || err.back() == ';')) err.pop_back();
    for (char& c : err)
      if (c == '\n') c = ' ';
    found = err.empty() ? std::string("a file the parser cannot read") : err;
    return false;
  }
  model_ = std::move(model);
  return true;
}

std::vector<std::string> GltfModel::MeshNames() const {
  std::vector<std::string> names;
  if (model_)
    for (const tinygltf::Mesh& m : model_->meshes) names.push_back(m.name);
  return names;
}

bool GltfModel::Count(const std::string& meshName, size_t& vertices, size_t& triangles, std::string& expected,
                      std::string& found) const {
  vertices = triangles = 0;
  const tinygltf::Mesh* mesh = model_ ? FindMesh(*model_, meshName) : nullptr;
  if (!mesh) {
    std::string names;
    for (const std::string& n : MeshNames()) names += (names.empty() ? "" : ", ") + n;
    expected = "one of the file's meshes (" + names + ")";
    found = Quoted(meshName);
    return false;
  }
  for (const tinygltf::Primitive& prim : mesh->primitives) {
    PrimitiveViews v;
    if (!Views(*model_, prim, meshName, v, expected, found)) return false;
    const size_t indices = prim.indices >= 0 ? v.idx.count : v.p.count;
    // Every primitive's vertices are copied, however many primitives share one accessor.
    if (__builtin_add_overflow(vertices, v.p.count, &vertices) ||
        __builtin_add_overflow(triangles, indices / 3, &triangles)) {
      vertices = triangles = SIZE_MAX;
      return true;
    }
  }
  return true;
}

bool GltfModel::Extract(const std::string& meshName, Mesh& out, std::string& expected, std::string& found) const {
  const tinygltf::Mesh* mesh = model_ ? FindMesh(*model_, meshName) : nullptr;
  if (!mesh) {
    std::string names;
    for (const std::string& n : MeshNames()) names += (names.empty() ? "" : ", ") + n;
    expected = "one of the file's meshes (" + names + ")";
    found = Quoted(meshName);
    return false;
  }
  expected = "a glTF 2.0 mesh of triangles whose accessors lie inside their buffers";
  Mesh m;
  const tinygltf::Model& g = *model_;
  const std::string quoted = Quoted(meshName);
  for (const tinygltf::Primitive& prim : mesh->primitives) {
    PrimitiveViews v;
    if (!Views(g, prim, meshName, v, expected, found)) return false;
    const View &p = v.p, &n = v.n, &t = v.t, &idx = v.idx;
    // A NaN or an infinity would reach the bounds, the culling and the colliders.
    const std::pair<const View*, std::pair<int, const char*>> checks[] = {
        {&p, {v.pos, "POSITION"}}, {&n, {v.nor, "NORMAL"}}, {&t, {v.tex, "TEXCOORD_0"}}};
    for (const auto& [view, what] : checks) {
      if (!view->data) continue;
      const long bad = NonFinite(*view, view == &t ? 2 : 3);
      if (bad >= 0) {
        expected = "finite positions, normals and texture coordinates";
        found = AccessorName(what.first, what.second, meshName) + ": element " + std::to_string(bad) +
                " is not a finite number";
        return false;
      }
    }
    const size_t base = m.positions.size();
    for (size_t i = 0; i < p.count; ++i) {
      m.positions.push_back({-ReadAt<float>(p, i, 0), ReadAt<float>(p, i, 1), ReadAt<float>(p, i, 2)});
      m.normals.push_back(n.data ? Vec3(-ReadAt<float>(n, i, 0), ReadAt<float>(n, i, 1), ReadAt<float>(n, i, 2))
                                 : Vec3(0, 0, 0));
      m.uvs.push_back(t.data ? Vec2(ReadAt<float>(t, i, 0), 1.0f - ReadAt<float>(t, i, 1)) : Vec2(0, 0));
    }
    const size_t first = m.indices.size();
    if (prim.indices >= 0) {
      const int ct = g.accessors[static_cast<size_t>(prim.indices)].componentType;
      for (size_t i = 0; i < idx.count; ++i) {
        const uint32_t v = ct == TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE    ? ReadAt<uint8_t>(idx, i)
                           : ct == TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT ? ReadAt<uint16_t>(idx, i)
                                                                          : ReadAt<uint32_t>(idx, i);
        if (v >= p.count) {
          expected = "indices below the vertex count";
          found = "index " + std::to_string(v) + " of " + std::to_string(p.count) + " vertices in mesh " + quoted;
          return false;
        }
        m.indices.push_back(static_cast<uint32_t>(base + v));
      }
    } else {
      for (size_t i = 0; i < p.count; ++i) m.indices.push_back(static_cast<uint32_t>(base + i));
    }
    if ((m.indices.size() - first) % 3 != 0) {
      expected = "whole triangles";
      found = std::to_string(m.indices.size() - first) + " indices in a primitive of mesh " + quoted;
      return false;
    }
    // glTF's front faces are counter-clockwise, the engine's clockwise: the mirror keeps what is
    // in front of what, so each triangle's order is reversed.
    for (size_t i = first; i < m.indices.size(); i += 3) std::swap(m.indices[i + 1], m.indices[i + 2]);
    if (!n.data) {
      // Without normals a primitive is shaded flat: each vertex takes the faces it is part of.
      for (size_t i = first; i < m.indices.size(); i += 3) {
        const Vec3 a = m.positions[m.indices[i]], b = m.positions[m.indices[i + 1]],
                   c = m.positions[m.indices[i + 2]];
        const Vec3 face = glm::cross(b - a, c - a);  // clockwise front faces in the engine's frame
        for (size_t k = 0; k < 3; ++k) m.normals[m.indices[i + k]] += face;
      }
      for (size_t i = base; i < m.normals.size(); ++i) {
        const float len = glm::length(m.normals[i]);
        m.normals[i] = len > 0 && std::isfinite(len) ? m.normals[i] / len : Vec3(0, 1, 0);
      }
    }
  }
  if (m.indices.empty()) {
    expected = "at least one triangle";
    found = "none in mesh " + quoted;
    return false;
  }
  out.positions = std::move(m.positions);
  out.normals = std::move(m.normals);
  out.uvs = std::move(m.uvs);
  out.indices = std::move(m.indices);
  out.Changed();
  return true;
}
