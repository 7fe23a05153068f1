/*
 * Reads glTF models, text or binary, and turns one named mesh at a time into the engine's vertex
 * and index arrays. Open checks the container, the nesting and the buffer view ranges in that
 * order, then fills a GltfDocument that is kept if everything passed. Count and Extract look a
 * mesh up in it by name and pass its primitives through Views and AccessorView, which settle the
 * byte ranges before any element is read. Read leans on CheckViews having passed, so the order in
 * Open matters. Failures come back as a pair of texts, what was expected and what was found.
 */
#include "platform/level/gltf_model.h"

#include <cmath>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <optional>
#include <utility>

#include "platform/core/file_read.h"
#include "platform/level/level_files.h"
#include "platform/render/mesh.h"

namespace fs = std::filesystem;

namespace {

// Far above any model a phone game ships; a file beyond it is refused before it is read. The
// buffer files of a .gltf share the same allowance.
constexpr size_t kMaxFileBytes = 32 << 20;

// Dumping as JSON adds the quotes and escapes control characters. The replace handler matters
// because names and paths may hold bytes that are not UTF-8, on which a plain dump throws.
std::string Quoted(const std::string& s) { return nlohmann::json(s).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace); }

// A text comparison, so both paths must be canonical already. The character after the prefix has
// to be a separator: /levels/a holds /levels/a/x.bin but not /levels/ab/x.bin, where that
// character is b.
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

// Reads one buffer file into out, or sets the refusal. Links are resolved before anything is
// opened: one inside the folder must not lead out.
bool ReadBufferFile(BufferFiles& files, const std::string& path, std::string& out) {
  std::error_code ec;
  // The resolved path is both the one tested and the one opened, so a link or a ".." in the URI is
  // judged by where it leads.
  const fs::path full = fs::weakly_canonical(fs::path(path), ec);
  std::string found;
  if (ec || !Inside(files.folder, full)) {
    found = "outside the level's folder";
  } else if (ReadLevelFile(files.files, full.string(), files.allowance, out, found)) {
    // The allowance is shared by the document's buffer files: with 12 MiB left, a file of 8 MiB
    // leaves 4 MiB for those after it.
    files.allowance -= out.size();
    return true;
  }
  files.refusal = "the buffer file " + Quoted(fs::path(path).filename().string()) + ", " + found;
  return false;
}

// Little-endian, whatever the host's order. Going through uint8_t keeps a byte of 0x80 or more
// from being sign-extended over the higher bytes. The caller must know that at + 3 is inside the
// string.
uint32_t U32(const std::string& b, size_t at) {
  return uint32_t(uint8_t(b[at])) | uint32_t(uint8_t(b[at + 1])) << 8 | uint32_t(uint8_t(b[at + 2])) << 16 |
         uint32_t(uint8_t(b[at + 3])) << 24;
}

// A binary file's layout: a 12-byte header, a JSON chunk and an optional BIN chunk, each with
// its 8-byte header, all inside the length the header gives, itself inside the file.
bool CheckChunks(const std::string& b, size_t& jsonAt, size_t& jsonSize, size_t& binAt, size_t& binSize,
                 std::string& found) {
  // 20 bytes are the 12-byte header and the first chunk's 8-byte header, so the fixed reads at 4,
  // 8, 12 and 16 below stay inside the string.
  if (b.size() < 20) {
    found = "a file of " + std::to_string(b.size()) + " bytes, shorter than a binary header";
    return false;
  }
  // Held in 64 bits so the sums below cannot wrap: a chunk length of 0xFFFFFFF8 plus 20 would come
  // to 12 in 32 bits and pass as inside the file.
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
  // With a JSON chunk of 100 bytes, bin is 120, its header ends at 128 and the data starts there.
  // When the file's length is also 120 there is no second chunk, and binAt and binSize keep the
  // caller's values.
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
    binAt = static_cast<size_t>(bin) + 8;
    binSize = static_cast<size_t>(binLength);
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
    // Brackets inside a string are text and do not nest. Skipping the character after a backslash
    // keeps an escaped quote from ending the string early, which would count the brackets that
    // follow it.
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
  // The parser stores whole numbers from 0 up as unsigned, so -1, 1.5 and 1.0 are all refused
  // here. The fallback covers an absent key, not a wrong value.
  if (!it->is_number_unsigned()) return false;
  out = it->get<uint64_t>();
  return true;
}

