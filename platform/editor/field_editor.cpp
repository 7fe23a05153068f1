/*
 * Turns a component's Reflect call into ImGui widgets that write straight into the component's
 * fields. Draw resets the lists and calls Reflect, which calls back one method per field: Begin
 * works out the field's JSON pointer from the stack of open scopes, the widget runs, and Done
 * records its place and, on a change, the new value as JSON. Arrays and records push a scope while
 * they are open, so the fields inside them get longer pointers. The edits and widgets describe the
 * last Draw alone.
 */
#include "platform/editor/field_editor.h"

#include <imgui.h>

#include <cstdio>
#include <cstdlib>
#include <nlohmann/json.hpp>

#include "platform/core/asset.h"
#include "platform/core/easing_curve.h"
#include "platform/scene/component.h"
#include "platform/scene/scene_object.h"
#include "platform/scene/world.h"

namespace {

// Colour for a reference that names nothing, so a typo shows at once.
const ImVec4 kMissing(1.0f, 0.45f, 0.4f, 1.0f);

// Dumping through the JSON library adds the quotes and escapes what is inside, so a quote in a
// name cannot break the saved text.
std::string Quoted(const std::string& s) { return nlohmann::json(s).dump(); }

std::string FloatsText(const float* v, int n) {
  std::string s = "[";
  for (int i = 0; i < n; ++i) {
    if (i) s += ", ";
    s += FieldEditor::FloatText(v[i]);
  }
  return s + "]";
}

// ImGui's text box edits a fixed buffer; a path longer than this is shown cut and kept as is.
constexpr size_t kPathBuffer = 256;

}  // namespace

// Tries one significant digit, then two, up to nine, which is enough for any finite float to read
// back exactly. For 2.5 the first try gives "2", which reads back as another number, and the
// second gives "2.5".
std::string FieldEditor::FloatText(float v) {
  char buf[32];
  for (int precision = 1; precision <= 9; ++precision) {
    std::snprintf(buf, sizeof buf, "%.*g", precision, static_cast<double>(v));
    if (std::strtof(buf, nullptr) == v) break;
  }
  return buf;
}

void FieldEditor::Draw(Component& c) {
  edits_.clear();
  drawn_.clear();
  // The root scope has an empty pointer, so a field "horSpeed" at the top becomes "/horSpeed".
  scopes_.assign(1, Scope{});
  // The component's address goes into the ImGui ids, which keeps equal labels in two components of
  // one window apart.
  ImGui::PushID(&c);
  c.Reflect(*this);
  ImGui::PopID();
}

// A named field extends the pointer of the innermost scope. A null name means an array element,
// which takes the scope's next index: the first two elements in "/skipStartZ" get "/skipStartZ/0"
// and "/skipStartZ/1", labelled "[0]" and "[1]". Names go in unescaped, so they must not hold '/'
// or '~'.
std::string FieldEditor::Begin(const char* name, std::string& label) {
  Scope& top = scopes_.back();
  if (name) {
    label = name;
    return top.pointer + "/" + name;
  }
  const size_t index = top.next++;
  label = "[" + std::to_string(index) + "]";
  return top.pointer + "/" + std::to_string(index);
}

// Must follow its widget directly, because ImGui's item rectangle is that of the last item
// submitted. The widget text is kept as a bare pointer, so callers pass string literals.
void FieldEditor::Done(const std::string& pointer, const char* widget, bool changed,
                          std::string json) {
  const ImVec2 min = ImGui::GetItemRectMin(), max = ImGui::GetItemRectMax();
  drawn_.push_back({pointer, widget, min.x, min.y, max.x, max.y});
  if (changed) edits_.push_back({pointer, std::move(json)});
}

void FieldEditor::Bool(const char* name, bool& v) {
  std::string label;
  const std::string ptr = Begin(name, label);
  const bool changed = ImGui::Checkbox(label.c_str(), &v);
  // The JSON is made after the widget ran, so it holds the new value.
  Done(ptr, "Checkbox", changed, v ? "true" : "false");
}

