#include "platform/level/level_loader.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <new>
#include <unordered_map>

#include "platform/core/file_read.h"
#include "platform/physics/collider.h"
#include "platform/scene/scene_node.h"
#include "platform/scene/scene_object.h"
#include "platform/level/asset_loader.h"
#include "platform/level/level_files.h"
#include "platform/level/json_field_reader.h"
#include "platform/scene/world.h"

using nlohmann::json;

namespace {

// The parser's account of a syntax error without its "last read" echo of the file's bytes,
// which may be anything: "syntax error while parsing value - invalid literal".
std::string SyntaxError(const json::parse_error& e) {
  std::string what = e.what();
  const size_t col = what.find("column ");
  if (col != std::string::npos && what.find(": ", col) != std::string::npos) what = what.substr(what.find(": ", col) + 2);
  const size_t last = what.find("; last read: '");
  if (last != std::string::npos) {
    const size_t close = what.find("'", last + 14);
    what.erase(last, close == std::string::npos ? std::string::npos : close + 1 - last);
  }
  std::string out;
  for (unsigned char c : what) out += c >= 0x20 && c < 0x7f ? static_cast<char>(c) : '?';
  return out;
}

// Parses a level or part file; false with its one line when the text is not JSON we can hold.
// A syntax error names its line and column, counted from 1 as editors do.
bool Parse(const std::string& text, const std::string& file, json& out, std::vector<std::string>& errors) {
  try {
    out = json::parse(text);
    return true;
  } catch (const json::parse_error& e) {
    // The parser counts bytes from 1 and reports one past the end for a cut-off file.
    const size_t at = std::min(e.byte > 0 ? e.byte - 1 : 0, text.size());
    size_t line = 1, column = 1;
    for (size_t i = 0; i < at; ++i) {
      if (text[i] == '\n') ++line, column = 1;
      else ++column;
    }
    errors.push_back(file + ":" + std::to_string(line) + ":" + std::to_string(column) + ": expected JSON, found " +
                     (e.byte > text.size() ? std::string("the text ending early") : "a " + SyntaxError(e)));
  } catch (const json::exception&) {
    // The only other failure of parsing: a number literal beyond a double's range ("1e999").
    errors.push_back(file + ": /: expected JSON numbers within a double's range, found a number beyond it");
  }
  return false;
}

// Reports a component's own checks with the pointer of the field they name. The field is a
// pointer below the component ("spawnItem/2" names an entry of a list), so it is not escaped:
// field names are identifiers and never hold '/' or '~' themselves. A field whose reading was
// already refused (a dangling reference, say) is not reported a second time for what follows
// from it (the reference then being empty).
class ComponentCheck : public LevelCheck {
 public:
  using Declared = std::unordered_map<const SceneObject*, std::pair<std::string, std::string>>;
  ComponentCheck(LevelContext& ctx, std::string pointer, size_t firstReadError, size_t readErrors,
                 const Declared& declared, size_t readEnd)
      : ctx_(ctx), pointer_(std::move(pointer)), firstReadError_(firstReadError),
        readErrors_(readErrors), declared_(declared), readEnd_(readEnd) {}
  bool Refused(const SceneObject* object) const override {
    auto it = declared_.find(object);
    if (it == declared_.end()) return false;
    const std::string prefix = it->second.first + ": " + it->second.second;
    for (size_t i = 0; i < readEnd_; ++i) {
      const std::string& e = ctx_.errors[i];
      if (e.size() > prefix.size() && e.compare(0, prefix.size(), prefix) == 0 &&
          (e[prefix.size()] == ':' || e[prefix.size()] == '/'))
        return true;
    }
    return false;
  }
  void Problem(const char* field, const std::string& expected, const std::string& found) override {
    const bool named = field && *field;
    const std::string ptr = pointer_ + (named ? "/" + std::string(field) : "");
    const std::string prefix = ctx_.file + ": " + ptr;
    for (size_t i = firstReadError_; named && i < readErrors_; ++i) {
      const std::string& e = ctx_.errors[i];
      if (e.size() > prefix.size() && e.compare(0, prefix.size(), prefix) == 0 &&
          (e[prefix.size()] == ':' || e[prefix.size()] == '/'))
        return;
    }
    ctx_.Problem(ptr, expected, found);
  }