// Every buffer view inside its buffer's declared length, every index to a view or a buffer in
// range, so that what is read from the document below is indexed safely.
bool CheckViews(const nlohmann::json& doc, std::string& found) {
  if (!doc.is_object()) {
    found = "JSON that is not an object";
    return false;
  }
  // A member that is not an array is treated as absent here; for buffers, views and accessors,
  // Read refuses it later through List.
  auto list = [&](const char* key) -> const nlohmann::json* {
    auto it = doc.find(key);
    return it != doc.end() && it->is_array() ? &*it : nullptr;
  };
  std::vector<uint64_t> bufferBytes;
  if (const auto* buffers = list("buffers"))
    for (size_t i = 0; i < buffers->size(); ++i) {
      uint64_t n = 0;
      // UINT64_MAX marks an absent byteLength, since Size itself accepts a missing key. A file
      // that really declares that number is refused with it.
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
      // For a buffer of 100 bytes, 16 bytes from offset 96 end at 112 and are refused. The checked
      // addition stops a huge offset from wrapping round to a small end.
      if (__builtin_add_overflow(offset, length, &end) || end > bufferBytes[buffer]) {
        found = name + " (" + std::to_string(length) + " bytes from " + std::to_string(offset) + ") beyond buffer " +
                std::to_string(buffer) + " of " + std::to_string(bufferBytes[buffer]) + " bytes";
        return false;
      }
      // A stride of 0, given or by default, means tightly packed elements; AccessorView puts the
      // element size in its place.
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
        // Both items may lack a bufferView, so the range is tested just when the key is there.
        // Otherwise the default 0 would be refused in a document without views.
        if (!(*items)[i].is_object() || !Size((*items)[i], "bufferView", 0, view) ||
            ((*items)[i].contains("bufferView") && view >= views)) {
          // Drops the plural s of the key, giving a message such as "accessor 3 naming no buffer
          // view".
          found = std::string(key).substr(0, std::strlen(key) - 1) + " " + std::to_string(i) + " naming no buffer view";
          return false;
        }
      }
  return true;
}

// glTF's codes for the element types a mesh is read in.
constexpr int kTriangles = 4;
constexpr int kUnsignedByte = 5121, kUnsignedShort = 5123, kUnsignedInt = 5125, kFloat = 5126;

// What one accessor says; components is 1 for SCALAR, 2-4 for VEC2-VEC4 and 0 for the matrix
// types, which no mesh attribute read here has.
struct Accessor {
  std::optional<uint64_t> bufferView;
  uint64_t byteOffset = 0;
  uint64_t count = 0;
  int64_t componentType = 0;
  int components = 0;
  bool sparse = false;
};

struct BufferView {
  size_t buffer = 0;
  uint64_t byteOffset = 0, byteLength = 0, byteStride = 0;
};

// Accessor numbers as the file writes them, possibly negative or past the end of the list;
// AccessorView tests the range before it uses one. An empty optional is an attribute the primitive
// does not have.
struct Primitive {
  std::optional<int64_t> position, normal, texcoord, indices;
  int64_t mode = kTriangles;
};

struct MeshEntry {
  std::string name;
  std::vector<Primitive> primitives;
};

// An integer of any sign (one beyond int64_t's range reads as its largest, out of every range).
bool Integer(const nlohmann::json& v, int64_t& out) {
  if (v.is_number_unsigned()) {
    const uint64_t u = v.get<uint64_t>();
    out = u > uint64_t(INT64_MAX) ? INT64_MAX : int64_t(u);
    return true;
  }
  if (!v.is_number_integer()) return false;
  out = v.get<int64_t>();
  return true;
}

// An optional integer member: absent leaves out as it is.
bool OptionalInteger(const nlohmann::json& o, const char* key, std::optional<int64_t>& out) {
  auto it = o.find(key);
  if (it == o.end()) return true;
  int64_t v = 0;
  if (!Integer(*it, v)) return false;
  out = v;
  return true;
}

// An optional list member: absent is an empty list.
bool List(const nlohmann::json& o, const char* key, const nlohmann::json*& out) {
  // Static, so that the pointer given out for an absent key outlives the call. A value that is not
  // a list is still pointed to, and the result false is what tells the caller.
  static const nlohmann::json empty = nlohmann::json::array();
  auto it = o.find(key);
  out = it == o.end() ? &empty : &*it;
  return out->is_array();
}

int Components(const std::string& type) {
  if (type == "SCALAR") return 1;
  if (type == "VEC2") return 2;
  if (type == "VEC3") return 3;
  if (type == "VEC4") return 4;
  return 0;
}

// Whatever is neither a byte nor a short counts as 4 bytes, so call this only after the component
// type has been checked against the supported ones, as AccessorView does.
size_t ComponentBytes(int64_t componentType) {
  return componentType == kUnsignedByte ? 1 : componentType == kUnsignedShort ? 2 : 4;
}

