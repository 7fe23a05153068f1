/*
 * Builds a level's shared assets from its JSON. Load walks the table from Kinds in order, checks
 * each entry's shape and keys, then calls the section's make function and gives the result to the
 * world under a "section/name" path. Textures come before the sprites and materials that refer to
 * them, so the table's order matters. A refused entry does not stop the load: the next one is
 * still tried. Running totals of pixels, vertices, triangles and sound samples live in the
 * context, and Budget charges each asset against them.
 */
#include "platform/level/asset_loader.h"

#include <algorithm>
#include <filesystem>
#include <memory>

#include "platform/audio/audio_device.h"
#include "platform/audio/music_synth.h"
#include "platform/audio/ogg_vorbis.h"
#include "platform/audio/sound.h"
#include "platform/core/easing_curve.h"
#include "platform/core/file_read.h"
#include "platform/level/gltf_model.h"
#include "platform/level/image_file.h"
#include "platform/level/level_files.h"
#include "platform/level/music_score_reader.h"
#include "platform/level/texture_generator.h"
#include "platform/render/font.h"
#include "platform/render/font_atlas.h"
#include "platform/render/material.h"
#include "platform/render/mesh.h"
#include "platform/render/mesh_builder.h"
#include "platform/render/sprite.h"
#include "platform/render/render_target.h"
#include "platform/render/texture.h"
#include "platform/scene/engine.h"
#include "platform/scene/world_clock.h"
#include "platform/scene/world.h"

using nlohmann::json;

namespace {
// The type test handed to ReadAsset, which is what makes the static_cast of its result valid. An
// object of T or of a type derived from it passes; a null pointer does not.
template <class T>
bool Accepts(const Asset* a) {
  return dynamic_cast<const T*>(a) != nullptr;
}

// Two images of this full size, 16777216 pixels each, use up the whole level's pixel budget. The
// problem texts below spell the number out, so they have to change with it.
constexpr int kMaxTextureSide = 4096;
// Effects last a second or two and the music loop some seconds; decoded, a minute is 2.6 MB.
constexpr float kMaxSoundSeconds = 60;
}  // namespace

AssetLoader::AssetLoader(LevelContext& ctx) : ctx_(ctx) {}
AssetLoader::~AssetLoader() = default;

// A missing key keeps the value the caller put in w or h: a texture that gives just a width of 128
// comes out 128x64. The range is checked after both are read, so the defaults pass through it too.
bool AssetLoader::ReadSize(const json& v, const std::string& p, int& w, int& h) {
  if (auto x = v.find("width"); x != v.end() && !ctx_.ReadInt(*x, p + "/width", w)) return false;
  if (auto x = v.find("height"); x != v.end() && !ctx_.ReadInt(*x, p + "/height", h)) return false;
  if (w < 1 || h < 1 || w > kMaxTextureSide || h > kMaxTextureSide) {
    ctx_.Problem(p, "width and height in 1..4096", std::to_string(w) + "x" + std::to_string(h));
    return false;
  }
  return true;
}

// Charges more to a running total and returns false when it does not fit. Comparing with the room
// left cannot wrap around, where used + more could: with a limit of 100 and 90 used, 10 more fits
// exactly and 11 is refused.
bool AssetLoader::Budget(size_t& used, size_t more, size_t limit, const std::string& ptr, const char* expected) {
  if (more > limit - std::min(used, limit)) {
    // Reported once: every asset after the first over the budget would say the same.
    if (used <= limit) ctx_.Problem(ptr, expected, "more");
    // One past the limit marks the budget as spent: the room left is then 0, and the test for
    // reporting fails for the rest of the load.
    used = limit + 1;
    return false;
  }
  used += more;
  return true;
}

// Reports unknown keys but refuses nothing, so an asset with a misspelt key is still made from its
// other fields. v must be an object, since key() on an array's iterator throws; callers check the
// shape first.
void AssetLoader::CheckKeys(const json& v, const std::string& ptr, const std::vector<const char*>& allowed) {
  for (auto it = v.begin(); it != v.end(); ++it) {
    bool ok = false;
    for (const char* a : allowed) ok = ok || it.key() == a;
    if (!ok) {
      std::string list;
      for (const char* a : allowed) list += (list.empty() ? "" : ", ") + std::string(a);
      ctx_.Problem(ptr + "/" + PointerKey(it.key()), "one of " + list, json(it.key()).dump());
    }
  }
}

