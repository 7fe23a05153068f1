/*
 * Reads a component's JSON object field by field, storing what passes its check and recording a
 * problem in the LevelContext for what does not, so one pass can report many mistakes. Enter finds
 * each value in the top frame of a stack: by name in an object, or as the next element of an
 * array, where the name is null. BeginArray and BeginRecord push a frame that EndArray and
 * EndRecord pop, so an End call belongs only after a Begin that returned true. Finish comes last
 * and reports the root object's unclaimed keys.
 */
#include "platform/level/json_field_reader.h"

#include "platform/scene/component.h"
#include "platform/scene/scene_object.h"

using nlohmann::json;

// The root frame points at object without copying it, so the JSON must outlive this reader.
// Relative reference paths start from holder.
JsonFieldReader::JsonFieldReader(LevelContext& ctx, const json& object, const std::string& pointer,
                                 SceneObject* holder, std::set<std::string> ignored)
    : ctx_(ctx), holder_(holder), ignored_(std::move(ignored)) {
  frames_.push_back({&object, pointer, 0, {}});
}

void JsonFieldReader::Finish() {
  // Passes the root frame itself, not a copy, because CheckUnclaimed recognises the root by its
  // address.
  if (!frames_.empty()) CheckUnclaimed(frames_.front());
}

void JsonFieldReader::CheckUnclaimed(const Frame& f) {
  if (!f.node->is_object()) return;
  for (auto it = f.node->begin(); it != f.node->end(); ++it) {
    // Ignored keys are excused in the root object only: a "type" key in a nested record is
    // reported unless a field claims it.
    if (f.consumed.count(it.key()) || (&f == &frames_.front() && ignored_.count(it.key()))) continue;
    ctx_.Problem(f.pointer + "/" + PointerKey(it.key()), "a field of this type", json(it.key()).dump());
  }
}

// A null return also covers a frame of the other kind, such as a name asked of an array.
const json* JsonFieldReader::Enter(const char* name, std::string& pointer) {
  Frame& f = frames_.back();
  if (name) {
    if (!f.node->is_object()) return nullptr;
    auto it = f.node->find(name);
    if (it == f.node->end()) return nullptr;
    // Claimed before the value is checked, so a value of the wrong type is reported once and not
    // again as an unknown field.
    f.consumed.insert(name);
    pointer = f.pointer + "/" + PointerKey(name);
    return &*it;
  }
  if (!f.node->is_array() || f.next >= f.node->size()) return nullptr;
  pointer = f.pointer + "/" + std::to_string(f.next);
  // Moves on even if the caller then refuses the element, so the next call gets the one after it.
  return &(*f.node)[f.next++];
}

void JsonFieldReader::Bool(const char* name, bool& v) {
  std::string ptr;
  const json* j = Enter(name, ptr);
  if (!j) return;
  if (!j->is_boolean()) return ctx_.Problem(ptr, "true or false", LevelContext::Describe(*j));
  v = j->get<bool>();
}

void JsonFieldReader::Int(const char* name, int& v, const FieldBounds& bounds) {
  std::string ptr;
  if (const json* j = Enter(name, ptr)) ctx_.ReadInt(*j, ptr, v, bounds);
}

void JsonFieldReader::Float(const char* name, float& v, const FieldBounds& bounds) {
  std::string ptr;
  if (const json* j = Enter(name, ptr)) ctx_.ReadFloat(*j, ptr, v, bounds);
}

void JsonFieldReader::String(const char* name, std::string& v) {
  std::string ptr;
  const json* j = Enter(name, ptr);
  if (!j) return;
  if (!j->is_string()) return ctx_.Problem(ptr, "a string", LevelContext::Describe(*j));
  if (j->get_ref<const std::string&>().size() > field_bounds::kMaxStringLength)
    return ctx_.Problem(ptr, "a string of at most " + std::to_string(field_bounds::kMaxStringLength) + " bytes",
                        LevelContext::Describe(*j));
  v = j->get<std::string>();
}

void JsonFieldReader::Floats(const char* name, float* v, int n, const FieldBounds& bounds) {
  std::string ptr;
  const json* j = Enter(name, ptr);
  if (!j) return;
  // A list of four that starts with a number is held to bounds instead of 0..1. Anything else goes
  // to ReadColor: "#ff0000" gives 1, 0, 0, 1.
  if (n == 4 && !(j->is_array() && j->size() == 4 && (*j)[0].is_number())) {
    // Four floats are a colour more often than not: accept the colour forms too.
    Rgba c;
    if (ctx_.ReadColor(*j, ptr, c)) {
      v[0] = c.r, v[1] = c.g, v[2] = c.b, v[3] = c.a;
    }
    return;
  }
  ctx_.ReadFloats(*j, ptr, v, n, bounds);
}