// Decodes from position at, just past the data URI's prefix. Each character adds 6 bits, and a
// byte leaves as soon as 8 are held: after two characters there are 12 bits, one byte goes out and
// 4 wait for the next. Bits shifted out at the top were already written.
std::string Base64Decoded(const std::string& text, size_t at, bool& ok) {
  std::string out;
  uint32_t bits = 0;
  int have = 0;
  size_t i = at;
  for (; i < text.size() && text[i] != '='; ++i) {
    const char c = text[i];
    const int v = c >= 'A' && c <= 'Z'   ? c - 'A'
                  : c >= 'a' && c <= 'z' ? c - 'a' + 26
                  : c >= '0' && c <= '9' ? c - '0' + 52
                  : c == '+'             ? 62
                  : c == '/'             ? 63
                                         : -1;
    if (v < 0) {
      ok = false;
      return {};
    }
    bits = (bits << 6) | uint32_t(v);
    if ((have += 6) >= 8) {
      have -= 8;
      out += char((bits >> have) & 0xFF);
    }
  }
  // Only padding may follow, and no more than makes the text a whole number of quads.
  size_t pad = 0;
  for (; i < text.size() && text[i] == '='; ++i) ++pad;
  // "TQ==" is one byte and passes: four characters, two of them padding. "TQ" alone fails because
  // its length is no multiple of 4, and text after the padding fails because i stops before the
  // end.
  ok = i == text.size() && pad <= 2 && (text.size() - at) % 4 == 0;
  return out;
}

// A file name as a URI writes it: %XX escapes decoded.
std::string UriDecoded(const std::string& uri) {
  std::string out;
  for (size_t i = 0; i < uri.size(); ++i) {
    auto hex = [](char c) {
      const char l = static_cast<char>(c | 0x20);
      return c >= '0' && c <= '9' ? c - '0' : l >= 'a' && l <= 'f' ? l - 'a' + 10 : -1;
    };
    // "my%20mesh.bin" becomes "my mesh.bin"; a percent sign without two hex digits after it is
    // kept as it stands. Decoding comes before ReadBufferFile tests the path, so an escaped ".."
    // is judged like a plain one.
    if (uri[i] == '%' && i + 2 < uri.size() && hex(uri[i + 1]) >= 0 && hex(uri[i + 2]) >= 0) {
      out += char(hex(uri[i + 1]) * 16 + hex(uri[i + 2]));
      i += 2;
    } else {
      out += uri[i];
    }
  }
  return out;
}

}  // namespace

// What is kept of a model once its JSON has been dropped: the raw bytes and the tables that say
// where elements lie in them. Vertices and indices are decoded from these bytes on request, so
// file and owned must stay unchanged while a pointer from BufferData is in use.
struct GltfDocument {
  std::string file;                 // the whole file (a binary file's BIN chunk is read in place)
  size_t binAt = 0, binSize = 0;    // the BIN chunk, if any
  std::vector<std::string> owned;   // the bytes of buffers given by a data URI or a file
  struct Buffer {
    int owned = -1;  // an index into owned, or -1 for the BIN chunk
    size_t size = 0;
  };
  std::vector<Buffer> buffers;
  std::vector<BufferView> views;
  std::vector<Accessor> accessors;
  std::vector<MeshEntry> meshes;

  // Does not test i; AccessorView checks the buffer number before it asks. The pointer is worked
  // out on each call, so none is stored that moving the strings could leave stale.
  const unsigned char* BufferData(size_t i) const {
    const Buffer& b = buffers[i];
    const char* at = b.owned < 0 ? file.data() + binAt : owned[static_cast<size_t>(b.owned)].data();
    return reinterpret_cast<const unsigned char*>(at);
  }

  // The document's buffers, views, accessors and meshes, read from JSON whose buffer views
  // CheckViews has checked; false with what was found.
  bool Read(const nlohmann::json& doc, bool binary, const std::string& baseDir, BufferFiles& files, std::string& found);
};