 private:
  LevelContext& ctx_;
  std::string pointer_;
  size_t firstReadError_;  // the component's reading problems are errors[first, read)
  size_t readErrors_;
  const Declared& declared_;  // where each authored object is declared
  size_t readEnd_;            // errors[0, readEnd) are the loading and reading problems
};

// The depth of nesting a level may use; deeper files are refused rather than recursed into.
constexpr int kMaxDepth = 64;
// Spare copies per object and in all: enough for a long level, and a typo (a count on the
// scene's root, inherited by everything below it) cannot exhaust memory.
constexpr int kMaxSpares = 1000;
constexpr long kMaxSpareTotal = 20000;

class Builder {
 public:
  explicit Builder(LevelContext& ctx) : ctx_(ctx) {}

  // One level file and the part files its "include" lists, in that order. Every part has
  // the level file's shape (no includes of its own); all assets come first, then every
  // object of every file, then every field, so references may cross files.
  void Build(const json& root) {
    if (!CheckTopLevel(root, true)) return;
    std::vector<Document> docs;
    docs.push_back({ctx_.file, &root});
    std::vector<Part> parts;  // owns the included files' trees
    if (auto inc = root.find("include"); inc != root.end()) ReadIncludes(*inc, parts);
    for (const Part& part : parts) docs.push_back({part.file, &part.root});
    const std::string mainFile = ctx_.file;
    for (size_t d = 0; d < docs.size(); ++d) {
      ctx_.file = docs[d].file;
      if (d > 0 && !CheckTopLevel(*docs[d].root, false)) continue;
      if (auto a = docs[d].root->find("assets"); a != docs[d].root->end()) AssetLoader(ctx_).Load(*a, "/assets");
    }
    // Pass 1: every object and component, so that references can point anywhere.
    for (const Document& doc : docs) {
      ctx_.file = doc.file;
      if (!doc.root->is_object()) continue;
      CreateList(*doc.root, "templates", true, doc.file);
    }
    for (const Document& doc : docs) {
      ctx_.file = doc.file;
      if (!doc.root->is_object()) continue;
      CreateList(*doc.root, "objects", false, doc.file);
    }
    // Pass 2: the fields, now that every path resolves.
    for (Pending& p : pending_) {
      ctx_.file = p.file;
      ReadFields(p);
    }
    CheckColliderScales();
    // Pass 3: each component's needs, once every field of every component is read, so a check
    // may look at what another component was given (the paint camera's target).
    const size_t readEnd = ctx_.errors.size();
    for (const Pending& p : pending_) {
      ctx_.file = p.file;
      ComponentCheck check(ctx_, p.pointer, p.firstReadError, p.readErrors, declared_, readEnd);
      p.component->CheckLevel(check);
    }
    ctx_.file = mainFile;
    // Storage last, with every field in place: what the level's own components will need in
    // play, and the spare copies (they copy the fields just read).
    if (!ctx_.errors.empty()) return;
    for (const Pending& p : pending_) p.component->PrepareStorage();
    for (const auto& [object, count] : spares_) ctx_.world.PrepareSpares(*object, count);
  }

 private:
  struct Part {
    std::string file;
    json root;
  };

  struct Document {
    std::string file;
    const json* root;
  };

  struct Pending {
    std::string file;
    const json* node;
    std::string pointer;
    SceneObject* object;
    Component* component;
    size_t firstReadError = 0;  // this component's reading problems are errors[first, read)
    size_t readErrors = 0;
  };