// The table that drives Load: section name, shape test, the text reported when that test fails,
// allowed keys and make function. A null shape test lets any value through to the make function,
// and an empty key list skips the key check. Meshes leave the list empty because their keys depend
// on whether a file or a primitive is given, so MakeMesh and ModelMesh check them. A new section
// needs its row placed after the sections it refers to.
std::span<const AssetLoader::Kind> AssetLoader::Kinds() {
  static const auto object = [](const json& v) { return v.is_object(); };
  static const Kind kinds[] = {
      {"colors", nullptr, nullptr, {}, &AssetLoader::MakeColor},
      {"curves", object, "an object with \"keys\" or \"preset\"", {"keys", "preset"}, &AssetLoader::MakeCurve},
      {"textures", object, "an object",
       {"file", "width", "height", "pattern", "color", "color2", "cells", "filter", "wrap"}, &AssetLoader::MakeTexture},
      {"renderTargets", object, "an object with width and height", {"width", "height"},
       &AssetLoader::MakeRenderTarget},
      {"meshes",
       [](const json& v) {
         // Testing the primitive's type here lets MakeMesh call get<std::string>() without it
         // throwing. contains comes first because reading a missing key of a const object is
         // undefined.
         return v.is_object() && (v.contains("file") || (v.contains("primitive") && v["primitive"].is_string()));
       },
       "an object with a \"primitive\" or a model \"file\"", {}, &AssetLoader::MakeMesh},
      {"fonts", object, "an object with \"system\" or \"file\"", {"system", "file"}, &AssetLoader::MakeFont},
      {"sprites", [](const json& v) { return v.is_object() && v.contains("texture"); }, "an object with a \"texture\"",
       {"texture", "uvMin", "uvMax", "pixelsPerUnit"}, &AssetLoader::MakeSprite},
      {"materials", object, "an object", {"shader", "color", "texture", "colors", "floats", "textures"},
       &AssetLoader::MakeMaterial},
      {"sounds", [](const json& v) { return v.is_object() && (v.contains("file") != v.contains("score")); },
       "an object with a \"file\" or a \"score\"", {"file", "score"}, &AssetLoader::MakeSound}};
  return kinds;
}

void AssetLoader::Load(const json& assets, const std::string& ptr) {
  if (!assets.is_object()) return ctx_.Problem(ptr, "an object", LevelContext::Describe(assets));
  // Taken from the same table as the loop below, so a new row is accepted as a key without a
  // second list to update.
  static const std::vector<const char*> sections = [] {
    std::vector<const char*> names;
    for (const Kind& kind : Kinds()) names.push_back(kind.section);
    return names;
  }();
  CheckKeys(assets, ptr, sections);
  for (const Kind& kind : Kinds()) {
    auto section = assets.find(kind.section);
    if (section == assets.end()) continue;
    const std::string sp = ptr + "/" + kind.section;
    if (!section->is_object()) {
      ctx_.Problem(sp, "an object of named assets", LevelContext::Describe(*section));
      continue;
    }
    for (auto it = section->begin(); it != section->end(); ++it) {
      const std::string p = sp + "/" + PointerKey(it.key());
      if (kind.shaped && !kind.shaped(*it)) {
        ctx_.Problem(p, kind.expected, LevelContext::Describe(*it));
        continue;
      }
      if (!kind.keys.empty()) CheckKeys(*it, p, kind.keys);
      std::unique_ptr<Asset> asset = (this->*kind.make)(*it, it.key(), p);
      // Null means the entry was refused or, for a colour, that the result is kept elsewhere.
      if (!asset) continue;
      // Set before AddAsset, because the move leaves this pointer empty. A texture named "wall"
      // gets the path "textures/wall".
      asset->set_path(std::string(kind.section) + "/" + it.key());
      ctx_.world.AddAsset(std::move(asset));
    }
  }
}