// Appends to the tables as it goes, so after a failure the document is half filled and must be
// thrown away, as Open does. When a buffer file is refused, found is left alone and the reason is
// in files.refusal.
bool GltfDocument::Read(const nlohmann::json& doc, bool binary, const std::string& baseDir, BufferFiles& files,
                               std::string& found) {
  auto asset = doc.find("asset");
  if (asset == doc.end() || !asset->is_object() || !asset->contains("version") || !(*asset)["version"].is_string()) {
    found = "no asset version";
    return false;
  }
  const nlohmann::json *bufferList = nullptr, *viewList = nullptr, *accessorList = nullptr, *meshList = nullptr;
  if (!List(doc, "buffers", bufferList) || !List(doc, "bufferViews", viewList) ||
      !List(doc, "accessors", accessorList) || !List(doc, "meshes", meshList)) {
    found = "buffers, buffer views, accessors or meshes that are not lists";
    return false;
  }
  owned.reserve(bufferList->size());
  for (size_t i = 0; i < bufferList->size(); ++i) {
    const nlohmann::json& b = (*bufferList)[i];
    const std::string name = "buffer " + std::to_string(i);
    uint64_t length = 0;
    Size(b, "byteLength", 0, length);  // checked by CheckViews
    auto uri = b.find("uri");
    if (uri == b.end()) {
      // A binary file's buffer without a URI is its BIN chunk.
      if (!binary || length > binSize) {
        found = name + " of " + std::to_string(length) + " bytes without a URI, and " +
                (binary ? "a BIN chunk of " + std::to_string(binSize) : std::string("not a binary file"));
        return false;
      }
      buffers.push_back({-1, static_cast<size_t>(length)});
      continue;
    }
    if (!uri->is_string()) {
      found = name + " with a URI that is not text";
      return false;
    }
    const std::string& text = uri->get_ref<const std::string&>();
    std::string bytes;
    if (text.compare(0, 5, "data:") == 0) {
      // Stays false when neither prefix matches, so another media type is refused in the same way
      // as broken base64.
      bool ok = false;
      for (const char* prefix : {"data:application/octet-stream;base64,", "data:application/gltf-buffer;base64,"})
        if (text.compare(0, std::strlen(prefix), prefix) == 0) bytes = Base64Decoded(text, std::strlen(prefix), ok);
      if (!ok) {
        found = name + " with a data URI that is not base64 binary data";
        return false;
      }
    } else {
      const std::string decoded = UriDecoded(text);
      // A model path without a folder has an empty baseDir; joining that with a slash would turn
      // "x.bin" into a file at the root.
      if (!ReadBufferFile(files, baseDir.empty() ? decoded : baseDir + "/" + decoded, bytes)) return false;
    }
    // CheckViews compared the views with the declared length, so the real bytes must match it for
    // those ranges to hold.
    if (bytes.size() != length) {
      found = name + " of " + std::to_string(bytes.size()) + " bytes, declaring " + std::to_string(length);
      return false;
    }
    // Must come before the push into owned: owned.size() is then the index the bytes are about to
    // take, and bytes still has its size.
    buffers.push_back({static_cast<int>(owned.size()), bytes.size()});
    owned.push_back(std::move(bytes));
  }
  for (const nlohmann::json& v : *viewList) {
    BufferView view;
    uint64_t buffer = 0;
    Size(v, "buffer", 0, buffer);  // every field checked by CheckViews
    view.buffer = static_cast<size_t>(buffer);
    Size(v, "byteOffset", 0, view.byteOffset);
    Size(v, "byteLength", 0, view.byteLength);
    Size(v, "byteStride", 0, view.byteStride);
    views.push_back(view);
  }
  for (size_t i = 0; i < accessorList->size(); ++i) {
    const nlohmann::json& a = (*accessorList)[i];
    Accessor accessor;
    auto type = a.find("type");
    auto componentType = a.find("componentType");
    // count is also looked for with contains, because Size alone would read a missing one as 0 and
    // let the accessor through as empty.
    if (componentType == a.end() || !Integer(*componentType, accessor.componentType) || !a.contains("count") ||
        !Size(a, "count", 0, accessor.count) || type == a.end() || !type->is_string() ||
        !Size(a, "byteOffset", 0, accessor.byteOffset)) {
      found = "accessor " + std::to_string(i) + " without a componentType, a count and a type";
      return false;
    }
    if (a.contains("bufferView")) {
      uint64_t view = 0;
      Size(a, "bufferView", 0, view);  // checked by CheckViews
      accessor.bufferView = view;
    }
    // A matrix or unknown type gives 0 components and is no error here. Such an accessor may
    // belong to data that is not read; AccessorView refuses it if a mesh uses it.
    accessor.components = Components(type->get_ref<const std::string&>());
    accessor.sparse = a.contains("sparse");
    accessors.push_back(accessor);
  }
  for (size_t i = 0; i < meshList->size(); ++i) {
    const nlohmann::json& m = (*meshList)[i];
    const std::string name = "mesh " + std::to_string(i);
    const nlohmann::json* primitiveList = nullptr;
    if (!m.is_object() || !List(m, "primitives", primitiveList) || (m.contains("name") && !m["name"].is_string())) {
      found = name + " whose name is not text or whose primitives are not a list";
      return false;
    }
    MeshEntry mesh;
    if (m.contains("name")) mesh.name = m["name"].get<std::string>();
    for (const nlohmann::json& p : *primitiveList) {
      Primitive prim;
      // For a primitive that is not an object, p.end() is just a placeholder: the test below stops
      // at is_object before it would be dereferenced.
      auto attributes = p.is_object() ? p.find("attributes") : p.end();
      std::optional<int64_t> mode;
      if (!p.is_object() || attributes == p.end() || !attributes->is_object() ||
          !OptionalInteger(p, "indices", prim.indices) || !OptionalInteger(p, "mode", mode) ||
          !OptionalInteger(*attributes, "POSITION", prim.position) ||
          !OptionalInteger(*attributes, "NORMAL", prim.normal) ||
          !OptionalInteger(*attributes, "TEXCOORD_0", prim.texcoord)) {
        found = "a primitive of " + name + " without attributes and indices that are accessor numbers";
        return false;
      }
      // glTF's default for an absent mode is triangles. Other modes are stored as they are and
      // refused in Views, so a file that also holds a mesh of lines still opens.
      prim.mode = mode.value_or(kTriangles);
      mesh.primitives.push_back(prim);
    }
    meshes.push_back(std::move(mesh));
  }
  return true;
}

