/*
 * Turns JSON values of a level into checked numbers, colours, assets, file paths and object
 * references. A reader that refuses a value adds a message to the shared errors list through
 * Problem and returns false, null or an empty string, so the caller can go on and collect further
 * problems. Colour names are looked up in colors and asset names in world, so both must be filled
 * before values that refer to them are read. ResolveObject reports nothing and leaves the message
 * to its caller.
 */
#include "platform/level/level_context.h"

#include <cmath>
#include <cstdio>
#include <filesystem>

#include "platform/core/asset.h"
#include "platform/scene/world.h"

using nlohmann::json;

// Escapes in a single pass, so the tilde of an escape just written is not escaped again: "a/b~c"
// becomes "a~1b~0c".
std::string PointerKey(const std::string& key) {
  std::string out;
  for (char c : key) {
    if (c == '~') out += "~0";
    else if (c == '/') out += "~1";
    else out += c;
  }
  return out;
}

void LevelContext::Problem(const std::string& pointer, const std::string& expected,
                           const std::string& found) {
  errors.push_back(file + ": " + (pointer.empty() ? "/" : pointer) + ": expected " + expected +
                   ", found " + found);
}

std::string LevelContext::Describe(const json& v) {
  if (v.is_string()) {
    std::string s = v.get<std::string>();
    if (s.size() > 60) {
      // Cut before a character, never inside one: a half character is not UTF-8.
      size_t cut = 57;
      while (cut > 0 && (static_cast<unsigned char>(s[cut]) & 0xC0) == 0x80) --cut;
      // At most 57 bytes are kept, so with the dots the text stays within 60.
      s = s.substr(0, cut) + "...";
    }
    // dump adds quotes and escapes control characters, keeping the message on one line. The
    // replace handler substitutes invalid UTF-8, where the default one would throw.
    return json(s).dump(-1, ' ', false, json::error_handler_t::replace);
  }
  if (v.is_number() || v.is_boolean() || v.is_null()) return v.dump();
  if (v.is_array()) return "an array of " + std::to_string(v.size());
  return "an object";
}

std::string DescribeBounds(const FieldBounds& b) {
  auto one = [](double d) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.7g", d);
    return std::string(buf);
  };
  return one(b.min) + ".." + one(b.max);
}

// out is written only on success, so a refused value leaves the caller's default in place.
bool LevelContext::ReadFloat(const json& v, const std::string& ptr, float& out, const FieldBounds& b) {
  if (!v.is_number()) {
    Problem(ptr, "a number", Describe(v));
    return false;
  }
  // Compared as the float the game will hold: 1e300 is infinite there, 1e-50 is 0.
  const float f = v.get<float>();
  if (!std::isfinite(f) || f < b.min || f > b.max) {
    Problem(ptr, "a number in " + DescribeBounds(b), Describe(v));
    return false;
  }
  out = f;
  return true;
}

// Accepts integer literals only: 5 passes, while 5.0 is stored as a floating-point number and
// refused.
bool LevelContext::ReadInt(const json& v, const std::string& ptr, int& out, const FieldBounds& b) {
  if (!v.is_number_integer()) {
    Problem(ptr, "an integer", Describe(v));
    return false;
  }
  // An unsigned literal beyond int64 reads as a huge value, never as a wrapped small one.
  const double d = v.is_number_unsigned() ? static_cast<double>(v.get<uint64_t>())
                                          : static_cast<double>(v.get<int64_t>());
  // The int32 limits apply even where the field's bounds are wider, so the cast below cannot lose
  // anything.
  if (d < b.min || d > b.max || d < INT32_MIN || d > INT32_MAX) {
    Problem(ptr, "an integer in " + DescribeBounds(b), Describe(v));
    return false;
  }
  out = static_cast<int>(v.get<int64_t>());
  return true;
}

bool LevelContext::ReadFloats(const json& v, const std::string& ptr, float* out, int n,
                              const FieldBounds& b) {
  if (!v.is_array() || v.size() != static_cast<size_t>(n)) {
    Problem(ptr, "an array of " + std::to_string(n) + " numbers", Describe(v));
    return false;
  }
  // Stops at the first bad element, by which time the earlier ones are already stored in out. The
  // index is added to the pointer, so the message names the exact element.
  for (int i = 0; i < n; ++i)
    if (!ReadFloat(v[static_cast<size_t>(i)], ptr + "/" + std::to_string(i), out[i], b)) return false;
  return true;
}

namespace {
int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}
}  // namespace