void FieldEditor::Int(const char* name, int& v, const FieldBounds& bounds) {
  std::string label;
  const std::string ptr = Begin(name, label);
  // Dragging stays inside the bounds the loader enforces, so what is saved loads again.
  const bool changed = ImGui::DragInt(label.c_str(), &v, 0.2f, static_cast<int>(bounds.min),
                                      static_cast<int>(bounds.max), "%d", ImGuiSliderFlags_AlwaysClamp);
  Done(ptr, "DragInt", changed, std::to_string(v));
}

// The box shows four significant digits, while the edit carries the shortest text that gives back
// the exact float.
void FieldEditor::Float(const char* name, float& v, const FieldBounds& bounds) {
  std::string label;
  const std::string ptr = Begin(name, label);
  const bool changed = ImGui::DragFloat(label.c_str(), &v, 0.05f, static_cast<float>(bounds.min),
                                        static_cast<float>(bounds.max), "%.4g", ImGuiSliderFlags_AlwaysClamp);
  Done(ptr, "DragFloat", changed, FloatText(v));
}

void FieldEditor::String(const char* name, std::string& v) {
  std::string label;
  const std::string ptr = Begin(name, label);
  char buf[kPathBuffer];
  std::snprintf(buf, sizeof buf, "%s", v.c_str());
  const bool changed = ImGui::InputText(label.c_str(), buf, sizeof buf);
  // Written back only on a change, so drawing a string longer than the buffer does not cut it.
  if (changed) v = buf;
  Done(ptr, "InputText", changed, Quoted(v));
}

void FieldEditor::Floats(const char* name, float* v, int n, const FieldBounds& bounds) {
  std::string label;
  const std::string ptr = Begin(name, label);
  const float lo = static_cast<float>(bounds.min), hi = static_cast<float>(bounds.max);
  // Only the name recorded for the drawn widget; DragScalarN does the work for every n.
  const char* widget = n == 2 ? "DragFloat2" : n == 3 ? "DragFloat3" : n == 4 ? "DragFloat4" : "DragFloatN";
  const bool changed = ImGui::DragScalarN(label.c_str(), ImGuiDataType_Float, v, n, 0.05f, &lo, &hi,
                                          "%.3f", ImGuiSliderFlags_AlwaysClamp);
  Done(ptr, widget, changed, FloatsText(v, n));
}

void FieldEditor::Color(const char* name, float* rgba) {
  std::string label;
  const std::string ptr = Begin(name, label);
  const bool changed = ImGui::ColorEdit4(label.c_str(), rgba, ImGuiColorEditFlags_Float);
  Done(ptr, "ColorEdit4", changed, FloatsText(rgba, 4));
}

void FieldEditor::Enum(const char* name, int& v, std::span<const char* const> names) {
  std::string label;
  const std::string ptr = Begin(name, label);
  // A value outside the names is shown as "?" and stays as it is until the user picks an entry.
  const bool known = v >= 0 && static_cast<size_t>(v) < names.size();
  bool changed = false;
  if (ImGui::BeginCombo(label.c_str(), known ? names[static_cast<size_t>(v)] : "?")) {
    for (size_t i = 0; i < names.size(); ++i) {
      if (ImGui::Selectable(names[i], static_cast<int>(i) == v)) {
        // Choosing the entry that is already set closes the list without making an edit.
        changed = static_cast<int>(i) != v;
        v = static_cast<int>(i);
      }
    }
    ImGui::EndCombo();
  }
  // Checked again because v may have just changed. A value still without a name is written as its
  // number.
  const bool named = v >= 0 && static_cast<size_t>(v) < names.size();
  Done(ptr, "Combo", changed, named ? Quoted(names[static_cast<size_t>(v)]) : std::to_string(v));
}