namespace {

using Document = GltfDocument;

// Where one accessor's elements lie in its buffer, checked to stay inside it.
struct View {
  // data stays null for an attribute the primitive lacks, which is how Views and Extract tell it
  // from one with no elements.
  const unsigned char* data = nullptr;
  size_t count = 0;
  size_t stride = 0;
};

// Which attribute of which mesh an accessor is read for, for the messages.
std::string AccessorName(int64_t index, const char* role, const std::string& mesh) {
  return "accessor " + std::to_string(index) + " (" + role + " of mesh " + Quoted(mesh) + ")";
}

// Follows an accessor to its view and its buffer, and gives back a pointer, count and stride for
// which each element lies inside the buffer. It sets found but not expected, so the caller must
// have set that before.
bool AccessorView(const Document& m, int64_t index, int components, const std::vector<int>& componentTypes,
                  const char* role, const std::string& mesh, View& out, std::string& found) {
  if (index < 0 || static_cast<uint64_t>(index) >= m.accessors.size()) {
    found = "an accessor index " + std::to_string(index) + " out of range for the " + role + " of mesh " + Quoted(mesh);
    return false;
  }
  const std::string name = AccessorName(index, role, mesh);
  const Accessor& a = m.accessors[static_cast<size_t>(index)];
  bool typeOk = false;
  for (int ct : componentTypes) typeOk = typeOk || a.componentType == ct;
  // Exact match only: texture coordinates stored as normalized shorts are refused, because Views
  // lists float alone for them.
  if (a.components != components || !typeOk) {
    found = name + " of an unsupported element type";
    return false;
  }
  if (a.sparse || !a.bufferView || *a.bufferView >= m.views.size()) {
    found = name + " without a plain buffer view";
    return false;
  }
  const BufferView& bv = m.views[static_cast<size_t>(*a.bufferView)];
  if (bv.buffer >= m.buffers.size()) {
    found = name + ": buffer view " + std::to_string(*a.bufferView) + " names no buffer";
    return false;
  }
  const size_t bufferSize = m.buffers[bv.buffer].size;
  const size_t elem = ComponentBytes(a.componentType) * static_cast<size_t>(components);
  // Without a stride the elements are packed: a VEC3 of floats takes 3 * 4 = 12 bytes. In
  // interleaved data the stride is larger, and one below the element size would make neighbours
  // overlap.
  const size_t stride = bv.byteStride ? static_cast<size_t>(bv.byteStride) : elem;
  if (stride < elem) {
    found = name + ": a stride of " + std::to_string(stride) + " bytes for elements of " + std::to_string(elem);
    return false;
  }
  // (count - 1) * stride + elem bytes from the accessor's offset: each step checked, so that a
  // count chosen to wrap the product cannot pass as a small size.
  uint64_t need = 0, viewEnd = 0, accessorEnd = 0, start = 0;
  // Three positions of 12 bytes at a stride of 16 need 2 * 16 + 12 = 44 bytes, not 48, since
  // nothing has to follow the last one. A count of 0 skips this, as count - 1 would wrap, and
  // needs 0 bytes.
  if (a.count > 0 &&
      (__builtin_mul_overflow(a.count - 1, stride, &need) || __builtin_add_overflow(need, elem, &need))) {
    found = name + ": " + std::to_string(a.count) + " elements of " + std::to_string(stride) +
            " bytes overflow a 64-bit size";
    return false;
  }
  // Two nested limits: the view must end inside the buffer, and the accessor inside the view.
  // Testing the accessor against the buffer alone would let it run on into a neighbouring view's
  // bytes.
  if (__builtin_add_overflow(bv.byteOffset, bv.byteLength, &viewEnd) || viewEnd > bufferSize ||
      __builtin_add_overflow(a.byteOffset, need, &accessorEnd) || accessorEnd > bv.byteLength ||
      __builtin_add_overflow(bv.byteOffset, a.byteOffset, &start)) {
    found = name + ": " + std::to_string(a.count) + " elements of " + std::to_string(stride) +
            " bytes reach beyond its buffer";
    return false;
  }
  out = {m.BufferData(bv.buffer) + start, static_cast<size_t>(a.count), stride};
  return true;
}

// Copies the bytes because an offset in the file need not be aligned for T. There is no range
// check: i must be below the view's count, and component below the number AccessorView was asked
// for.
template <class T>
T ReadAt(const View& v, size_t i, size_t component = 0) {
  T x;
  std::memcpy(&x, v.data + i * v.stride + component * sizeof(T), sizeof(T));
  return x;
}

// The first non-finite float of an accessor's elements, or -1.
long NonFinite(const View& v, size_t components) {
  // Gives the number of the element, not of the component, as the message names elements. A view
  // without data has a count of 0 and gives -1.
  for (size_t i = 0; i < v.count; ++i)
    for (size_t c = 0; c < components; ++c)
      if (!std::isfinite(ReadAt<float>(v, i, c))) return static_cast<long>(i);
  return -1;
}

// Names need not be unique in glTF: the first match wins and a later mesh of the same name cannot
// be reached. A mesh without a name has an empty one. The pointer is into g and lives as long as
// its mesh list.
const MeshEntry* FindMesh(const Document& g, const std::string& name) {
  for (const MeshEntry& m : g.meshes)
    if (m.name == name) return &m;
  return nullptr;
}

// The views of one triangle primitive's attributes and indices, each checked to lie inside its
// buffer; nothing is decoded.
struct PrimitiveViews {
  // The numbers beside the views are the accessors they came from, kept for Extract's messages; -1
  // means the attribute is absent.
  View p, n, t, idx;
  int64_t pos = -1, nor = -1, tex = -1;
};

bool Views(const Document& g, const Primitive& prim, const std::string& meshName, PrimitiveViews& v,
           std::string& expected, std::string& found) {
  const std::string quoted = Quoted(meshName);
  // Set before the accessors are looked at, because AccessorView fills in found alone. The
  // branches with a more exact demand overwrite it.
  expected = "a glTF 2.0 mesh of triangles whose accessors lie inside their buffers";
  if (prim.mode != kTriangles) {
    expected = "triangle primitives only";
    found = "mode " + std::to_string(prim.mode) + " in mesh " + quoted;
    return false;
  }
  if (!prim.position) {
    expected = "a POSITION attribute in every primitive";
    found = "none in a primitive of mesh " + quoted;
    return false;
  }
  v.pos = *prim.position;
  const std::vector<int> floats{kFloat};
  if (!AccessorView(g, v.pos, 3, floats, "POSITION", meshName, v.p, found)) return false;
  if (prim.normal) {
    v.nor = *prim.normal;
    if (!AccessorView(g, v.nor, 3, floats, "NORMAL", meshName, v.n, found)) return false;
  }
  if (prim.texcoord) {
    v.tex = *prim.texcoord;
    if (!AccessorView(g, v.tex, 2, floats, "TEXCOORD_0", meshName, v.t, found)) return false;
  }
  // Extract reads position, normal and texture coordinate with one vertex number, so a shorter
  // attribute would be read past its end. Absent ones have no data and are not compared.
  if ((v.n.data && v.n.count != v.p.count) || (v.t.data && v.t.count != v.p.count)) {
    expected = "attributes of one length";
    found = "attributes of different lengths in mesh " + quoted;
    return false;
  }
  if (prim.indices &&
      !AccessorView(g, *prim.indices, 1, {kUnsignedByte, kUnsignedShort, kUnsignedInt}, "indices", meshName, v.idx,
                    found))
    return false;
  return true;
}

}  // namespace