// A colour is a plain value in the context's table, not an Asset, so null is returned on success
// as well. An entry that cannot be read adds nothing to the table.
std::unique_ptr<Asset> AssetLoader::MakeColor(const json& v, const std::string& name, const std::string& p) {
  Rgba c;
  if (ctx_.ReadColor(v, p, c)) ctx_.colors[name] = c;
  return nullptr;
}

// Makes a curve from a preset or from a list of keys; when both are given the preset wins and the
// keys are not read.
std::unique_ptr<Asset> AssetLoader::MakeCurve(const json& v, const std::string&, const std::string& p) {
  std::vector<EasingCurve::Key> keys;
  if (auto pr = v.find("preset"); pr != v.end()) {
    // A preset that is not a string becomes an empty name, which matches none of the choices and
    // ends in the same report.
    const std::string name = pr->is_string() ? pr->get<std::string>() : "";
    // Each key is time, value, inTangent, outTangent. Linear keeps slope 1 at both ends, easeInOut
    // is flat at both, and constant holds the value 1.
    if (name == "linear") keys = {{0, 0, 1, 1}, {1, 1, 1, 1}};
    else if (name == "easeInOut") keys = {{0, 0, 0, 0}, {1, 1, 0, 0}};
    else if (name == "constant") keys = {{0, 1, 0, 0}, {1, 1, 0, 0}};
    else {
      ctx_.Problem(p + "/preset", "one of linear, easeInOut, constant", LevelContext::Describe(*pr));
      return nullptr;
    }
  } else if (auto k = v.find("keys"); k != v.end() && k->is_array() && !k->empty() &&
                                       k->size() <= field_bounds::kMaxListLength) {
    bool ok = true;
    for (size_t i = 0; i < k->size(); ++i) {
      float f[4] = {0, 0, 0, 0};
      const json& key = (*k)[i];
      const std::string kp = p + "/keys/" + std::to_string(i);
      // A pair leaves both tangents at 0: [0.5, 1] becomes {0.5, 1, 0, 0}. ReadFloats stands
      // before && so that keys after a bad one are still checked.
      if (key.is_array() && key.size() == 2) ok = ctx_.ReadFloats(key, kp, f, 2) && ok;
      else ok = ctx_.ReadFloats(key, kp, f, 4) && ok;
      keys.push_back({f[0], f[1], f[2], f[3]});
    }
    if (!ok) return nullptr;
  } else {
    ctx_.Problem(p, "\"keys\": [[time, value, inTangent, outTangent], ...] (1..1000 keys) or a \"preset\"",
                 LevelContext::Describe(v));
    return nullptr;
  }
  auto curve = std::make_unique<EasingCurve>();
  curve->SetKeys(std::move(keys));
  return curve;
}

