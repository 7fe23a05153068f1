/*
 * Writes a world, or the fields of one component, as JSON. DumpWorld starts at the roots and
 * DumpObject adds each object before its children, all into one flat array. DumpFields hands a
 * JsonWriter to the component's own Reflect, so the dump holds what that method visits. A
 * destroyed object is skipped together with everything below it.
 */
#include "platform/level/scene_dump.h"

#include <vector>

#include "platform/core/asset.h"
#include "platform/scene/reflector.h"
#include "platform/scene/world.h"

using nlohmann::json;

namespace {

// stack_ holds the open containers, innermost last. Its pointers stay valid because only the
// innermost one is added to: a parent, whose growth could move its elements, grows again only
// after the child is popped.
class JsonWriter : public Reflector {
 public:
  explicit JsonWriter(json& root) { stack_.push_back(&root); }
  void Bool(const char* n, bool& v) override { Put(n, v); }
  void Int(const char* n, int& v, const FieldBounds&) override { Put(n, v); }
  void Float(const char* n, float& v, const FieldBounds&) override { Put(n, v); }
  void String(const char* n, std::string& v) override { Put(n, v); }
  void Floats(const char* n, float* v, int count, const FieldBounds&) override {
    json a = json::array();
    for (int i = 0; i < count; ++i) a.push_back(v[i]);
    Put(n, a);
  }
  void Enum(const char* n, int& v, std::span<const char* const> names) override {
    // A value without a name is written as its number, so it still shows in the dump.
    if (v >= 0 && static_cast<size_t>(v) < names.size()) Put(n, names[static_cast<size_t>(v)]);
    else Put(n, v);
  }
  // The set bits as a list of their indices: 5 (binary 101) becomes [0, 2].
  void Mask(const char* n, uint32_t& v) override {
    json a = json::array();
    for (int i = 0; i < 32; ++i)
      if ((v >> i) & 1u) a.push_back(i);
    Put(n, a);
  }
  void ObjectRef(const char* n, SceneObject*& v) override { Put(n, v ? json(v->Path()) : json()); }
  void NodeRef(const char* n, SceneNode*& v) override { Put(n, v ? json(v->Object().Path()) : json()); }
  void ComponentRef(const char* n, Component*& v, const TypeInfo&) override {
    Put(n, v ? json(v->Object().Path()) : json());
  }
  void AssetRef(const char* n, Asset*& v, const char*, bool (*)(const Asset*)) override {
    Put(n, v ? json("asset:" + v->path()) : json());
  }
  bool BeginArray(const char* n, size_t&) override {
    Put(n, json::array());
    // The pointer is taken after Put, which moves the new array into its parent: it is that
    // element which must be filled.
    stack_.push_back(Last(n));
    return true;
  }
  void EndArray() override { stack_.pop_back(); }
  bool BeginRecord(const char* n) override {
    Put(n, json::object());
    stack_.push_back(Last(n));
    return true;
  }
  void EndRecord() override { stack_.pop_back(); }

 private:
  // A null name adds an element to the open array; a name sets a member of the open object.
  void Put(const char* n, json v) {
    json& top = *stack_.back();
    if (n) top[n] = std::move(v);
    else top.push_back(std::move(v));
  }
  json* Last(const char* n) {
    json& top = *stack_.back();
    return n ? &top[n] : &top.back();
  }
  std::vector<json*> stack_;
};

json Vec(Vec3 v) { return json::array({v.x, v.y, v.z}); }

void DumpObject(SceneObject& o, json& out) {
  json e;
  e["path"] = o.Path();
  e["active"] = o.ActiveInHierarchy();
  e["position"] = Vec(o.Node().Position());
  e["euler"] = Vec(o.Node().LocalEulerAngles());
  e["scale"] = Vec(o.Node().LocalScale());
  json comps = json::array();
  for (const auto& c : o.Components())
    comps.push_back({{"type", c->Type().name}, {"fields", DumpFields(*c)}});
  e["components"] = std::move(comps);
  out.push_back(std::move(e));
  for (SceneNode* child : o.Node().Children())
    if (!child->Object().IsDestroyed()) DumpObject(child->Object(), out);
}

}  // namespace

// The component is not const because Reflect hands out its fields for writing. Reflecting can also
// have effects of its own: a collider's Reflect calls FieldsWritten even though this visitor only
// reads.
json DumpFields(Component& component) {
  json fields = json::object();
  JsonWriter w(fields);
  component.Reflect(w);
  return fields;
}

json DumpWorld(World& world) {
  json objects = json::array();
  for (SceneObject* root : world.Roots())
    if (!root->IsDestroyed()) DumpObject(*root, objects);
  // The json library reads a braced list of string and value pairs as an object, here one with the
  // single key "objects".
  return {{"objects", std::move(objects)}};
}