  // A collider on an object of no extent in some axis makes a shape of no volume that queries
  // divide by; the line names the collider and where the zero was set.
  void CheckColliderScales() {
    for (const Pending& p : pending_) {
      if (!dynamic_cast<const Collider*>(p.component)) continue;
      for (const SceneNode* n = &p.object->Node(); n; n = n->Parent()) {
        const Vec3 s = n->LocalScale();
        if (s.x != 0 && s.y != 0 && s.z != 0) continue;
        const auto& at = declared_[&n->Object()];
        char scale[96];
        std::snprintf(scale, sizeof scale, "[%g, %g, %g]", static_cast<double>(s.x), static_cast<double>(s.y),
                      static_cast<double>(s.z));
        ctx_.file = p.file;
        ctx_.Problem(p.pointer, "a collider on an object of non-zero scale",
                     std::string(scale) + ", set at " + at.first + ": " + at.second + "/scale");
        break;
      }
    }
  }

  bool CheckTopLevel(const json& root, bool mayInclude) {
    const char* keys =
        mayInclude ? "include, generator, assets, templates or objects" : "assets, templates or objects";
    if (!root.is_object()) {
      ctx_.Problem("", "an object with assets, templates and objects", LevelContext::Describe(root));
      return false;
    }
    for (auto it = root.begin(); it != root.end(); ++it) {
      const std::string& k = it.key();
      // "generator" records how a tool made the level (for the designer and the tool); no
      // behaviour reads it.
      const bool levelOnly = k == "include" || (k == "generator" && it.value().is_object());
      if (k != "assets" && k != "templates" && k != "objects" && !(mayInclude && levelOnly))
        ctx_.Problem("/" + PointerKey(k), keys, json(k).dump());
    }
    return true;
  }

  // Reads each listed part file (inside the level folder only) into parts.
  void ReadIncludes(const json& inc, std::vector<Part>& parts) {
    if (!inc.is_array()) return ctx_.Problem("/include", "an array of part file paths", LevelContext::Describe(inc));
    parts.reserve(inc.size());
    std::unordered_map<std::string, std::string> included;  // resolved path -> pointer
    for (size_t i = 0; i < inc.size(); ++i) {
      const std::string ptr = "/include/" + std::to_string(i);
      const std::string path = ctx_.SafeFilePath(inc[i], ptr);
      if (path.empty()) continue;
      // Each part once: a second copy would declare every object of it twice.
      std::error_code ec;
      const std::string self = std::filesystem::weakly_canonical(ctx_.file, ec).string();
      if (auto [at, fresh] = included.emplace(path, ptr); !fresh || path == self) {
        ctx_.Problem(ptr, "a part file not included before",
                     LevelContext::Describe(inc[i]) + ", " + (path == self ? "the level file itself" : "as " + at->second + " is"));
        continue;
      }
      std::string text, found;
      const std::string name =
          (std::filesystem::path(ctx_.file).parent_path() / inc[i].get<std::string>()).string();
      if (ctx_.texts && ctx_.texts->count(name)) {
        text = ctx_.texts->at(name);
      } else if (!ReadLevelFile(ctx_.files, path, LevelContext::kMaxFileBytes, text, found)) {
        ctx_.Problem(ptr, "a readable part file", LevelContext::Describe(inc[i]) + ", " + found);
        continue;
      }
      json part;
      if (!Parse(text, name, part, ctx_.errors)) continue;
      parts.push_back({name, std::move(part)});
    }
  }

  void CreateList(const json& root, const char* key, bool templates, const std::string& file) {
    auto it = root.find(key);
    if (it == root.end()) return;
    const std::string ptr = std::string("/") + key;
    if (!it->is_array()) return ctx_.Problem(ptr, "an array of objects", LevelContext::Describe(*it));
    creatingTemplates_ = templates;
    for (size_t i = 0; i < it->size(); ++i) {
      SceneObject* o = Create((*it)[i], ptr + "/" + std::to_string(i), nullptr, 0, file);
      if (o && templates) ctx_.world.MarkTemplate(*o);
    }
  }