// Takes the pixels from an image file or generates them from a pattern. With a file, the size,
// pattern, colour and cell keys are accepted but not read; filter and wrap apply to both.
std::unique_ptr<Asset> AssetLoader::MakeTexture(const json& v, const std::string&, const std::string& p) {
  auto tex = std::make_unique<Texture>();
  if (auto f = v.find("file"); f != v.end()) {
    const std::string file = ctx_.SafeFilePath(*f, p + "/file");
    if (file.empty()) return nullptr;
    std::string bytes, found;
    // Decoding runs only when the read succeeded, and found then holds the reason from whichever
    // step failed.
    if (!ReadLevelFile(ctx_.files, file, LevelContext::kMaxFileBytes, bytes, found) ||
        !DecodeImageFile(bytes, kMaxTextureSide, *tex, found)) {
      ctx_.Problem(p + "/file", "a PNG or JPEG image of at most 4096x4096 pixels",
                   LevelContext::Describe(*f) + ", " + found);
      return nullptr;
    }
  } else {
    int w = 64, h = 64;
    if (!ReadSize(v, p, w, h)) return nullptr;
    TexturePattern pat;
    if (auto x = v.find("pattern"); x != v.end()) {
      if (!x->is_string()) {
        ctx_.Problem(p + "/pattern", "a pattern name", LevelContext::Describe(*x));
        return nullptr;
      }
      // The name is not checked here: GenerateTexture refuses an unknown one further down. A
      // texture without this key keeps TexturePattern's own default.
      pat.kind = x->get<std::string>();
    }
    if (auto x = v.find("color"); x != v.end() && !ctx_.ReadColor(*x, p + "/color", pat.color)) return nullptr;
    if (auto x = v.find("color2"); x != v.end() && !ctx_.ReadColor(*x, p + "/color2", pat.color2)) return nullptr;
    if (auto x = v.find("cells"); x != v.end() && !ctx_.ReadInt(*x, p + "/cells", pat.cells, FieldBounds{1, 4096}))
      return nullptr;
    // GenerateTexture gets no size of its own, so the texture must have its dimensions before the
    // call.
    tex->Resize(w, h);
    if (!GenerateTexture(*tex, pat)) {
      ctx_.Problem(p + "/pattern", "one of solid, checker, stripes, dots, gradient, noise, creases",
                   json(pat.kind).dump());
      return nullptr;
    }
  }
  // Charged here because an image's size is known only once it is decoded. A 1024x1024 texture
  // takes 1048576 pixels, a thirty-second of the budget.
  if (!Budget(ctx_.texturePixels, static_cast<size_t>(tex->Width()) * static_cast<size_t>(tex->Height()),
              LevelContext::kMaxTexturePixels, p, "textures and render targets of at most 33554432 pixels in all"))
    return nullptr;
  if (auto x = v.find("filter"); x != v.end()) {
    // Comparing JSON with a string is false for other types, so a number here is reported like a
    // wrong word. A bad filter or wrap does not refuse the texture, which keeps its default
    // setting.
    if (*x == "point") tex->filter = FilterMode::Point;
    else if (*x != "bilinear") ctx_.Problem(p + "/filter", "point or bilinear", LevelContext::Describe(*x));
  }
  if (auto x = v.find("wrap"); x != v.end()) {
    if (*x == "clamp") tex->wrap = WrapMode::Clamp;
    else if (*x != "repeat") ctx_.Problem(p + "/wrap", "repeat or clamp", LevelContext::Describe(*x));
  }
  return tex;
}

std::unique_ptr<Asset> AssetLoader::MakeRenderTarget(const json& v, const std::string&, const std::string& p) {
  int w = 256, h = 256;
  if (!ReadSize(v, p, w, h)) return nullptr;
  // Charged before the target is constructed, so one over the budget is never made. Render targets
  // share the texture total; the default 256x256 takes 65536 pixels of it.
  if (!Budget(ctx_.texturePixels, static_cast<size_t>(w) * static_cast<size_t>(h), LevelContext::kMaxTexturePixels, p,
              "textures and render targets of at most 33554432 pixels in all"))
    return nullptr;
  return std::make_unique<RenderTarget>(w, h);
}

