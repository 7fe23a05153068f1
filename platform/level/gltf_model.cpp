/*
 * Reads a glTF file into memory, parses it from there and converts a named mesh to the engine's
 * conventions. Open must succeed before Extract can find anything. Extract checks each accessor
 * against its buffer through AccessorView, reads elements with ReadAt and merges the mesh's
 * primitives into one vertex and index list. On the way it mirrors x, flips v, reverses the
 * triangle order and builds missing normals. Error texts are mostly phrased as what was expected,
 * for a caller to place in its own message.
 */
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

#include <cstring>
#include <utility>

#include "platform/render/mesh.h"

namespace {

// Far above any model a phone game ships; a file beyond it is refused before it is parsed.
constexpr std::streamoff kMaxFileBytes = 32 << 20;

// Every outside file "exists", so that the read is attempted and refused with the reason.
bool AnyFileExists(const std::string&, void*) { return true; }
std::string SamePath(const std::string& p, void*) { return p; }
// The reason is appended to the parser's error text; Open later trims the trailing separator.
bool NoFileRead(std::vector<unsigned char>*, std::string* err, const std::string& path, void*) {
  if (err) *err += "refers to the outside file \"" + path + "\" (only embedded data is read); ";
  return false;
}
bool NoFileWrite(std::string*, const std::string&, const std::vector<unsigned char>&, void*) {
  return false;
}
bool NoImage(tinygltf::Image*, const int, std::string*, std::string*, int, int,
             const unsigned char*, int, void*) {
  return true;  // images are ignored, not an error
}

// Where one accessor's elements lie in its buffer, checked to stay inside it.
struct View {
  // Stays null for an attribute the primitive lacks, which is how Extract tells whether normals
  // and texture coordinates were given.
  const unsigned char* data = nullptr;
  size_t count = 0;
  size_t stride = 0;
};

// Follows accessor, buffer view and buffer, checking each index before using it. Sparse accessors
// and those without a buffer view are refused, as their elements do not simply lie in a buffer. On
// failure out is left alone and error is set.
bool AccessorView(const tinygltf::Model& m, int index, int type, const std::vector<int>& componentTypes,
                  View& out, std::string& error) {
  if (index < 0 || static_cast<size_t>(index) >= m.accessors.size()) {
    error = "an accessor index out of range";
    return false;
  }
  const tinygltf::Accessor& a = m.accessors[static_cast<size_t>(index)];
  bool typeOk = false;
  for (int ct : componentTypes) typeOk = typeOk || a.componentType == ct;
  if (a.type != type || !typeOk) {
    error = "accessor " + std::to_string(index) + " has an unsupported element type";
    return false;
  }
  if (a.sparse.isSparse || a.bufferView < 0 || static_cast<size_t>(a.bufferView) >= m.bufferViews.size()) {
    error = "accessor " + std::to_string(index) + " has no plain buffer view";
    return false;
  }
  const tinygltf::BufferView& bv = m.bufferViews[static_cast<size_t>(a.bufferView)];
  if (bv.buffer < 0 || static_cast<size_t>(bv.buffer) >= m.buffers.size()) {
    error = "buffer view " + std::to_string(a.bufferView) + " names no buffer";
    return false;
  }
  const std::vector<unsigned char>& buf = m.buffers[static_cast<size_t>(bv.buffer)].data;
  const size_t elem = static_cast<size_t>(tinygltf::GetComponentSizeInBytes(static_cast<uint32_t>(a.componentType))) *
                      static_cast<size_t>(tinygltf::GetNumComponentsInType(static_cast<uint32_t>(a.type)));
  // A stride of zero means tightly packed elements, so the element size is used: 12 bytes for
  // three floats.
  const size_t stride = bv.byteStride ? bv.byteStride : elem;
  const size_t start = bv.byteOffset + a.byteOffset;
  // The last element needs its own bytes but not the gap after it: 3 elements of 12 bytes with
  // stride 16 need 2 * 16 + 12 = 44 bytes, not 48.
  const size_t need = a.count == 0 ? 0 : (a.count - 1) * stride + elem;
  // The order matters: each unsigned subtraction is reached only after the test that keeps it from
  // wrapping below zero.
  if (stride < elem || bv.byteOffset > buf.size() || bv.byteLength > buf.size() - bv.byteOffset ||
      a.byteOffset > bv.byteLength || need > bv.byteLength - a.byteOffset) {
    error = "accessor " + std::to_string(index) + " reaches beyond its buffer";
    return false;
  }
  out = {buf.data() + start, a.count, stride};
  return true;
}

// Copies the bytes rather than casting the pointer, because an offset or stride need not be
// aligned for T. The caller must keep i below the view's count and pick the T that matches the
// accessor's component type.
template <class T>
T ReadAt(const View& v, size_t i, size_t component = 0) {
  T x;
  std::memcpy(&x, v.data + i * v.stride + component * sizeof(T), sizeof(T));
  return x;
}

}  // namespace