  // spares: the count the parent passes down; an object's own "spares" replaces it for itself
  // and the objects below it.
  SceneObject* Create(const json& v, const std::string& ptr, SceneNode* parent, int depth,
                      const std::string& file, int spares = 0, const std::string& sparesAt = "") {
    std::string countAt = sparesAt;  // the field that gave this object its count
    if (depth > kMaxDepth) {
      ctx_.Problem(ptr, "at most 64 levels of children", "deeper nesting");
      return nullptr;
    }
    if (!v.is_object()) {
      ctx_.Problem(ptr, "an object", LevelContext::Describe(v));
      return nullptr;
    }
    auto name = v.find("name");
    if (name == v.end() || !name->is_string() || name->get<std::string>().empty() ||
        name->get<std::string>().find('/') != std::string::npos) {
      ctx_.Problem(ptr + "/name", "a non-empty name without '/'",
                   name == v.end() ? "nothing" : LevelContext::Describe(*name));
      return nullptr;
    }
    const std::string& own = name->get<std::string>();
    if (std::any_of(own.begin(), own.end(), [](char c) { return static_cast<unsigned char>(c) < 0x20 || c == 0x7f; })) {
      ctx_.Problem(ptr + "/name", "a name without control characters", LevelContext::Describe(*name));
      return nullptr;
    }
    // A path finds the first of two siblings of one name: the second could never be named.
    const std::string sibling = (parent ? std::to_string(reinterpret_cast<uintptr_t>(parent))
                                        : std::string(creatingTemplates_ ? "template" : "object")) +
                                '\0' + own;
    if (auto [at, fresh] = siblings_.emplace(sibling, file + ": " + ptr); !fresh) {
      ctx_.Problem(ptr + "/name", "a name no sibling has", LevelContext::Describe(*name) + ", as " + at->second + " has");
      return nullptr;
    }
    if (++objects_ > LevelContext::kMaxObjects) {
      if (objects_ == LevelContext::kMaxObjects + 1) ctx_.Problem(ptr, "at most 20000 objects in the level", "more");
      return nullptr;
    }
    SceneObject* o = ctx_.world.CreateObject(name->get<std::string>(), parent);
    declared_[o] = {file, ptr};
    for (auto it = v.begin(); it != v.end(); ++it) {
      const std::string& k = it.key();
      const std::string kp = ptr + "/" + PointerKey(k);
      const json& f = *it;
      if (k == "name" || k == "components" || k == "children") continue;
      if (k == "tag") {
        if (f.is_string()) o->tag = f.get<std::string>();
        else ctx_.Problem(kp, "a string", LevelContext::Describe(f));
      } else if (k == "layer") {
        int layer = 0;
        if (ctx_.ReadInt(f, kp, layer)) {
          if (layer < 0 || layer > 31) ctx_.Problem(kp, "a layer in 0..31", LevelContext::Describe(f));
          else o->layer = layer;
        }
      } else if (k == "active") {
        if (f.is_boolean()) o->SetActive(f.get<bool>());
        else ctx_.Problem(kp, "true or false", LevelContext::Describe(f));
      } else if (k == "position") {
        Vec3 p;
        if (ctx_.ReadFloats(f, kp, &p.x, 3)) o->Node().SetLocalPosition(p);
      } else if (k == "euler") {
        Vec3 e;
        if (ctx_.ReadFloats(f, kp, &e.x, 3)) o->Node().SetLocalEulerAngles(e);
      } else if (k == "scale") {
        Vec3 s;
        if (ctx_.ReadFloats(f, kp, &s.x, 3)) o->Node().SetLocalScale(s);
      } else if (k == "spares") {
        int n = 0;
        if (ctx_.ReadInt(f, kp, n)) {
          if (n < 0 || n > kMaxSpares) {
            ctx_.Problem(kp, "a spare count in 0..1000", LevelContext::Describe(f));
          } else {
            spares = n;
            countAt = kp;
          }
        }
      } else {
        ctx_.Problem(kp, "one of name, tag, layer, active, position, euler, scale, spares, components, children",
                     json(k).dump());
      }
    }
    if (spares > 0) {
      spareTotal_ += spares;
      if (spareTotal_ > kMaxSpareTotal && !spareTotalReported_) {
        spareTotalReported_ = true;
        ctx_.Problem(countAt, "at most 20000 spare copies in the level", "more");
      }
      spares_.emplace_back(o, spares);
    }
    if (auto c = v.find("components"); c != v.end()) CreateComponents(*c, ptr + "/components", *o, file);
    if (auto ch = v.find("children"); ch != v.end()) {
      if (!ch->is_array()) {
        ctx_.Problem(ptr + "/children", "an array of objects", LevelContext::Describe(*ch));
      } else {
        for (size_t i = 0; i < ch->size(); ++i)
          Create((*ch)[i], ptr + "/children/" + std::to_string(i), &o->Node(), depth + 1, file, spares, countAt);
      }
    }
    return o;
  }