// Builds a primitive from its parameters, or hands over to ModelMesh when a file is named, even if
// a primitive is given too.
std::unique_ptr<Asset> AssetLoader::MakeMesh(const json& v, const std::string&, const std::string& p) {
  auto mesh = std::make_unique<Mesh>();
  if (v.contains("file")) return ModelMesh(v, p, *mesh) ? std::move(mesh) : nullptr;
  CheckKeys(v, p, {"primitive", "size", "radius", "height", "segments", "subdivisions", "outline", "depth"});
  const std::string kind = v["primitive"].get<std::string>();
  Vec3 size{1, 1, 1};
  float radius = 0.5f, height = 1, depth = 0.1f;
  int segments = 16, subdivisions = 1;
  bool ok = true;
  if (auto x = v.find("size"); x != v.end()) {
    // These two are flat and take two numbers: [4, 2] is held as (4, 2, 1), and Vec2(size) drops
    // the third again when the mesh is built. The other kinds need three.
    if (kind == "plane" || kind == "quad") {
      Vec2 s2;
      ok = ctx_.ReadFloats(*x, p + "/size", &s2.x, 2);
      size = Vec3(s2, 1);
    } else {
      ok = ctx_.ReadFloats(*x, p + "/size", &size.x, 3);
    }
  }
  constexpr FieldBounds kExtent{0, 10000};
  // The read comes before && ok in this and the following lines, so one load checks all the fields
  // instead of stopping at the first bad one.
  if (auto x = v.find("radius"); x != v.end()) ok = ctx_.ReadFloat(*x, p + "/radius", radius, kExtent) && ok;
  if (auto x = v.find("height"); x != v.end()) ok = ctx_.ReadFloat(*x, p + "/height", height, kExtent) && ok;
  if (auto x = v.find("depth"); x != v.end()) ok = ctx_.ReadFloat(*x, p + "/depth", depth, kExtent) && ok;
  if (auto x = v.find("segments"); x != v.end()) ok = ctx_.ReadInt(*x, p + "/segments", segments) && ok;
  if (auto x = v.find("subdivisions"); x != v.end())
    ok = ctx_.ReadInt(*x, p + "/subdivisions", subdivisions) && ok;
  if (!ok) return nullptr;
  // Limits the work before a builder runs. It holds for kinds that do not use these numbers too: a
  // cube with 2 segments is refused.
  if (segments < 3 || segments > 256 || subdivisions < 1 || subdivisions > 256) {
    ctx_.Problem(p, "segments in 3..256 and subdivisions in 1..256",
                 std::to_string(segments) + " and " + std::to_string(subdivisions));
    return nullptr;
  }
  if (kind == "cube") mesh_builder::Cube(*mesh, size);
  else if (kind == "plane") mesh_builder::Plane(*mesh, Vec2(size), subdivisions);
  else if (kind == "quad") mesh_builder::Quad(*mesh, Vec2(size));
  else if (kind == "cylinder") mesh_builder::Cylinder(*mesh, radius, height, segments);
  else if (kind == "sphere") mesh_builder::Sphere(*mesh, radius, segments);
  else if (kind == "extrusion") {
    auto o = v.find("outline");
    std::vector<Vec2> outline;
    // Ear clipping takes the cube of the points: 256 of them is a few milliseconds.
    constexpr size_t kMaxOutlinePoints = 256;
    // Fewer than three points enclose no area. The missing key is tested first, because the later
    // tests read through the iterator.
    if (o == v.end() || !o->is_array() || o->size() < 3 || o->size() > kMaxOutlinePoints) {
      ctx_.Problem(p + "/outline", "an array of 3..256 [x, y] points",
                   o == v.end() ? "nothing" : LevelContext::Describe(*o));
      return nullptr;
    }
    for (size_t i = 0; i < o->size(); ++i) {
      Vec2 pt;
      ok = ctx_.ReadFloats((*o)[i], p + "/outline/" + std::to_string(i), &pt.x, 2) && ok;
      outline.push_back(pt);
    }
    if (!ok) return nullptr;
    mesh_builder::Extrusion(*mesh, outline, depth);
  } else {
    ctx_.Problem(p + "/primitive", "one of cube, plane, quad, cylinder, sphere, extrusion", json(kind).dump());
    return nullptr;
  }
  // A primitive is charged after it is built, which the limits on segments, subdivisions and
  // outline points keep small. Three indices make one triangle, so 36 indices count as 12.
  if (!Budget(ctx_.meshVertices, mesh->positions.size(), LevelContext::kMaxMeshVertices, p,
              "meshes of at most 2097152 vertices in all") ||
      !Budget(ctx_.meshTriangles, mesh->indices.size() / 3, LevelContext::kMaxMeshTriangles, p,
              "meshes of at most 4194304 triangles in all"))
    return nullptr;
  return mesh;
}