// Stores the position in names: with the names "off" and "on", both "on" and 1 store 1.
void JsonFieldReader::Enum(const char* name, int& v, std::span<const char* const> names) {
  std::string ptr;
  const json* j = Enter(name, ptr);
  if (!j) return;
  std::string expected = "one of";
  for (size_t i = 0; i < names.size(); ++i) expected += (i ? ", " : " ") + std::string(names[i]);
  if (j->is_string()) {
    for (size_t i = 0; i < names.size(); ++i)
      if (j->get<std::string>() == names[i]) {
        v = static_cast<int>(i);
        return;
      }
  } else if (j->is_number_integer()) {
    // An unsigned literal above the int64 range turns negative here and is refused as out of
    // range.
    const int64_t i = j->get<int64_t>();
    if (i >= 0 && i < static_cast<int64_t>(names.size())) {
      v = static_cast<int>(i);
      return;
    }
  }
  ctx_.Problem(ptr, expected, LevelContext::Describe(*j));
}

void JsonFieldReader::Mask(const char* name, uint32_t& v) {
  std::string ptr;
  const json* j = Enter(name, ptr);
  if (!j) return;
  const char* expected = "a list of layers 0..31";
  if (!j->is_array()) return ctx_.Problem(ptr, expected, LevelContext::Describe(*j));
  // Built in a local so that a bad entry leaves v as it was. [0, 3] gives 1 | 8 = 9, and an empty
  // list gives 0.
  uint32_t mask = 0;
  for (const json& e : *j) {
    if (!e.is_number_integer() || e.get<int64_t>() < 0 || e.get<int64_t>() > 31)
      return ctx_.Problem(ptr, expected, LevelContext::Describe(e));
    mask |= 1u << e.get<int>();
  }
  v = mask;
}

// JSON null means "no object" and returns nullptr without a problem; the other null returns come
// after one is recorded.
SceneObject* JsonFieldReader::Reference(const json& v, const std::string& ptr, const char* expected) {
  if (v.is_null()) return nullptr;
  if (!v.is_string()) {
    ctx_.Problem(ptr, expected, LevelContext::Describe(v));
    return nullptr;
  }
  SceneObject* o = ctx_.ResolveObject(v.get<std::string>(), holder_);
  if (!o) ctx_.Problem(ptr, "a path to an existing object", LevelContext::Describe(v));
  return o;
}

void JsonFieldReader::ObjectRef(const char* name, SceneObject*& v) {
  std::string ptr;
  const json* j = Enter(name, ptr);
  if (!j) return;
  v = Reference(*j, ptr, "a path to an object");
}

void JsonFieldReader::NodeRef(const char* name, SceneNode*& v) {
  std::string ptr;
  const json* j = Enter(name, ptr);
  if (!j) return;
  SceneObject* o = Reference(*j, ptr, "a path to an object");
  v = o ? &o->Node() : nullptr;
}

void JsonFieldReader::ComponentRef(const char* name, Component*& v, const TypeInfo& type) {
  std::string ptr;
  const json* j = Enter(name, ptr);
  if (!j) return;
  // Cleared once the key is present, so null or a failed lookup replaces the default instead of
  // keeping it.
  v = nullptr;
  SceneObject* o = Reference(*j, ptr, "a path to an object");
  if (!o) return;
  for (const auto& c : o->Components())
    if (c->Type().IsA(type)) {
      v = c.get();
      return;
    }
  ctx_.Problem(ptr, std::string("an object with a ") + type.name, LevelContext::Describe(*j));
}

void JsonFieldReader::AssetRef(const char* name, Asset*& v, const char* typeName,
                               bool (*accepts)(const Asset*)) {
  std::string ptr;
  const json* j = Enter(name, ptr);
  if (!j) return;
  if (j->is_null()) {
    v = nullptr;
    return;
  }
  v = ctx_.ReadAsset(*j, ptr, typeName, accepts);
}

// Sets count only on success. The element reads that follow use a null name.
bool JsonFieldReader::BeginArray(const char* name, size_t& count) {
  std::string ptr;
  const json* j = Enter(name, ptr);
  if (!j) return false;
  if (!j->is_array()) {
    ctx_.Problem(ptr, "an array", LevelContext::Describe(*j));
    return false;
  }
  if (j->size() > field_bounds::kMaxListLength) {
    ctx_.Problem(ptr, "an array of at most " + std::to_string(field_bounds::kMaxListLength) + " elements",
                 LevelContext::Describe(*j));
    return false;
  }
  count = j->size();
  frames_.push_back({j, ptr, 0, {}});
  return true;
}

// Elements have no keys, so there is nothing unclaimed to report before the pop.
void JsonFieldReader::EndArray() { frames_.pop_back(); }

bool JsonFieldReader::BeginRecord(const char* name) {
  std::string ptr;
  const json* j = Enter(name, ptr);
  if (!j) return false;
  if (!j->is_object()) {
    ctx_.Problem(ptr, "an object", LevelContext::Describe(*j));
    return false;
  }
  frames_.push_back({j, ptr, 0, {}});
  return true;
}

void JsonFieldReader::EndRecord() {
  // Must run before the pop, while the frame still holds the keys its fields claimed.
  CheckUnclaimed(frames_.back());
  frames_.pop_back();
}