bool LevelContext::ReadColor(const json& v, const std::string& ptr, Rgba& out) {
  const char* expected = "a colour ([r, g, b] or [r, g, b, a] in 0..1, \"#rrggbb\" or \"asset:colors/name\")";
  if (v.is_array() && (v.size() == 3 || v.size() == 4)) {
    // Alpha starts at 1, so a three-element colour is opaque.
    float c[4] = {1, 1, 1, 1};
    for (size_t i = 0; i < v.size(); ++i) {
      if (!v[i].is_number()) {
        Problem(ptr, expected, Describe(v));
        return false;
      }
      c[i] = v[i].get<float>();
      if (!(c[i] >= 0 && c[i] <= 1)) {  // also refuses NaN and the infinities
        Problem(ptr, expected, Describe(v));
        return false;
      }
    }
    out = {c[0], c[1], c[2], c[3]};
    return true;
  }
  if (v.is_string()) {
    const std::string s = v.get<std::string>();
    if (s.rfind("asset:colors/", 0) == 0) {
      // 13 is the length of "asset:colors/"; what remains is the key in colors.
      auto it = colors.find(s.substr(13));
      if (it == colors.end()) {
        Problem(ptr, "a colour declared under assets/colors", Describe(v));
        return false;
      }
      out = it->second;
      return true;
    }
    // Seven characters are the hash and three pairs of digits; nine add a pair for alpha.
    if ((s.size() == 7 || s.size() == 9) && s[0] == '#') {
      float c[4] = {1, 1, 1, 1};
      bool ok = true;
      // i + 1 and i + 2 are the two digits of channel i / 2. For "#ff8000", i = 0 reads ff as 1, i
      // = 2 reads 80 as 128 / 255, about 0.5, and i = 4 reads 00 as 0.
      for (size_t i = 0; i + 1 < s.size(); i += 2) {
        const int hi = HexDigit(s[i + 1]);
        const int lo = i + 2 < s.size() ? HexDigit(s[i + 2]) : -1;
        if (hi < 0 || lo < 0) ok = false;
        else c[i / 2] = static_cast<float>(hi * 16 + lo) / 255.0f;
      }
      if (ok) {
        out = {c[0], c[1], c[2], c[3]};
        return true;
      }
    }
  }
  Problem(ptr, expected, Describe(v));
  return false;
}

Asset* LevelContext::ReadAsset(const json& v, const std::string& ptr, const char* typeName,
                               bool (*accepts)(const Asset*)) {
  const std::string expected = std::string("\"asset:<kind>/<name>\" of a ") + typeName;
  if (!v.is_string() || v.get<std::string>().rfind("asset:", 0) != 0) {
    Problem(ptr, expected, Describe(v));
    return nullptr;
  }
  // Drops the six characters of "asset:", so the world is asked for "kind/name".
  Asset* a = world.FindAsset(v.get<std::string>().substr(6));
  if (!a) {
    Problem(ptr, "an asset declared in the level's assets", Describe(v));
    return nullptr;
  }
  // A null accepts lets an asset of any type through.
  if (accepts && !accepts(a)) {
    Problem(ptr, expected, Describe(v));
    return nullptr;
  }
  return a;
}

std::string LevelContext::SafeFilePath(const json& v, const std::string& ptr) {
  namespace fs = std::filesystem;
  const char* expected = "a file path inside the level's folder";
  if (!v.is_string() || v.get<std::string>().empty()) {
    Problem(ptr, expected, Describe(v));
    return {};
  }
  const fs::path rel(v.get<std::string>());
  // Joining an absolute path to base would discard base entirely, so it is refused first.
  if (rel.is_absolute()) {
    Problem(ptr, expected, Describe(v));
    return {};
  }
  // Refuses any ".." part, even in a path such as "a/../b" that would end up inside the folder.
  for (const auto& part : rel)
    if (part == "..") {
      Problem(ptr, expected, Describe(v));
      return {};
    }
  std::error_code ec;
  const fs::path base = fs::weakly_canonical(fs::path(folder.empty() ? "." : folder), ec);
  // weakly_canonical resolves links in the part of the path that exists and does not need the file
  // itself to be there.
  const fs::path full = fs::weakly_canonical(base / rel, ec);
  // A link inside the folder must not lead out of it either.
  const std::string b = base.string(), f = full.string();
  // A matching prefix is not enough: with base "/levels/a", the path "/levels/ab/x" also starts
  // with it, so the next character must be a slash.
  if (ec || f.compare(0, b.size(), b) != 0 || (f.size() > b.size() && f[b.size()] != '/')) {
    Problem(ptr, expected, Describe(v));
    return {};
  }
  return f;
}

// Returns null when the path leads nowhere. Relative paths must start with a dot and need a
// holder, so a bare "A" is not searched for.
SceneObject* LevelContext::ResolveObject(const std::string& path, SceneObject* holder) const {
  if (path.empty()) return nullptr;
  if (path[0] == '/' || path.rfind("template:", 0) == 0) return world.Find(path);
  if (path[0] != '.' || !holder) return nullptr;
  // Follows one part at a time from the holder: "../Door/Handle" goes to the parent, then its
  // child Door, then that one's child Handle. Empty parts and "." stay where they are, and among
  // children with the same name the first is taken.
  SceneObject* cur = holder;
  size_t pos = 0;
  while (pos < path.size()) {
    size_t end = path.find('/', pos);
    if (end == std::string::npos) end = path.size();
    const std::string part = path.substr(pos, end - pos);
    if (part == "..") {
      SceneNode* p = cur->Node().Parent();
      if (!p) return nullptr;
      cur = &p->Object();
    } else if (part != "." && !part.empty()) {
      SceneObject* next = nullptr;
      for (SceneNode* c : cur->Node().Children())
        if (c->Object().name == part) {
          next = &c->Object();
          break;
        }
      if (!next) return nullptr;
      cur = next;
    }
    // After the last part end is the path's size, so pos passes it and the loop ends.
    pos = end + 1;
  }
  return cur;
}