// Takes one mesh out of a model file. Sizes are counted and charged first and the geometry is
// extracted last, so a mesh that is too large is refused before its arrays are filled.
bool AssetLoader::ModelMesh(const json& v, const std::string& p, Mesh& out) {
  CheckKeys(v, p, {"file", "mesh"});
  const std::string file = ctx_.SafeFilePath(v["file"], p + "/file");
  if (file.empty()) return false;
  // Opened models are kept by path, so several assets naming the same file open it once and share
  // its totals. The reference stays in use to the end of the method.
  auto& model = models_[file];
  if (!model.model) {
    // Moved into the entry only after Open succeeds. After a failure the entry stays empty, so the
    // next asset naming this file tries again and gets its own report.
    auto opened = std::make_unique<GltfModel>();
    std::string expected, found;
    if (!opened->Open(file, ctx_.folder, ctx_.files, expected, found)) {
      ctx_.Problem(p + "/file", expected, LevelContext::Describe(v["file"]) + ", " + found);
      return false;
    }
    model.model = std::move(opened);
  }
  const auto names = model.model->MeshNames();
  std::string name;
  if (auto m = v.find("mesh"); m != v.end()) {
    if (!m->is_string()) {
      ctx_.Problem(p + "/mesh", "a mesh name", LevelContext::Describe(*m));
      return false;
    }
    name = m->get<std::string>();
  } else if (names.size() == 1) {
    name = names[0];
  } else {
    ctx_.Problem(p, "a \"mesh\" name for a file of " + std::to_string(names.size()) + " meshes", "none");
    return false;
  }
  // Later problems point at the mesh name when one was given, otherwise at the file.
  const std::string at = v.contains("mesh") ? p + "/mesh" : p + "/file";
  std::string expected, found;
  size_t vertices = 0, triangles = 0;
  if (!model.model->Count(name, vertices, triangles, expected, found)) {
    // For a name the file does not have, found is reported alone; for a mesh that exists, the
    // file's description is put in front of it.
    const bool named = std::find(names.begin(), names.end(), name) != names.end();
    ctx_.Problem(at, expected, named ? LevelContext::Describe(v["file"]) + ", " + found : found);
    return false;
  }
  // Counted before anything is decoded: a small file whose primitives share one large
  // accessor would otherwise make millions of triangles first.
  const std::string counted = LevelContext::Describe(v["file"]) + " mesh " + json(name).dump() + ", " +
                              std::to_string(vertices) + " vertices and " + std::to_string(triangles) + " triangles";
  // A limit for one model file, apart from the level's budget below. It compares with the room
  // left, as Budget does: after 1000000 vertices, a mesh of 48576 still fits and one more vertex
  // does not.
  if (vertices > LevelContext::kMaxModelFileVertices - std::min(model.vertices, LevelContext::kMaxModelFileVertices) ||
      triangles > LevelContext::kMaxModelFileTriangles - std::min(model.triangles, LevelContext::kMaxModelFileTriangles)) {
    ctx_.Problem(at, "the meshes a level takes from one model file of at most 1048576 vertices and 1048576 triangles",
                 counted + " after " + std::to_string(model.vertices) + " and " + std::to_string(model.triangles));
    return false;
  }
  if (!Budget(ctx_.meshVertices, vertices, LevelContext::kMaxMeshVertices, p,
              "meshes of at most 2097152 vertices in all") ||
      !Budget(ctx_.meshTriangles, triangles, LevelContext::kMaxMeshTriangles, p,
              "meshes of at most 4194304 triangles in all"))
    return false;
  // The file's totals rise only once both limits are passed, and before Extract, so a mesh that
  // then fails to extract stays counted. Two assets taking the same mesh count it twice.
  model.vertices += vertices;
  model.triangles += triangles;
  if (!model.model->Extract(name, out, expected, found)) {
    ctx_.Problem(at, expected, LevelContext::Describe(v["file"]) + ", " + found);
    return false;
  }
  return true;
}

std::unique_ptr<Asset> AssetLoader::MakeFont(const json& v, const std::string&, const std::string& p) {
  // System fonts by name only: a level never names a path outside its own folder.
  static const std::pair<const char*, const char*> system[] = {
      {"DejaVuSans", "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"},
      {"DejaVuSans-Bold", "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf"}};
  auto font = std::make_unique<Font>();
  if (auto s = v.find("system"); s != v.end()) {
    // A value that is not a string equals neither name, so file stays empty and the report below
    // covers wrong types as well as unknown names.
    for (const auto& [name, file] : system)
      if (*s == name) font->file = file;
    if (font->file.empty()) {
      ctx_.Problem(p + "/system", "DejaVuSans or DejaVuSans-Bold", LevelContext::Describe(*s));
      return nullptr;
    }
  } else if (auto f = v.find("file"); f != v.end()) {
    // An empty path means SafeFilePath refused the value, so there is nothing to read.
    font->file = ctx_.SafeFilePath(*f, p + "/file");
    if (font->file.empty()) return nullptr;
    // Baked once here, so a font that is not sound is refused now rather than met by the
    // renderer in play.
    std::string bytes, found;
    // The baked atlas is thrown away; just its success matters here, and the font keeps the path.
    if (!ReadLevelFile(ctx_.files, font->file, LevelContext::kMaxFileBytes, bytes, found) || !FontAtlas::Bake(bytes, found)) {
      ctx_.Problem(p + "/file", "a TrueType font file", LevelContext::Describe(*f) + ", " + found);
      return nullptr;
    }
  } else {
    ctx_.Problem(p, "\"system\" or \"file\"", "neither");
    return nullptr;
  }
  return font;
}