GltfModel::GltfModel() = default;
GltfModel::~GltfModel() = default;

// Works on a model of its own and hands it to model_ in the last step, so a failed call leaves the
// model opened before as it was. expected is set ahead of the steps that can fail, and made more
// exact where a step has its own demand.
bool GltfModel::Open(const std::string& file, const std::string& folder, LevelFiles* levelFiles, std::string& expected,
                     std::string& found) {
  auto model = std::make_unique<GltfDocument>();
  // A reference into the document, so the file's bytes are already where BufferData looks for the
  // BIN chunk and need no copy.
  std::string& bytes = model->file;
  if (!ReadLevelFile(levelFiles, file, kMaxFileBytes, bytes, found)) {
    expected = "a glTF file of at most " + DescribeBytes(kMaxFileBytes);
    return false;
  }
  expected = "a glTF 2.0 file";
  // Decided by the first four bytes, not by the file's extension. Anything else, files shorter
  // than 4 bytes included, is taken as JSON text from byte 0 to the end.
  const bool binary = bytes.size() >= 4 && std::memcmp(bytes.data(), "glTF", 4) == 0;
  size_t jsonAt = 0, jsonSize = bytes.size();
  if (binary && !CheckChunks(bytes, jsonAt, jsonSize, model->binAt, model->binSize, found)) {
    expected = "a glTF binary file whose chunks lie inside it";
    return false;
  }
  if (!CheckDepth(bytes.data() + jsonAt, jsonSize, found)) {
    expected = "a glTF 2.0 file nested at most " + std::to_string(kMaxDepth) + " deep";
    return false;
  }
  nlohmann::json doc;
  try {
    // Through the string's own iterators, as the level files are parsed: one copy of the parser.
    doc = nlohmann::json::parse(bytes.cbegin() + static_cast<long>(jsonAt),
                                bytes.cbegin() + static_cast<long>(jsonAt + jsonSize));
  } catch (const nlohmann::json::exception&) {
    found = "text that is not JSON";
    return false;
  }
  if (!CheckViews(doc, found)) {
    expected = "a glTF 2.0 file whose buffer views lie inside their buffers";
    return false;
  }
  std::error_code ec;
  BufferFiles files;
  files.files = levelFiles;
  // An empty folder stands for the current directory. It is made canonical once here, as Inside
  // compares it as text with each buffer file's canonical path.
  files.folder = fs::weakly_canonical(fs::path(folder.empty() ? "." : folder), ec);
  // The model file's own bytes count too: a .gltf of 2 MiB leaves 30 MiB for its buffer files.
  files.allowance = kMaxFileBytes - bytes.size();
  // Buffer URIs are relative to the model's own folder, while the limit is the level's folder.
  // "../shared/a.bin" is therefore accepted as long as it still ends up inside the level.
  if (!model->Read(doc, binary, fs::path(file).parent_path().string(), files, found)) {
    if (!files.refusal.empty()) {
      expected = "a glTF 2.0 file whose buffer files are regular files inside the level's folder";
      found = files.refusal;
    }
    return false;
  }
  model_ = std::move(model);
  return true;
}

