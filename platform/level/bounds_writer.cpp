/*
 * Collects the numeric limits that components declare, by running their own Reflect with a visitor
 * that ignores the values and looks at the bounds. Begin and End calls keep a stack of enclosing
 * names, so a nested field gets a slash-separated key in a flat JSON object. The table function
 * creates one instance of each creatable registered type in a temporary world and turns the
 * resulting objects into Markdown rows.
 */
#include "platform/level/bounds_writer.h"

#include <string>
#include <vector>

#include "platform/level/level_context.h"
#include "platform/scene/component.h"
#include "platform/scene/reflector.h"
#include "platform/scene/type_info.h"
#include "platform/scene/world.h"

using nlohmann::json;

namespace {

class BoundsWriter : public Reflector {
 public:
  explicit BoundsWriter(json& out) : out_(out) {}
  void Bool(const char* n, bool&) override { Skip(n); }
  void Int(const char* n, int&, const FieldBounds& b) override { Put(n, b, false); }
  void Float(const char* n, float&, const FieldBounds& b) override { Put(n, b, false); }
  void String(const char* n, std::string&) override { Skip(n); }
  // Four floats in 0..1 are a colour, whose bounds are its kind's.
  void Floats(const char* n, float*, int count, const FieldBounds& b) override { Put(n, b, count == 4); }
  void Enum(const char* n, int&, std::span<const char* const>) override { Skip(n); }
  void Mask(const char* n, uint32_t&) override { Skip(n); }
  void ObjectRef(const char* n, SceneObject*&) override { Skip(n); }
  void NodeRef(const char* n, SceneNode*&) override { Skip(n); }
  void ComponentRef(const char* n, Component*&, const TypeInfo&) override { Skip(n); }
  void AssetRef(const char* n, Asset*&, const char*, bool (*)(const Asset*)) override { Skip(n); }
  // The count is forced to one because an empty list might otherwise offer no element whose fields
  // could be visited.
  bool BeginArray(const char* n, size_t& count) override {
    // One element stands for all of them.
    count = 1;
    path_.push_back(Name(n));
    return true;
  }
  void EndArray() override {
    path_.pop_back();
  }
  bool BeginRecord(const char* n) override {
    path_.push_back(Name(n));
    return true;
  }
  void EndRecord() override {
    path_.pop_back();
  }

 private:
  std::string Name(const char* n) const { return n ? n : "*"; }
  void Skip(const char*) {}
  void Put(const char* n, const FieldBounds& b, bool mayBeColor) {
    // The colour range is dropped for four-float fields alone; a single float with that same range
    // still gets an entry, since there it says something about the field.
    const bool isDefault = (b.min == field_bounds::kAny.min && b.max == field_bounds::kAny.max) ||
                           (mayBeColor && b.min == field_bounds::kColor.min && b.max == field_bounds::kColor.max);
    if (isDefault) return;
    std::string key;
    for (const std::string& p : path_) key += p + "/";
    key += Name(n);
    out_[key] = DescribeBounds(b);
  }
  json& out_;
  std::vector<std::string> path_;
};

}  // namespace

json DescribeFieldBounds(Component& component) {
  json out = json::object();
  BoundsWriter w(out);
  component.Reflect(w);
  return out;
}

std::string FieldBoundsTable() {
  Engine engine;
  World world(engine);
  world.BeginLoading();
  SceneObject* holder = world.CreateObject("Bounds", nullptr);
  std::string rows = "| type | field bounds |\n| --- | --- |\n";
  for (const auto& [name, info] : TypeRegistry::Get().Types()) {
    // A type without a create function cannot be instantiated, so it gets no row.
    if (!info->create) continue;
    Component* c = world.AddComponent(*holder, *info);
    if (!c) continue;
    const json bounds = DescribeFieldBounds(*c);
    if (bounds.empty()) continue;
    std::string cell;
    // A json object keeps its keys sorted, so the cell lists fields alphabetically whatever order
    // Reflect visits them in.
    for (auto it = bounds.begin(); it != bounds.end(); ++it)
      cell += (cell.empty() ? "" : ", ") + it.key() + " " + it.value().get<std::string>();
    rows += "| " + name + " | " + cell + " |\n";
  }
  return rows;
}