  void CreateComponents(const json& list, const std::string& ptr, SceneObject& o,
                        const std::string& file) {
    if (!list.is_array()) return ctx_.Problem(ptr, "an array of components", LevelContext::Describe(list));
    for (size_t i = 0; i < list.size(); ++i) {
      const json& c = list[i];
      const std::string cp = ptr + "/" + std::to_string(i);
      if (!c.is_object()) {
        ctx_.Problem(cp, "an object with a \"type\"", LevelContext::Describe(c));
        continue;
      }
      auto type = c.find("type");
      if (type == c.end() || !type->is_string()) {
        ctx_.Problem(cp + "/type", "a component type name", type == c.end() ? "nothing" : LevelContext::Describe(*type));
        continue;
      }
      const TypeInfo* info = TypeRegistry::Get().Find(type->get<std::string>());
      if (!info || !info->create) {
        ctx_.Problem(cp + "/type", "a known component type", LevelContext::Describe(*type));
        continue;
      }
      if (++components_ > LevelContext::kMaxComponents) {
        if (components_ == LevelContext::kMaxComponents + 1)
          ctx_.Problem(cp, "at most 50000 components in the level", "more");
        return;
      }
      Component* comp = ctx_.world.AddComponent(o, *info);
      pending_.push_back({file, &c, cp, &o, comp});
    }
  }

  void ReadFields(Pending& p) {
    p.firstReadError = ctx_.errors.size();
    JsonFieldReader reader(ctx_, *p.node, p.pointer, p.object, {"type"});
    p.component->Reflect(reader);
    reader.Finish();
    p.readErrors = ctx_.errors.size();
  }

  LevelContext& ctx_;
  std::vector<Pending> pending_;
  ComponentCheck::Declared declared_;
  std::unordered_map<std::string, std::string> siblings_;  // parent and name -> where declared
  bool creatingTemplates_ = false;
  std::vector<std::pair<SceneObject*, int>> spares_;
  long spareTotal_ = 0;
  size_t objects_ = 0, components_ = 0;
  bool spareTotalReported_ = false;
};

}  // namespace

bool LevelLoader::Load(World& world, const std::string& file, const std::map<std::string, std::string>* texts) {
  errors_.clear();
  std::string text, found;
  if (texts && texts->count(file)) {
    text = texts->at(file);
  } else if (!ReadLevelFile(files_, file, LevelContext::kMaxFileBytes, text, found)) {
    errors_.push_back(file + ": /: expected a readable level file, found " + found);
    return false;
  }
  const std::string folder = std::filesystem::path(file).parent_path().string();
  texts_ = texts;
  const bool ok = LoadText(world, text, file, folder);
  texts_ = nullptr;
  return ok;
}

bool LevelLoader::LoadText(World& world, const std::string& text, const std::string& file,
                           const std::string& folder) {
  errors_.clear();
  // Whatever a file asks for, loading ends in a refusal, never in a terminate: the bounds keep
  // sizes small, and this is the last line for what they do not foresee (memory running out
  // on a small device, a size no check knew of).
  try {
    json root;
    if (!Parse(text, file, root, errors_)) return false;
    LevelContext ctx{world, file, folder, errors_, files_};
    ctx.texts = texts_;
    world.BeginLoading();
    Builder(ctx).Build(root);
    if (!errors_.empty()) return false;  // the caller discards the world: no hook has run
    world.FinishLoading();
    return true;
  } catch (const std::bad_alloc&) {
    errors_.push_back(file + ": /: expected a level that fits in memory, found one whose loading ran out of it");
  } catch (const std::exception& e) {
    errors_.push_back(file + ": /: expected a level that loads, found an error while loading (" + std::string(e.what()) + ")");
  }
  return false;
}