// In file order, with an empty string for a mesh without a name; the list is empty until an Open
// has succeeded.
std::vector<std::string> GltfModel::MeshNames() const {
  std::vector<std::string> names;
  if (model_)
    for (const MeshEntry& m : model_->meshes) names.push_back(m.name);
  return names;
}

// Adds up what Extract would produce from the accessors' counts alone, so a caller can weigh a
// mesh before memory is taken for it. No element is read, so indices out of range or numbers that
// are not finite come to light later, in Extract. After a failure the totals cover just the
// primitives before it.
bool GltfModel::Count(const std::string& meshName, size_t& vertices, size_t& triangles, std::string& expected,
                      std::string& found) const {
  vertices = triangles = 0;
  const MeshEntry* mesh = model_ ? FindMesh(*model_, meshName) : nullptr;
  if (!mesh) {
    std::string names;
    for (const std::string& n : MeshNames()) names += (names.empty() ? "" : ", ") + n;
    expected = "one of the file's meshes (" + names + ")";
    found = Quoted(meshName);
    return false;
  }
  for (const Primitive& prim : mesh->primitives) {
    PrimitiveViews v;
    if (!Views(*model_, prim, meshName, v, expected, found)) return false;
    // Without indices every three vertices in a row make a triangle, so 36 vertices count as 12.
    // The division drops a remainder: 7 indices count as 2 triangles, and Extract then refuses
    // them.
    const size_t indices = prim.indices ? v.idx.count : v.p.count;
    // Every primitive's vertices are copied, however many primitives share one accessor.
    if (__builtin_add_overflow(vertices, v.p.count, &vertices) ||
        __builtin_add_overflow(triangles, indices / 3, &triangles)) {
      // A total too large to hold is given as the largest size and not as an error, so that it
      // still compares as too big against the caller's limit.
      vertices = triangles = SIZE_MAX;
      return true;
    }
  }
  return true;
}