// A sprite needs its texture: without one it is refused, while the other keys are optional and
// keep the defaults of Sprite. The shape test in Kinds has already made sure that the "texture"
// key exists.
std::unique_ptr<Asset> AssetLoader::MakeSprite(const json& v, const std::string&, const std::string& p) {
  auto sprite = std::make_unique<Sprite>();
  sprite->texture =
      static_cast<Texture*>(ctx_.ReadAsset(v["texture"], p + "/texture", Texture::kTypeName, &Accepts<Texture>));
  if (!sprite->texture) return nullptr;
  bool ok = true;
  if (auto x = v.find("uvMin"); x != v.end()) ok = ctx_.ReadFloats(*x, p + "/uvMin", &sprite->uvMin.x, 2) && ok;
  if (auto x = v.find("uvMax"); x != v.end()) ok = ctx_.ReadFloats(*x, p + "/uvMax", &sprite->uvMax.x, 2) && ok;
  // The lower bound keeps the value above zero.
  if (auto x = v.find("pixelsPerUnit"); x != v.end())
    ok = ctx_.ReadFloat(*x, p + "/pixelsPerUnit", sprite->pixelsPerUnit, FieldBounds{0.01, 100000}) && ok;
  if (!ok) return nullptr;
  return sprite;
}

// Only an unknown shader refuses the whole material. Any other field that cannot be read is left
// out and the rest still applies, so a material with one bad entry remains available to whatever
// names it.
std::unique_ptr<Asset> AssetLoader::MakeMaterial(const json& v, const std::string&, const std::string& p) {
  auto m = std::make_unique<Material>();
  if (auto x = v.find("shader"); x != v.end()) {
    static const char* const shaders[] = {"lit", "unlit", "sprite", "ui", "particle"};
    bool known = false;
    for (const char* s : shaders) known = known || *x == s;
    if (!known) {
      ctx_.Problem(p + "/shader", "one of lit, unlit, sprite, ui, particle", LevelContext::Describe(*x));
      return nullptr;
    }
    m->shader = x->get<std::string>();
  }
  if (auto x = v.find("color"); x != v.end()) ctx_.ReadColor(*x, p + "/color", m->color);
  // The material is kept even when this lookup gives null, unlike a sprite.
  if (auto x = v.find("texture"); x != v.end())
    m->mainTexture = static_cast<Texture*>(ctx_.ReadAsset(*x, p + "/texture", Texture::kTypeName, &Accepts<Texture>));
  // The three named groups work alike: a group that is not an object is reported and skipped, and
  // inside a group each entry is set on its own, so a bad one does not cost the others.
  if (auto x = v.find("colors"); x != v.end() && !x->is_object())
    ctx_.Problem(p + "/colors", "an object of named colours", LevelContext::Describe(*x));
  else if (x != v.end())
    for (auto c = x->begin(); c != x->end(); ++c) {
      Rgba col;
      if (ctx_.ReadColor(*c, p + "/colors/" + PointerKey(c.key()), col)) m->SetColor(c.key(), col);
    }
  if (auto x = v.find("floats"); x != v.end() && !x->is_object())
    ctx_.Problem(p + "/floats", "an object of named numbers", LevelContext::Describe(*x));
  else if (x != v.end())
    for (auto f = x->begin(); f != x->end(); ++f) {
      float val = 0;
      if (ctx_.ReadFloat(*f, p + "/floats/" + PointerKey(f.key()), val)) m->SetFloat(f.key(), val);
    }
  if (auto x = v.find("textures"); x != v.end() && !x->is_object())
    ctx_.Problem(p + "/textures", "an object of named textures", LevelContext::Describe(*x));
  else if (x != v.end())
    for (auto t = x->begin(); t != x->end(); ++t) {
      auto* tex = static_cast<Texture*>(
          ctx_.ReadAsset(*t, p + "/textures/" + PointerKey(t.key()), Texture::kTypeName, &Accepts<Texture>));
      if (tex) m->SetTexture(t.key(), tex);
    }
  return m;
}