// The mask is saved as the list of its set bits: v = 5 has bits 0 and 2, so the combo shows "0 2"
// and the JSON is "[0, 2]". The closing bracket is added only in the call to Done.
void FieldEditor::Mask(const char* name, uint32_t& v) {
  std::string label;
  const std::string ptr = Begin(name, label);
  std::string shown, json = "[";
  for (int i = 0; i < 32; ++i) {
    if (!((v >> i) & 1u)) continue;
    if (!shown.empty()) {
      shown += ' ';
      json += ", ";
    }
    shown += std::to_string(i);
    json += std::to_string(i);
  }
  bool changed = false;
  if (ImGui::BeginCombo(label.c_str(), shown.empty() ? "none" : shown.c_str())) {
    for (int i = 0; i < 32; ++i) {
      bool on = (v >> i) & 1u;
      const std::string layer = "layer " + std::to_string(i);
      if (ImGui::Checkbox(layer.c_str(), &on)) {
        v = on ? v | (1u << i) : v & ~(1u << i);
        changed = true;
      }
    }
    ImGui::EndCombo();
  }
  // The list above was built before the checkboxes ran, so it has to be built again from the new
  // mask.
  if (changed) {
    json = "[";
    bool first = true;
    for (int i = 0; i < 32; ++i) {
      if (!((v >> i) & 1u)) continue;
      if (!first) json += ", ";
      json += std::to_string(i);
      first = false;
    }
  }
  Done(ptr, "Layers", changed, json + "]");
}

// With EnterReturnsTrue, ImGui keeps the half-typed text itself and returns true only on Enter.
// Until then path is untouched, so the callers do not look up every partial path.
bool FieldEditor::PathField(const std::string& label, std::string& path) {
  char buf[kPathBuffer];
  std::snprintf(buf, sizeof buf, "%s", path.c_str());
  if (!ImGui::InputText(label.c_str(), buf, sizeof buf, ImGuiInputTextFlags_EnterReturnsTrue))
    return false;
  path = buf;
  return true;
}

void FieldEditor::ObjectRef(const char* name, SceneObject*& v) {
  std::string label;
  const std::string ptr = Begin(name, label);
  std::string path = v ? v->Path() : "";
  bool changed = false;
  if (PathField(label, path)) {
    // A path that finds nothing leaves the reference alone. An empty one is accepted even when
    // nothing is found, and so clears it.
    if (SceneObject* o = world_.Find(path); o || path.empty()) {
      changed = o != v;
      v = o;
    }
  }
  // Saves the object's own path, not the text as typed.
  Done(ptr, "ObjectPath", changed, v ? Quoted(v->Path()) : "null");
}

void FieldEditor::NodeRef(const char* name, SceneNode*& v) {
  std::string label;
  const std::string ptr = Begin(name, label);
  // A node has no path of its own here; it is named by the object that holds it.
  std::string path = v ? v->Object().Path() : "";
  bool changed = false;
  if (PathField(label, path)) {
    SceneObject* o = world_.Find(path);
    if (o || path.empty()) {
      SceneNode* n = o ? &o->Node() : nullptr;
      changed = n != v;
      v = n;
    }
  }
  Done(ptr, "NodePath", changed, v ? Quoted(v->Object().Path()) : "null");
}

void FieldEditor::ComponentRef(const char* name, Component*& v, const TypeInfo& type) {
  std::string label;
  const std::string ptr = Begin(name, label);
  std::string path = v ? v->Object().Path() : "";
  bool changed = false;
  if (PathField(label, path)) {
    Component* found = nullptr;
    if (SceneObject* o = world_.Find(path)) {
      // Takes the first component that is of the type or derived from it. A path names only the
      // object, so a second match on the same object cannot be chosen by typing.
      for (const auto& c : o->Components())
        if (c->Type().IsA(type)) { found = c.get(); break; }
    }
    if (found || path.empty()) {
      changed = found != v;
      v = found;
    }
  }
  if (ImGui::IsItemHovered()) ImGui::SetTooltip("an object with a %s", type.name);
  Done(ptr, "ComponentPath", changed, v ? Quoted(v->Object().Path()) : "null");
}