// Joins the primitives of one mesh into a single vertex and index list, mirrored into the engine's
// frame. Everything is built in a local mesh, so out is untouched unless the whole mesh is good.
bool GltfModel::Extract(const std::string& meshName, Mesh& out, std::string& expected, std::string& found) const {
  const MeshEntry* mesh = model_ ? FindMesh(*model_, meshName) : nullptr;
  if (!mesh) {
    std::string names;
    for (const std::string& n : MeshNames()) names += (names.empty() ? "" : ", ") + n;
    expected = "one of the file's meshes (" + names + ")";
    found = Quoted(meshName);
    return false;
  }
  expected = "a glTF 2.0 mesh of triangles whose accessors lie inside their buffers";
  Mesh m;
  const GltfDocument& g = *model_;
  const std::string quoted = Quoted(meshName);
  for (const Primitive& prim : mesh->primitives) {
    PrimitiveViews v;
    if (!Views(g, prim, meshName, v, expected, found)) return false;
    const View &p = v.p, &n = v.n, &t = v.t, &idx = v.idx;
    // A NaN or an infinity would reach the bounds, the culling and the colliders.
    const std::pair<const View*, std::pair<int64_t, const char*>> checks[] = {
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
    // Each primitive numbers its vertices from 0, so its indices are shifted by the vertices
    // already there: after a first primitive of 24 vertices, index 3 of the second becomes 27.
    const size_t base = m.positions.size();
    for (size_t i = 0; i < p.count; ++i) {
      // Negating x mirrors the model, so (1, 2, 3) becomes (-1, 2, 3). The normals need the same
      // flip, or they would no longer stand on their faces; zeros hold the place of missing ones
      // until they are summed up below.
      m.positions.push_back({-ReadAt<float>(p, i, 0), ReadAt<float>(p, i, 1), ReadAt<float>(p, i, 2)});
      m.normals.push_back(n.data ? Vec3(-ReadAt<float>(n, i, 0), ReadAt<float>(n, i, 1), ReadAt<float>(n, i, 2))
                                 : Vec3(0, 0, 0));
      // glTF counts v from the top of the image; 1 - v turns that over, so 0.25 becomes 0.75.
      m.uvs.push_back(t.data ? Vec2(ReadAt<float>(t, i, 0), 1.0f - ReadAt<float>(t, i, 1)) : Vec2(0, 0));
    }
    const size_t first = m.indices.size();
    if (prim.indices) {
      const int64_t ct = g.accessors[static_cast<size_t>(*prim.indices)].componentType;
      for (size_t i = 0; i < idx.count; ++i) {
        // Here v is the vertex number and hides the views of the same name. The file's width is
        // read exactly and then widened, since reading a byte index as 4 bytes would take in its
        // neighbours.
        const uint32_t v = ct == kUnsignedByte    ? ReadAt<uint8_t>(idx, i)
                           : ct == kUnsignedShort ? ReadAt<uint16_t>(idx, i)
                                                                          : ReadAt<uint32_t>(idx, i);
        // Tested before base is added: a larger index could land on another primitive's vertex, or
        // past the end of positions when the flat normals are summed.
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
    // Counted for this primitive alone: a leftover index would shift the triangles of every
    // primitive after it. The loops below also read i + 1 and i + 2 without a test of their own.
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
        // Needs the mirrored positions and the reversed order. glTF's (0,0,0), (1,0,0), (0,1,0)
        // faces +z; here it is (0,0,0), (0,1,0), (-1,0,0), and the cross product is (0,0,1), still
        // +z. Its length is twice the area, so larger faces weigh more at a shared vertex.
        const Vec3 face = glm::cross(b - a, c - a);  // clockwise front faces in the engine's frame
        for (size_t k = 0; k < 3; ++k) m.normals[m.indices[i + k]] += face;
      }
      // Starts at base, leaving the normals of earlier primitives as they are. A vertex in no
      // triangle, or only in ones without area, sums to zero; it gets the up direction, since
      // dividing by its length would give NaN.
      for (size_t i = base; i < m.normals.size(); ++i) {
        const float len = glm::length(m.normals[i]);
        m.normals[i] = len > 0 && std::isfinite(len) ? m.normals[i] / len : Vec3(0, 1, 0);
      }
    }
  }
  // Reached by a mesh without primitives, or whose primitives are all empty; those pass the checks
  // above, as 0 indices are whole triangles.
  if (m.indices.empty()) {
    expected = "at least one triangle";
    found = "none in mesh " + quoted;
    return false;
  }
  // Nothing can be refused any more, so the arrays are handed over together. Changed comes last,
  // when all four belong to the new mesh.
  out.positions = std::move(m.positions);
  out.normals = std::move(m.normals);
  out.uvs = std::move(m.uvs);
  out.indices = std::move(m.indices);
  out.Changed();
  return true;
}