// Makes a sound from a score or from an Ogg Vorbis file. The shape test in Kinds lets through
// exactly one of the two keys, so v["file"] exists once the score is ruled out.
std::unique_ptr<Asset> AssetLoader::MakeSound(const json& v, const std::string&, const std::string& p) {
  // A level loaded for a device that plays nothing (a headless run) keeps its sounds encoded:
  // decoding them is most of the loading. Without a device (the validator) they are decoded.
  const AudioDevice* audio = EngineOf(ctx_.world).audio;
  const bool decodeSamples = !audio || audio->NeedsSamples();
  auto sound = std::make_unique<Sound>();
  if (v.contains("score") && !ScoreSound(v["score"], p + "/score", decodeSamples, *sound)) return nullptr;
  // Charged by Frames() whether or not the samples were decoded, through the same total as sound
  // files.
  if (v.contains("score"))
    return Budget(ctx_.soundSamples, sound->Frames(), LevelContext::kMaxSoundSamples, p,
                  "sounds of at most 16777216 samples in all")
               ? std::move(sound)
               : nullptr;
  const std::string file = ctx_.SafeFilePath(v["file"], p + "/file");
  if (file.empty()) return nullptr;
  std::string bytes, found;
  // The length limit is passed to the decoder, so a sound that is too long fails there and ends in
  // the same report as a file of another format.
  if (!ReadLevelFile(ctx_.files, file, LevelContext::kMaxFileBytes, bytes, found) ||
      !DecodeOggVorbis(bytes, *sound, kMaxSoundSeconds, found, decodeSamples)) {
    ctx_.Problem(p + "/file", "an Ogg Vorbis file of mono or stereo sound at 8000..96000 Hz, at most 60 s",
                 LevelContext::Describe(v["file"]) + ", " + found);
    return nullptr;
  }
  if (!Budget(ctx_.soundSamples, sound->Frames(), LevelContext::kMaxSoundSamples, p,
              "sounds of at most 16777216 samples in all"))
    return nullptr;
  return sound;
}

// Reads a score file into the sound and synthesises its samples only when asked. The sound keeps
// the score either way.
bool AssetLoader::ScoreSound(const json& v, const std::string& p, bool decodeSamples, Sound& out) {
  const std::string file = ctx_.SafeFilePath(v, p);
  if (file.empty()) return false;
  std::string text, found;
  if (!ReadLevelFile(ctx_.files, file, LevelContext::kMaxFileBytes, text, found)) {
    ctx_.Problem(p, "a score file", LevelContext::Describe(v) + ", " + found);
    return false;
  }
  // With exceptions turned off, bad JSON gives a discarded value instead of a throw.
  const json doc = json::parse(text, nullptr, false);
  if (doc.is_discarded()) {
    ctx_.Problem(p, "a score file of JSON", LevelContext::Describe(v));
    return false;
  }
  // The score's problems name its own file and the place in it.
  auto score = std::make_shared<MusicScore>();
  const std::string levelFile = ctx_.file;
  // The context's file is switched just for the reader and put back before its result is tested,
  // so a score that fails does not leave later problems under the wrong file.
  ctx_.file = (std::filesystem::path(ctx_.folder) / v.get<std::string>()).string();
  const bool ok = MusicScoreReader(ctx_).Read(doc, *score);
  ctx_.file = levelFile;
  if (!ok) return false;
  out.sampleRate = score->sampleRate;
  // The length comes from the score alone, so it is known even when no samples are made.
  out.encodedFrames = MusicSynth::Frames(*score);
  out.score = std::move(score);
  // This takes no arguments and works from the sound itself, so the rate and the score must be set
  // before it.
  if (decodeSamples) out.DecodeSamples();
  return true;
}