void FieldEditor::AssetRef(const char* name, Asset*& v, const char* typeName,
                              bool (*accepts)(const Asset*)) {
  std::string label;
  const std::string ptr = Begin(name, label);
  std::string path = v ? "asset:" + v->path() : "";
  bool changed = false;
  // This comparison by type name is what makes the casts to EasingCurve below valid.
  const bool curve = std::string(typeName) == EasingCurve::kTypeName;
  if (PathField(label, path)) {
    // The prefix is required, and its six characters are cut off before the lookup: "asset:a/b"
    // asks the world for "a/b". Text without it finds nothing.
    Asset* a = path.rfind("asset:", 0) == 0 ? world_.FindAsset(path.substr(6)) : nullptr;
    if ((a && accepts(a)) || path.empty()) {
      changed = a != v;
      v = a;
    } else {
      ImGui::TextColored(kMissing, "no %s at %s", typeName, path.c_str());
    }
  }
  if (ImGui::IsItemHovered()) ImGui::SetTooltip("a %s asset", typeName);
  const ImVec2 min = ImGui::GetItemRectMin(), max = ImGui::GetItemRectMax();
  // Or one picked from the level's assets of the kind (meshes include the models').
  ImGui::SameLine();
  // Every asset field has a combo called "##pick", so the label is pushed to give each its own id.
  ImGui::PushID(label.c_str());
  if (ImGui::BeginCombo("##pick", "", ImGuiComboFlags_NoPreview)) {
    if (ImGui::Selectable("(none)", v == nullptr)) {
      changed = v != nullptr;
      v = nullptr;
    }
    for (const auto& a : world_.Assets())
      if (accepts(a.get()) && ImGui::Selectable(a->path().c_str(), a.get() == v)) {
        // Keeps a change already made through the text box in this frame.
        changed = changed || a.get() != v;
        v = a.get();
      }
    ImGui::EndCombo();
  }
  ImGui::PopID();
  // The path's box is the field's place on screen.
  drawn_.push_back({ptr, curve ? "CurvePath" : "AssetPath", min.x, min.y, max.x, max.y});
  // Recorded here and not through Done, whose item rectangle would no longer be that of the path's
  // box. Coming after both ways to choose, it gives one edit with the final value.
  if (changed) edits_.push_back({ptr, v ? Quoted("asset:" + v->path()) : "null"});
  if (curve && v) {
    // The curve's shape over its keys, so a designer sees what the reference means.
    const auto& keys = static_cast<const EasingCurve*>(v)->Keys();
    // front and back need at least one key.
    if (!keys.empty()) {
      float samples[48];
      const float t0 = keys.front().time, t1 = keys.back().time;
      // Dividing by 47 puts the first of the 48 samples on the first key and the last on the last
      // key: for keys from 0 to 2, sample 47 is taken at time 2.
      for (int i = 0; i < 48; ++i)
        samples[i] = static_cast<const EasingCurve*>(v)->Evaluate(t0 + (t1 - t0) * i / 47.0f);
      ImGui::PlotLines("##curve", samples, 48, 0, nullptr, FLT_MAX, FLT_MAX, ImVec2(0, 40));
    }
  }
}

// Returns false when the node is closed, and then no scope is open, so EndArray may be called only
// after true. The count is shown but not changed.
bool FieldEditor::BeginArray(const char* name, size_t& count) {
  std::string label;
  const std::string ptr = Begin(name, label);
  if (expandAll) ImGui::SetNextItemOpen(true);
  // The pointer serves as the node's id, apart from the visible text, so the node stays open when
  // the count in its label changes.
  const bool open = ImGui::TreeNode(ptr.c_str(), "%s [%zu]", label.c_str(), count);
  Done(ptr, "Array", false, "");
  if (!open) return false;
  // Elements are numbered from 0 again each time the array is drawn.
  scopes_.push_back({ptr, 0, true});
  return true;
}

void FieldEditor::EndArray() {
  // Back in the outer scope, whose own counter goes on where it stopped.
  scopes_.pop_back();
  ImGui::TreePop();
}

// Works under the same rule as BeginArray: EndRecord only after true. As an array element it has a
// null name, so a field "x" in the first record of "/a" gets the pointer "/a/0/x".
bool FieldEditor::BeginRecord(const char* name) {
  std::string label;
  const std::string ptr = Begin(name, label);
  if (expandAll) ImGui::SetNextItemOpen(true);
  const bool open = ImGui::TreeNode(ptr.c_str(), "%s", label.c_str());
  Done(ptr, "Record", false, "");
  if (!open) return false;
  scopes_.push_back({ptr, 0, false});
  return true;
}

// Undoes both pushes of BeginRecord, the scope and ImGui's tree level; leaving one out would
// misplace the fields that follow.
void FieldEditor::EndRecord() {
  scopes_.pop_back();
  ImGui::TreePop();
}