GltfModel::GltfModel() = default;
GltfModel::~GltfModel() = default;

// The new model is stored only after a successful parse, so a failed call keeps the model opened
// before.
bool GltfModel::Open(const std::string& file, std::string& error) {
  std::ifstream in(file, std::ios::binary | std::ios::ate);
  if (!in) {
    error = "a readable glTF file";
    return false;
  }
  // The stream was opened at its end, so the position is the file's size; reading then needs the
  // seek back to the start.
  const std::streamoff size = in.tellg();
  if (size <= 0 || size > kMaxFileBytes) {
    error = "a glTF file of at most 32 MiB";
    return false;
  }
  std::vector<unsigned char> bytes(static_cast<size_t>(size));
  in.seekg(0);
  in.read(reinterpret_cast<char*>(bytes.data()), size);
  if (!in) {
    error = "a readable glTF file";
    return false;
  }
  tinygltf::TinyGLTF parser;
  parser.SetFsCallbacks({&AnyFileExists, &SamePath, &NoFileRead, &NoFileWrite, nullptr});
  parser.SetImageLoader(&NoImage, nullptr);
  auto model = std::make_unique<tinygltf::Model>();
  std::string err, warn;
  // Binary files begin with the four bytes "glTF"; the content decides, not the file's extension,
  // and everything else is parsed as JSON text.
  const bool binary = bytes.size() >= 4 && std::memcmp(bytes.data(), "glTF", 4) == 0;
  const bool ok = binary ? parser.LoadBinaryFromMemory(model.get(), &err, &warn, bytes.data(),
                                                       static_cast<unsigned>(bytes.size()))
                         : parser.LoadASCIIFromString(model.get(), &err, &warn,
                                                      reinterpret_cast<const char*>(bytes.data()),
                                                      static_cast<unsigned>(bytes.size()), "");
  if (!ok) {
    while (!err.empty() && (err.back() == '\n' || err.back() == ' ' || err.back() == ';')) err.pop_back();
    // Line breaks inside the parser's text become spaces so that the message stays on one line.
    for (char& c : err)
      if (c == '\n') c = ' ';
    error = "a glTF 2.0 file (" + (err.empty() ? std::string("unreadable") : err) + ")";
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

// Builds everything in a local mesh and moves it to out at the very end, so a failure halfway
// leaves the caller's mesh as it was.
bool GltfModel::Extract(const std::string& meshName, Mesh& out, std::string& error) const {
  if (!model_) {
    error = "an opened glTF file";
    return false;
  }
  // The search does not stop at a match, so of several meshes with the same name the last one is
  // taken.
  const tinygltf::Mesh* mesh = nullptr;
  for (const tinygltf::Mesh& m : model_->meshes)
    if (m.name == meshName) mesh = &m;
  if (!mesh) {
    std::string names;
    for (const std::string& n : MeshNames()) names += (names.empty() ? "" : ", ") + n;
    error = "one of the file's meshes (" + names + ")";
    return false;
  }
  Mesh m;
  const tinygltf::Model& g = *model_;
  for (const tinygltf::Primitive& prim : mesh->primitives) {
    if (prim.mode != TINYGLTF_MODE_TRIANGLES) {
      error = "triangle primitives only in mesh \"" + meshName + "\"";
      return false;
    }
    auto pos = prim.attributes.find("POSITION");
    if (pos == prim.attributes.end()) {
      error = "a POSITION attribute in every primitive of \"" + meshName + "\"";
      return false;
    }
    View p, n, t, idx;
    const std::vector<int> floats{TINYGLTF_COMPONENT_TYPE_FLOAT};
    if (!AccessorView(g, pos->second, TINYGLTF_TYPE_VEC3, floats, p, error)) return false;
    auto nor = prim.attributes.find("NORMAL");
    if (nor != prim.attributes.end() && !AccessorView(g, nor->second, TINYGLTF_TYPE_VEC3, floats, n, error))
      return false;
    auto tex = prim.attributes.find("TEXCOORD_0");
    if (tex != prim.attributes.end() && !AccessorView(g, tex->second, TINYGLTF_TYPE_VEC2, floats, t, error))
      return false;
    // The vertex loop below reads all three views with the position count, so a shorter normal or
    // texture coordinate view would be read past its end.
    if ((n.data && n.count != p.count) || (t.data && t.count != p.count)) {
      error = "attributes of one length in mesh \"" + meshName + "\"";
      return false;
    }
    // Indices in the file count from each primitive's own first vertex, so they are shifted by the
    // vertices already merged: after a primitive of 4 vertices, index 2 of the next becomes 6.
    const size_t base = m.positions.size();
    for (size_t i = 0; i < p.count; ++i) {
      // Negating x turns glTF's right-handed coordinates into left-handed ones; normals get the
      // same mirror so that they still fit the surface.
      m.positions.push_back({-ReadAt<float>(p, i, 0), ReadAt<float>(p, i, 1), ReadAt<float>(p, i, 2)});
      // Missing normals start at zero because the face normals are summed into them further down.
      m.normals.push_back(n.data ? Vec3(-ReadAt<float>(n, i, 0), ReadAt<float>(n, i, 1), ReadAt<float>(n, i, 2))
                                 : Vec3(0, 0, 0));
      // The v coordinate is flipped, since glTF counts it from the top of the image: 0.25 becomes
      // 0.75.
      m.uvs.push_back(t.data ? Vec2(ReadAt<float>(t, i, 0), 1.0f - ReadAt<float>(t, i, 1)) : Vec2(0, 0));
    }
    const size_t first = m.indices.size();
    if (prim.indices >= 0) {
      if (!AccessorView(g, prim.indices, TINYGLTF_TYPE_SCALAR,
                        {TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE, TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT,
                         TINYGLTF_COMPONENT_TYPE_UNSIGNED_INT},
                        idx, error))
        return false;
      const int ct = g.accessors[static_cast<size_t>(prim.indices)].componentType;
      for (size_t i = 0; i < idx.count; ++i) {
        const uint32_t v = ct == TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE    ? ReadAt<uint8_t>(idx, i)
                           : ct == TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT ? ReadAt<uint16_t>(idx, i)
                                                                          : ReadAt<uint32_t>(idx, i);
        // Compared with this primitive's own count before base is added, so an index can neither
        // run past the vertices nor reach those of another primitive.
        if (v >= p.count) {
          error = "indices below the vertex count in mesh \"" + meshName + "\"";
          return false;
        }
        m.indices.push_back(static_cast<uint32_t>(base + v));
      }
    } else {
      // Without an index list the vertices form triangles in the order they are stored.
      for (size_t i = 0; i < p.count; ++i) m.indices.push_back(static_cast<uint32_t>(base + i));
    }
    // Counted per primitive, so leftovers of one cannot pair up with the next, and the loops below
    // can use i + 1 and i + 2 freely.
    if ((m.indices.size() - first) % 3 != 0) {
      error = "whole triangles in mesh \"" + meshName + "\"";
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
        // Left unnormalized, so its length is twice the triangle's area and larger faces weigh
        // more at a shared vertex. Example: (0,0,0), (1,0,0), (0,1,0) in the file is mirrored and
        // reordered to (0,0,0), (0,1,0), (-1,0,0), whose cross product is (0,0,1), the side it
        // faced before.
        const Vec3 face = glm::cross(b - a, c - a);  // clockwise front faces in the engine's frame
        for (size_t k = 0; k < 3; ++k) m.normals[m.indices[i + k]] += face;
      }
      // Starts at base so that normals of earlier primitives stay untouched. A vertex with a zero
      // sum, used by no triangle or only by degenerate ones, gets the up direction instead of a
      // division by zero.
      for (size_t i = base; i < m.normals.size(); ++i) {
        const float len = glm::length(m.normals[i]);
        m.normals[i] = len > 0 ? m.normals[i] / len : Vec3(0, 1, 0);
      }
    }
  }
  // Reached when the mesh has no primitives or all of them are empty.
  if (m.indices.empty()) {
    error = "at least one triangle in mesh \"" + meshName + "\"";
    return false;
  }
  out.positions = std::move(m.positions);
  out.normals = std::move(m.normals);
  out.uvs = std::move(m.uvs);
  out.indices = std::move(m.indices);
  // Called after all four arrays are in place, so that whatever it updates sees the complete new
  // geometry.
  out.Changed();
  return true;
}
