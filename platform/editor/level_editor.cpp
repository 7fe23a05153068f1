/*
 * Keeps a running world and the text of its level files in step while someone edits them. An edit
 * goes through Commit, which patches the draft text, refuses and rolls back when new dangling
 * references appear, and otherwise pushes a history step carrying undo and redo closures for the
 * live objects. Those closures hold raw pointers into the world, which is why SetWorld clears the
 * history. Draw runs the panels once a frame, and they call the same public edit methods as other
 * callers. To play the draft, a request is raised, handed over by TakePlayRequest, and answered by
 * the next SetWorld with a world.
 */
#include "platform/editor/level_editor.h"

#include <imgui.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <functional>
#include <filesystem>
#include <limits>

#include "platform/editor/level_saver.h"
#include "platform/level/json_field_reader.h"
#include "platform/level/json_text_patch.h"
#include "platform/level/level_context.h"
#include "platform/level/level_loader.h"
#include "platform/level/scene_dump.h"
#include "platform/render/material.h"
#include "platform/render/texture.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics_world.h"
#include "platform/render/camera.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/render_system.h"
#include "platform/scene/component.h"
#include "platform/scene/engine.h"
#include "platform/scene/scene_object.h"
#include "platform/scene/world.h"
#include "platform/ui/ui_system.h"

namespace {

// Distance along a ray to a box, or a negative number when the ray misses it.
float RayBox(Vec3 origin, Vec3 dir, Vec3 lo, Vec3 hi) {
  // Slab test: t0 to t1 is the stretch of the ray inside the slabs of the axes seen so far,
  // starting at 0 so that nothing behind the origin counts. From the origin along +x, a box
  // spanning 2 to 4 in x and straddling the ray in y and z gives n = 2 and f = 4, so 2 is
  // returned. An origin inside the box gives 0, which is a hit.
  float t0 = 0, t1 = std::numeric_limits<float>::max();
  for (int a = 0; a < 3; ++a) {
    // The ray runs parallel to this pair of faces, so dividing would give infinities or NaN. It is
    // either between them for its whole length, which limits nothing, or never.
    if (std::abs(dir[a]) < 1e-8f) {
      if (origin[a] < lo[a] || origin[a] > hi[a]) return -1;
      continue;
    }
    float n = (lo[a] - origin[a]) / dir[a], f = (hi[a] - origin[a]) / dir[a];
    // With a negative direction the ray enters through the hi face, so near and far change places.
    if (n > f) std::swap(n, f);
    t0 = std::max(t0, n);
    t1 = std::min(t1, f);
    if (t0 > t1) return -1;
  }
  return t0;
}

bool ContainsNoCase(const std::string& text, const char* needle) {
  const std::string n(needle);
  auto it = std::search(text.begin(), text.end(), n.begin(), n.end(), [](char a, char b) {
    // The casts matter for bytes above 127, as in UTF-8 names: passing tolower a negative char is
    // undefined.
    return std::tolower(static_cast<unsigned char>(a)) == std::tolower(static_cast<unsigned char>(b));
  });
  return it != text.end();
}

// The value of a top-level field in the level files' form, for edits inside a list or record
// whose field the file does not spell out.
std::string WholeField(Component& c, const std::string& field) {
  // Dumps the live component, so the edit must already be in it when this is called.
  const nlohmann::json all = DumpFields(c);
  // For "/bodyParts/1" the second slash is at 10, so 9 characters are taken: "bodyParts". For
  // "/runner" find gives npos, and npos - 1 is still more than the string holds, so the whole name
  // is taken.
  const std::string name = field.substr(1, field.find('/', 1) - 1);
  auto it = all.find(name);
  if (it == all.end()) return "";
  // Floats written as the shortest text that reads back, as the level editor writes them.
  std::function<std::string(const nlohmann::json&)> text = [&](const nlohmann::json& j) -> std::string {
    // json keeps a float as a double, so dump() would spell 0.1f as 0.10000000149011612 in the
    // level file.
    if (j.is_number_float()) return FieldEditor::FloatText(j.get<float>());
    if (j.is_array()) {
      std::string s = "[";
      for (size_t i = 0; i < j.size(); ++i) s += (i ? ", " : "") + text(j[i]);
      return s + "]";
    }
    if (j.is_object()) {
      std::string s = "{";
      bool first = true;
      for (auto m = j.begin(); m != j.end(); ++m) {
        // The key goes through json too, which adds the quotes and escapes what needs escaping.
        s += (first ? "" : ", ") + nlohmann::json(m.key()).dump() + ": " + text(m.value());
        first = false;
      }
      return s + "}";
    }
    return j.dump();
  };
  return text(*it);
}

using nlohmann::json;

std::string Vec3Text(Vec3 v) {
  return "[" + FieldEditor::FloatText(v.x) + ", " + FieldEditor::FloatText(v.y) + ", " + FieldEditor::FloatText(v.z) + "]";
}

Vec3 ReadVec3(const json& j, Vec3 fallback) {
  // Only the shape is checked here; the three elements have to be numbers, since get<float> throws
  // on anything else.
  if (!j.is_array() || j.size() != 3) return fallback;
  return Vec3(j[0].get<float>(), j[1].get<float>(), j[2].get<float>());
}

// The ordinal-th component of that type on o.
Component* FindComponent(SceneObject& o, const std::string& type, int ordinal) {
  // The type is tested first so that ordinal counts down on matching components alone. With
  // ordinal 1 the first match lowers it to 0 and the second match is returned.
  for (const auto& c : o.Components())
    if (c->Type().name == type && ordinal-- == 0) return c.get();
  return nullptr;
}

// Searching backwards from position 0 can match nowhere but at the start, which makes this a
// prefix test.
bool IsTemplatePath(const std::string& path) { return path.rfind("template:", 0) == 0; }

// Every string of a JSON text naming from or a path below it, renamed to name to.
std::string RenamePaths(const std::string& text, const std::string& from, const std::string& to) {
  // Everything outside string literals is copied byte for byte, so the spacing and number spelling
  // of the source survive. Keys are strings as well and are compared like values.
  std::string out;
  size_t i = 0;
  while (i < text.size()) {
    if (text[i] != '"') {
      out += text[i++];
      continue;
    }
    // A backslash is stepped over together with the character after it, so an escaped quote does
    // not end the literal.
    size_t end = i + 1;
    while (end < text.size() && text[end] != '"') end += text[end] == '\\' ? 2 : 1;
    const std::string literal = text.substr(i, end + 1 - i);
    i = end + 1;
    // Parsed without exceptions: a literal that does not parse leaves v empty and is copied
    // through as it stands.
    const json value = json::parse(literal, nullptr, false);
    const std::string v = value.is_string() ? value.get<std::string>() : "";
    // The slash keeps longer names apart. Renaming "/Level/Door" to "/Level/Door2" turns
    // "/Level/Door/Hinge" into "/Level/Door2/Hinge" and leaves "/Level/Doorway" alone.
    if (v == from || v.rfind(from + "/", 0) == 0) out += json(to + v.substr(from.size())).dump();
    else out += literal;
  }
  return out;
}

}  // namespace


void LevelEditor::SetWorld(World* world) {
  if (world_ && world_ != world) {
    // Leaving a world. Announced (null first), it is still there: the selection is found
    // again by path in the next; otherwise it may be gone already.
    if (selected_ && !world) reselect_ = selected_->Path();
    // Counted before the history and baseEdits_ are cleared below, because PendingEdits adds the
    // two. When null is announced first, the later call finds world_ null, skips this block and
    // keeps the number.
    carried_ = PendingEdits();
    if (freeCamera_.Active()) {
      freeCamera_.Forget();
      // The free camera forced the pause, so the setting from before it comes back.
      paused = pausedBeforeFreeCamera_;
    }
  }
  world_ = world;
  selected_ = nullptr;
  fieldsOf_ = nullptr;
  placing_.clear();
  confirmTarget_ = nullptr;
  confirmWho_.clear();
  deleted_.clear();
  // The steps' closures point at objects and components of the world being left, so none may be
  // run after this.
  history_.Clear();
  baseEdits_ = 0;
  fields_ = world ? std::make_unique<FieldEditor>(*world) : nullptr;
  if (!world) return;  // between two worlds: the draft waits for the next
  std::string error;
  if (draftWorldComing_) {
    // Played from the draft: the edits are the world's, still unsaved.
    draftWorldComing_ = false;
    // The new history starts empty, so edits made before the switch are kept as a plain number.
    // With 3 unsaved edits carried over, PendingEdits goes on saying 3 though there is nothing to
    // undo.
    baseEdits_ = draft_.Dirty() ? carried_ : 0;
    if (baseEdits_) status_ = std::to_string(baseEdits_) + " unsaved edits kept; undo starts again from here";
  } else if (!draft_.Read(levelFile_, &error)) {
    status_ = error;
  } else if (carried_) {
    // The read has just replaced the draft with the files on disk, and the unsaved edits went with
    // the old texts.
    status_ = std::to_string(carried_) + " unsaved edits were dropped by the reload";
    playing_ = false;
  }
  carried_ = 0;
  // The path was noted only if null was announced first; a direct switch from one world to another
  // ends with nothing selected.
  if (!reselect_.empty()) selected_ = world->Find(reselect_);
  reselect_.clear();
}

size_t LevelEditor::PendingEdits() const {
  if (!draft_.Dirty()) return 0;
  // The text decides whether anything is unsaved, the counts only how much. A draft that differs
  // is reported as at least 1 even when the step count comes to 0.
  return std::max<size_t>(1, baseEdits_ + history_.UnsavedSteps());
}

bool LevelEditor::CapturesPointer() const {
  return freeCamera_.Active() || !placing_.empty() || handle_.Hot() != TranslateHandle::kNone;
}

bool LevelEditor::Commit(const std::string& label, const std::string& mergeKey, const Edit& edit,
                         std::function<void()> undo, std::function<void()> redo) {
  // The edit works on the draft itself and may touch several files before it fails, so all the
  // texts are kept for putting back. The world is not touched here and neither closure is run: a
  // caller brings the world into line according to the result.
  std::map<std::string, std::string> before;
  for (const std::string& f : draft_.Files()) before[f] = *draft_.Text(f);
  const std::vector<std::string> danglingBefore = draft_.Dangling();
  std::string error;
  auto restore = [&] {
    for (auto& [f, t] : before) draft_.SetText(f, t);
  };
  if (!edit(draft_, error)) {
    restore();
    status_ = label + ": refused, " + error;
    return false;
  }
  // Only references that this edit broke count against it. A level that already had dangling ones
  // can therefore still be edited, as long as the list gains no new entry.
  std::vector<std::string> dangling;
  for (const std::string& d : draft_.Dangling())
    if (std::find(danglingBefore.begin(), danglingBefore.end(), d) == danglingBefore.end()) dangling.push_back(d);
  if (!dangling.empty()) {
    restore();
    status_ = label + ": refused, these references would name nothing:";
    for (const std::string& d : dangling) status_ += "\n  " + d;
    return false;
  }
  std::map<std::string, std::string> after;
  for (const std::string& f : draft_.Files()) after[f] = *draft_.Text(f);
  EditHistory::Step step;
  step.label = label;
  step.mergeKey = mergeKey;
  step.undo = std::move(undo);
  step.redo = std::move(redo);
  history_.Push(std::move(step), before, after);
  return true;
}

void LevelEditor::ApplyField(Component& c, const std::string& name, const json& value) {
  std::vector<std::string> errors;
  // The field is read by handing Reflect a reader over a JSON object with that single field in it,
  // so a live component takes a value in the same notation the level files use.
  LevelContext ctx{*world_, "level editor", std::filesystem::path(levelFile_).parent_path().string(), errors, nullptr};
  // Named colours as the draft declares them, for fields that say "asset:colors/name".
  for (const std::string& file : draft_.Files()) {
    // A text that does not parse gives a discarded value, which is no object, so that file simply
    // adds no colours.
    const json doc = json::parse(*draft_.Text(file), nullptr, false);
    const json* colors = doc.is_object() && doc.contains("assets") && doc["assets"].is_object() &&
                                 doc["assets"].contains("colors")
                             ? &doc["assets"]["colors"]
                             : nullptr;
    if (colors && colors->is_object())
      for (auto it = colors->begin(); it != colors->end(); ++it) {
        // This c is a colour and hides the component of the same name inside the loop.
        Rgba c;
        if (ctx.ReadColor(*it, "", c)) ctx.colors[it.key()] = c;
      }
  }
  const json fields = json{{name, value}};
  JsonFieldReader reader(ctx, fields, "", &c.Object(), {});
  c.Reflect(reader);
  MarkUiLayoutDirty(*world_);
  fieldsOf_ = nullptr;  // read again before the next edit
}

void LevelEditor::FieldChanged(Component& c, int ordinal, const std::string& pointer, const std::string& text,
                               const json& before) {
  // The widgets have already written the new value into the component, so this only records it.
  // That is the reverse of SetObjectField, where the world waits for Commit, and it is why a
  // refusal here has to write the old value back.
  SceneObject& o = c.Object();
  const std::string path = o.Path();
  const std::string type = c.Type().name;
  const std::string top = pointer.substr(1, pointer.find('/', 1) - 1);
  const json after = DumpFields(c)[top];
  LevelSaver::Change change{path, type, ordinal, pointer, text, "", ""};
  // For an edit inside a list or record the change also carries the complete top-level field, for
  // a file that does not spell that field out.
  if (pointer.find('/', 1) != std::string::npos) {
    change.wholeField = "/" + top;
    change.wholeJson = WholeField(c, pointer);
  }
  Component* comp = &c;
  const bool declared = draft_.Find(path) != nullptr;
  // The label names the exact pointer but the merge key stops at the top-level field, so edits to
  // "/bodyParts/0" and "/bodyParts/1" share a key. Undo and redo match that: they put back the
  // whole top-level field, not one element.
  const bool ok = Commit(
      path + " " + type + pointer, path + "|" + type + "|" + std::to_string(ordinal) + "|" + top,
      [&](LevelDraft& d, std::string& error) {
        // Made in play: the world changes, no file does.
        const LevelDraft::Declared* at = d.Find(path);
        if (!at) return true;
        // A copy is patched and handed back only when Place succeeds.
        std::string t = *d.Text(at->file);
        if (!LevelSaver::Place(t, at->pointer, change, error)) return false;
        d.SetText(at->file, t);
        return true;
      },
      [this, comp, top, before] { ApplyField(*comp, top, before); },
      [this, comp, top, after] { ApplyField(*comp, top, after); });
  if (!declared) status_ = path + " was made in play and is in no file: its edits are not saved";
  if (!ok) ApplyField(c, top, before);  // the world shows what the files would say
}

void LevelEditor::ApplyObjectField(SceneObject& o, const std::string& name, const json& v) {
  // The names are those SetObjectField writes; any other name changes nothing.
  if (name == "active") o.SetActive(v.get<bool>());
  else if (name == "position") o.Node().SetLocalPosition(ReadVec3(v, o.Node().LocalPosition()));
  else if (name == "euler") o.Node().SetLocalEulerAngles(ReadVec3(v, o.Node().LocalEulerAngles()));
  else if (name == "scale") o.Node().SetLocalScale(ReadVec3(v, o.Node().LocalScale()));
}

void LevelEditor::SetObjectField(SceneObject& o, const std::string& name, const json& value) {
  // The old value is taken in the same JSON form as the new one, so ApplyObjectField can serve
  // both undo and redo. The last branch stands for "scale", so name must be one of these four.
  json before;
  if (name == "active") before = o.ActiveSelf();
  else if (name == "position") before = json::parse(Vec3Text(o.Node().LocalPosition()));
  else if (name == "euler") before = json::parse(Vec3Text(o.Node().LocalEulerAngles()));
  else before = json::parse(Vec3Text(o.Node().LocalScale()));
  const std::string path = o.Path();
  SceneObject* obj = &o;
  const std::string text = value.is_boolean() ? value.dump() : Vec3Text(ReadVec3(value, Vec3(0)));
  const bool ok = Commit(
      path + " " + name, path + "|" + name,
      [&](LevelDraft& d, std::string& error) {
        const LevelDraft::Declared* at = d.Find(path);
        if (!at) return true;
        JsonTextPatch patch(*d.Text(at->file));
        if (!patch.Set(at->pointer + "/" + name, text, &error)) return false;
        d.SetText(at->file, patch.Text());
        return true;
      },
      [this, obj, name, before] { ApplyObjectField(*obj, name, before); },
      [this, obj, name, value] { ApplyObjectField(*obj, name, value); });
  // The world follows only once the draft has accepted the edit; after a refusal the object has
  // not moved.
  if (ok) ApplyObjectField(o, name, value);
}

bool LevelEditor::SetAsset(const std::string& assetPath, const std::string& member, const std::string& valueText,
                           const std::string& mergeKey, std::function<void()> undo, std::function<void()> redo) {
  // Changes the declaration alone; the caller updates the live asset when this returns true. The
  // member is appended to the asset's pointer: "/color" on "/assets/materials/gate" sets
  // "/assets/materials/gate/color", and an empty member replaces the whole asset value.
  return Commit(
      "asset " + assetPath + member, mergeKey,
      [&](LevelDraft& d, std::string& error) {
        const LevelDraft::Declared* at = d.FindAsset(assetPath);
        // The comma fills in error and then yields false; the other edits below use the same form.
        if (!at) return error = assetPath + " is declared in no file of the level", false;
        JsonTextPatch patch(*d.Text(at->file));
        if (!patch.Set(at->pointer + member, valueText, &error)) return false;
        d.SetText(at->file, patch.Text());
        return true;
      },
      std::move(undo), std::move(redo));
}

void LevelEditor::ReapplyColor(const std::string& name) {
  // Takes the colour from the draft, so the draft must hold the wanted text first. Undo and Redo
  // restore the texts before they run closures, which lets this one function serve both
  // directions.
  const std::string written = "asset:colors/" + name;
  for (const LevelDraft::Reference& r : draft_.References()) {
    if (r.written != written) continue;
    SceneObject* holder = world_->Find(r.holder);
    Component* c = holder ? FindComponent(*holder, r.type, r.ordinal) : nullptr;
    if (!c) continue;
    const std::string top = r.field.substr(1, r.field.find('/', 1) - 1);
    // The reference's pointer ends with its field, so cutting that off leaves the component's own
    // pointer. A field of "/tints/2" takes 8 characters off the end.
    const std::string cptr = r.pointer.substr(0, r.pointer.size() - r.field.size());
    const json doc = json::parse(*draft_.Text(r.file));
    // The whole top-level field is read again, since ApplyField sets fields by their top-level
    // name and not by element.
    ApplyField(*c, top, doc.at(json::json_pointer(cptr + "/" + PointerKey(top))));
  }
  // Materials whose colour is that one.
  const LevelDraft::Declared* at = draft_.FindAsset("colors/" + name);
  if (!at) return;
  const json colorDoc = json::parse(*draft_.Text(at->file), nullptr, false);
  const json v = colorDoc.is_discarded() ? json() : colorDoc.value(json::json_pointer(at->pointer), json());
  // Materials are updated only from a list of numbers, where a missing fourth number means full
  // alpha.
  if (!v.is_array() || v.size() < 3) return;
  const Rgba color{v[0].get<float>(), v[1].get<float>(), v[2].get<float>(), v.size() > 3 ? v[3].get<float>() : 1.0f};
  for (const std::string& path : draft_.AssetPaths()) {
    if (path.rfind("materials/", 0) != 0) continue;
    const LevelDraft::Declared* m = draft_.FindAsset(path);
    const json doc = json::parse(*draft_.Text(m->file), nullptr, false);
    const json mat = doc.is_discarded() ? json() : doc.value(json::json_pointer(m->pointer), json());
    // A material follows only if its file names this colour; one that spells out its own numbers
    // keeps them, even when they are equal. The live material holds a plain colour value, so it
    // has to be overwritten.
    if (mat.is_object() && mat.value("color", json()) == json(written))
      if (auto* material = dynamic_cast<Material*>(world_->FindAsset(path))) material->color = color;
  }
}

void LevelEditor::DrawAssets() {
  if (!showAssets) return;
  const ImVec2 screen = ImGui::GetIO().DisplaySize;
  ImGui::SetNextWindowPos(ImVec2(screen.x * 0.5f + 8, 230), ImGuiCond_FirstUseEver);
  ImGui::SetNextWindowSize(ImVec2(screen.x * 0.5f - 16, screen.y * 0.5f - 238), ImGuiCond_FirstUseEver);
  ImGui::Begin("Assets", &showAssets);
  const std::vector<std::string> paths = draft_.AssetPaths();
  auto kind = [](const std::string& p) { return p.substr(0, p.find('/')); };
  if (ImGui::CollapsingHeader("curves", ImGuiTreeNodeFlags_DefaultOpen)) {
    for (const std::string& p : paths) {
      auto* curve = dynamic_cast<EasingCurve*>(world_->FindAsset(p));
      if (kind(p) != "curves" || !curve) continue;
      // 7 is the length of "curves/"; the colours below cut off as many for "colors/", and the
      // materials 10 for "materials/".
      ImGui::TextUnformatted(p.c_str() + 7);
      // The plot edits this copy. The curve gets the keys only after the draft has taken them, so
      // a refused drag leaves it as it was.
      std::vector<EasingCurve::Key> keys = curve->Keys();
      CurvePlot& plot = plots_[p];
      if (plot.Draw(p.c_str(), keys, ImGui::GetContentRegionAvail().x, 90)) {
        std::string text = "{\"keys\": [";
        for (size_t i = 0; i < keys.size(); ++i)
          text += std::string(i ? ", " : "") + "[" + FieldEditor::FloatText(keys[i].time) + ", " +
                  FieldEditor::FloatText(keys[i].value) + ", " + FieldEditor::FloatText(keys[i].inTangent) + ", " +
                  FieldEditor::FloatText(keys[i].outTangent) + "]";
        text += "]}";
        const std::vector<EasingCurve::Key> before = curve->Keys();
        // While the plot is being dragged the commits share one merge key; a change made without
        // dragging passes an empty one.
        if (SetAsset(p, "", text, plot.Dragging() ? "asset|" + p : "", [curve, before] { curve->SetKeys(before); },
                     [curve, keys] { curve->SetKeys(keys); }))
          curve->SetKeys(keys);
      }
    }
  }
  if (ImGui::CollapsingHeader("colors")) {
    for (const std::string& p : paths) {
      if (kind(p) != "colors") continue;
      // The swatch is filled from the draft text every frame, so after a refused edit it shows the
      // old colour again by itself.
      const LevelDraft::Declared* at = draft_.FindAsset(p);
      const json doc = json::parse(*draft_.Text(at->file), nullptr, false);
      const json v = doc.is_discarded() ? json() : doc.value(json::json_pointer(at->pointer), json());
      if (!v.is_array() || v.size() < 3) continue;  // "#rrggbb" and the like: typed in the file
      float rgba[4] = {v[0].get<float>(), v[1].get<float>(), v[2].get<float>(), v.size() > 3 ? v[3].get<float>() : 1.0f};
      const std::string name = p.substr(7);
      if (ImGui::ColorEdit4(name.c_str(), rgba, ImGuiColorEditFlags_Float)) {
        std::string text = "[" + FieldEditor::FloatText(rgba[0]) + ", " + FieldEditor::FloatText(rgba[1]) + ", " +
                           FieldEditor::FloatText(rgba[2]);
        // Alpha is written if the file already had it or it is no longer 1. A colour declared as
        // [1, 0, 0] thus stays three numbers until its alpha is changed.
        text += v.size() > 3 || rgba[3] != 1 ? ", " + FieldEditor::FloatText(rgba[3]) + "]" : "]";
        if (SetAsset(p, "", text, "asset|" + p, [this, name] { ReapplyColor(name); }, [this, name] { ReapplyColor(name); }))
          ReapplyColor(name);
      }
    }
  }
  if (ImGui::CollapsingHeader("materials")) {
    static const char* const shaders[] = {"lit", "unlit", "sprite", "ui", "particle"};
    for (const std::string& p : paths) {
      auto* m = dynamic_cast<Material*>(world_->FindAsset(p));
      if (kind(p) != "materials" || !m) continue;
      // The materials all use the same widget labels, so the path is needed to keep their ImGui
      // ids apart.
      ImGui::PushID(p.c_str());
      if (ImGui::TreeNode(p.c_str() + 10)) {
        float c[4] = {m->color.r, m->color.g, m->color.b, m->color.a};
        const Rgba before = m->color;
        if (ImGui::ColorEdit4("color", c, ImGuiColorEditFlags_Float)) {
          const Rgba after{c[0], c[1], c[2], c[3]};
          const std::string text = "[" + FieldEditor::FloatText(c[0]) + ", " + FieldEditor::FloatText(c[1]) + ", " +
                                   FieldEditor::FloatText(c[2]) + ", " + FieldEditor::FloatText(c[3]) + "]";
          if (SetAsset(p, "/color", text, "asset|" + p + "|color", [m, before] { m->color = before; },
                       [m, after] { m->color = after; }))
            m->color = after;
        }
        // A shader name that is not in the list shows as the first entry, but it is written over
        // only when someone picks one. The 5 in the loop and in Combo is the length of the list.
        int shader = 0;
        for (int i = 0; i < 5; ++i)
          if (m->shader == shaders[i]) shader = i;
        if (ImGui::Combo("shader", &shader, shaders, 5)) {
          const std::string was = m->shader, now = shaders[shader];
          if (SetAsset(p, "/shader", json(now).dump(), "", [m, was] { m->shader = was; }, [m, now] { m->shader = now; }))
            m->shader = now;
        }
        const std::string tex = m->mainTexture ? m->mainTexture->path() : "(none)";
        if (ImGui::BeginCombo("texture", tex.c_str())) {
          Texture* was = m->mainTexture;
          for (const auto& a : world_->Assets()) {
            auto* t = dynamic_cast<Texture*>(a.get());
            if (!t || !ImGui::Selectable(t->path().c_str(), t == was)) continue;
            // The file gets a reference by path while the material gets the pointer, so the two
            // are set separately.
            if (SetAsset(p, "/texture", json("asset:" + t->path()).dump(), "", [m, was] { m->mainTexture = was; },
                         [m, t] { m->mainTexture = t; }))
              m->mainTexture = t;
          }
          ImGui::EndCombo();
        }
        ImGui::TreePop();
      }
      ImGui::PopID();
    }
  }
  ImGui::End();
}

void LevelEditor::Hide(SceneObject& o) {
  // The object is switched off and kept instead of destroyed, because history steps hold its
  // address and undo brings back this very object.
  o.SetActive(false);
  o.name.clear();  // out of every path, so a new object may take its name
  deleted_.insert(&o);
  if (selected_ == &o) selected_ = nullptr;
}

void LevelEditor::Unhide(SceneObject& o, const std::string& name, bool active) {
  // Hide wipes both the name and the active flag, so whoever hides an object must have saved them
  // first for this call.
  o.name = name;
  o.SetActive(active);
  deleted_.erase(&o);
}

bool LevelEditor::Undo() {
  const EditHistory::Step* step = history_.Undo();
  if (!step) return false;
  // Each file's change is one stretch of text starting at the same offset before and after. If "3"
  // became "12" at offset 40, undo replaces two characters there by one, and Redo does the
  // opposite. The texts go first because a closure such as ReapplyColor reads the draft.
  for (const auto& [file, c] : step->files) {
    std::string t = *draft_.Text(file);
    t.replace(c.at, c.after.size(), c.before);
    draft_.SetText(file, t);
  }
  if (step->undo) step->undo();
  // The closure may have changed the component values that DrawSelected remembers, so they are
  // dumped again before the next edit.
  fieldsOf_ = nullptr;
  status_ = "undid " + step->label;
  return true;
}

bool LevelEditor::Redo() {
  const EditHistory::Step* step = history_.Redo();
  if (!step) return false;
  // The offsets are right only if the texts are exactly as Undo left them.
  for (const auto& [file, c] : step->files) {
    std::string t = *draft_.Text(file);
    t.replace(c.at, c.before.size(), c.after);
    draft_.SetText(file, t);
  }
  if (step->redo) step->redo();
  fieldsOf_ = nullptr;
  status_ = "redid " + step->label;
  return true;
}

bool LevelEditor::Create(const std::string& source, const std::string& under, Vec3 worldPosition,
                         const std::string& file) {
  if (!world_) return false;
  SceneObject* src = world_->Find(source);
  const LevelDraft::Declared* decl = draft_.Find(source);
  // The source is needed twice: the live object to clone for the world, and its declaration for
  // the text that goes into the file.
  if (!src || !decl) {
    status_ = source + ": not a template or object of the level's files; nothing to copy";
    return false;
  }
  if (IsTemplatePath(under)) {
    status_ = "new objects go into the scene, not under the template " + under;
    return false;
  }
  SceneObject* parent = under.empty() ? nullptr : world_->Find(under);
  if (!under.empty() && (!parent || !draft_.Find(under) || Hidden(*parent))) {
    status_ = under + ": not an object of the level's files; the new object needs a parent that is";
    return false;
  }
  // A free name among the parent's children, in the files and in the world.
  const std::string prefix = under.empty() ? "/" : under + "/";
  // A numbered name counts on ("Spikes1" -> "Spikes16"); another takes a number when taken.
  std::string base = src->name;
  while (!base.empty() && std::isdigit(static_cast<unsigned char>(base.back()))) base.pop_back();
  const bool numbered = base.size() < src->name.size();
  if (base.empty()) base = "Object";
  // For "Spikes7" the base is "Spikes" and the search starts at "Spikes8". An unnumbered "Door" is
  // tried as it is first; if taken, the loop raises n before using it, so the next try is "Door2".
  int n = numbered ? std::atoi(src->name.c_str() + base.size()) + 1 : 1;
  std::string name = numbered ? base + std::to_string(n) : base;
  while (draft_.Find(prefix + name) || world_->Find(prefix + name)) name = base + std::to_string(++n);
  const std::string path = prefix + name;
  // Positions in the files count from the parent, so the clicked world point is converted; at the
  // top level the two are the same.
  const Vec3 local = parent ? parent->Node().InverseTransformPoint(worldPosition) : worldPosition;

  // The declaration is copied as written, children included, so the new object starts from what
  // the file says and not from what play has done to the source.
  std::string sourceText = JsonTextPatch(*draft_.Text(decl->file)).Slice(decl->pointer);
  {
    JsonTextPatch copy(sourceText);
    std::string error;
    copy.Set("/name", json(name).dump(), &error);
    copy.Set("/position", Vec3Text(local), &error);
    // A copy's references to itself name the copy, as a clone's do.
    sourceText = RenamePaths(copy.Text(), source, path);
  }
  const std::string target = file.empty() ? levelFile_ : file;
  // Cloned before the commit because the undo and redo closures need its address. If the commit is
  // refused, the clone is destroyed again below.
  SceneObject* made = world_->Clone(*src, parent ? &parent->Node() : nullptr, false);
  made->name = name;
  made->Node().SetLocalPosition(local);
  const bool active = made->ActiveSelf();
  const bool ok = Commit(
      "new " + path, "",
      [&](LevelDraft& d, std::string& error) {
        // A parent decides the file: its declaration overrides the requested target, which counts
        // for top-level objects alone.
        std::string into = target, list = "/objects";
        if (parent) {
          const LevelDraft::Declared* p = d.Find(under);
          into = p->file;
          list = p->pointer + "/children";
        }
        if (!d.Text(into)) return error = into + " is not a file of the level", false;
        JsonTextPatch patch(*d.Text(into));
        // The first attempt fails quietly when the list does not exist yet, as with a parent that
        // has no children. Then an empty list is set and the append tried again, this time
        // reporting errors.
        if (!patch.Append(list, sourceText, nullptr) &&
            !(patch.Set(list, "[]", &error) && patch.Append(list, sourceText, &error)))
          return false;
        d.SetText(into, patch.Text());
        return true;
      },
      [this, made] { Hide(*made); }, [this, made, name, active] { Unhide(*made, name, active); });
  if (!ok) {
    world_->Destroy(*made);
    return false;
  }
  selected_ = made;
  status_ = "made " + path;
  return true;
}

bool LevelEditor::MakeAuthored(SceneObject& clone) {
  // The clone lends its parent and world position and nothing more. Create copies the origin, so
  // fields changed on the clone in play are not carried over, and the clone itself stays in the
  // world.
  const SceneObject* origin = clone.Origin();
  if (!origin || draft_.Find(clone.Path())) {
    status_ = clone.Path() + ": not a clone made in play";
    return false;
  }
  const SceneNode* parent = clone.Node().Parent();
  // A parent that was itself made in play cannot be written to a file, so the copy then goes to
  // the top level at the same world position.
  const std::string under = parent && draft_.Find(parent->Object().Path()) ? parent->Object().Path() : "";
  // createFile_ is an index kept by the combo box and may be past the end of the current list; an
  // empty name makes Create use the level file.
  const std::string file = createFile_ < static_cast<int>(draft_.Files().size()) ? draft_.Files()[createFile_] : "";
  return Create(origin->Path(), under, clone.Node().Position(), under.empty() ? file : "");
}

void LevelEditor::BeginPlacing(const std::string& source) {
  // Nothing is made yet: the next Click that finds a point takes this path and calls Create.
  placing_ = source;
  status_ = "click the scene where the copy of " + source + " goes (Escape: no copy)";
}

bool LevelEditor::Delete(SceneObject& o, bool confirmed) {
  const std::string path = o.Path();
  if (!draft_.Find(path)) {
    status_ = path + ": made in play, in no file; nothing to delete there";
    return false;
  }
  // Works in up to two rounds. Unconfirmed, the edit removes the object, collects the references
  // this breaks and fails, so Commit restores the text and DrawConfirm shows the list. Its button
  // calls again with confirmed set, and then each broken reference is overwritten with null.
  std::vector<std::string> danglingBefore = draft_.Dangling();
  std::vector<std::string> who;
  // The references the delete clears, with the world's fields they are in.
  struct Cleared {
    Component* component;
    std::string field;
    json before, after;
  };
  std::vector<Cleared> cleared;
  const bool ok = Commit(
      "delete " + path, "",
      [&](LevelDraft& d, std::string& error) {
        const LevelDraft::Declared* at = d.Find(path);
        JsonTextPatch patch(*d.Text(at->file));
        if (!patch.Remove(at->pointer, &error)) return false;
        d.SetText(at->file, patch.Text());
        // Copied out of the draft, because clearing the first reference changes the texts the
        // draft's own list is made from.
        std::vector<LevelDraft::Reference> broken;
        for (const LevelDraft::Reference& r : d.References())
          if (!r.resolves && std::find(danglingBefore.begin(), danglingBefore.end(), r.Describe()) == danglingBefore.end())
            broken.push_back(r);
        if (broken.empty()) return true;
        if (!confirmed) {
          for (const auto& r : broken) who.push_back(r.Describe());
          return error = "others reference it", false;
        }
        for (const auto& r : broken) {
          JsonTextPatch clear(*d.Text(r.file));
          // Null takes the string's place and no element is removed, so the pointers of the
          // references still to be cleared stay right.
          if (!clear.Set(r.pointer, "null", &error)) return false;
          d.SetText(r.file, clear.Text());
          SceneObject* holder = world_->Find(r.holder);
          Component* c = holder ? FindComponent(*holder, r.type, r.ordinal) : nullptr;
          // A holder that is not in the world still has its text cleared; there is just no live
          // field to update.
          if (!c) continue;
          const std::string top = r.field.substr(1, r.field.find('/', 1) - 1);
          // The field as the file now says, read back as the loader reads it.
          const std::string cptr = r.pointer.substr(0, r.pointer.size() - r.field.size());
          const json doc = json::parse(*d.Text(r.file));
          // The world has not changed yet, so before is the live value. With two references in one
          // list, the first entry's after has one cleared and the second's has both, so applying
          // them in order ends with the right list.
          cleared.push_back({c, top, DumpFields(*c)[top], doc.at(json::json_pointer(cptr + "/" + PointerKey(top)))});
        }
        return true;
      },
      nullptr, nullptr);
  if (!ok) {
    // An empty list means the commit failed for another reason; the status then keeps that reason
    // and no dialog opens.
    if (!who.empty()) {
      confirmTarget_ = &o;
      confirmWho_ = who;
      status_ = path + " is referenced; confirm to delete it and clear these references";
    }
    return false;
  }
  confirmTarget_ = nullptr;
  confirmWho_.clear();
  SceneObject* obj = &o;
  const std::string name = o.name;
  const bool active = o.ActiveSelf();
  // Commit was given no closures because cleared is filled only while its edit runs. They are
  // attached to the step it has just pushed, so no other edit may come in between.
  EditHistory::Step* step = history_.Top();
  // The object gets its name back first, so that the restored references can find it by path
  // again. Redo goes the other way, clearing the references and then hiding the object.
  step->undo = [this, obj, name, active, cleared] {
    Unhide(*obj, name, active);
    for (const Cleared& c : cleared) ApplyField(*c.component, c.field, c.before);
  };
  step->redo = [this, obj, cleared] {
    for (const Cleared& c : cleared) ApplyField(*c.component, c.field, c.after);
    Hide(*obj);
  };
  // The first delete runs through redo as well, so doing it and redoing it cannot differ.
  step->redo();
  status_ = "deleted " + path;
  return true;
}

bool LevelEditor::Reparent(SceneObject& o, SceneObject* newParent, const std::string& file) {
  const std::string from = o.Path();
  const std::string under = newParent ? newParent->Path() : "";
  if (!draft_.Find(from) || (newParent && !draft_.Find(under))) {
    status_ = "re-parent " + from + ": refused, only objects of the level's files move";
    return false;
  }
  // Climbs from the new parent to the root; meeting the object on the way means it would become
  // its own ancestor.
  for (SceneObject* p = newParent; p; p = p->Node().Parent() ? &p->Node().Parent()->Object() : nullptr)
    if (p == &o) {
      status_ = "re-parent " + from + ": refused, it cannot go under itself";
      return false;
    }
  const bool toTemplates = newParent ? IsTemplatePath(under) : IsTemplatePath(from);
  if (toTemplates != IsTemplatePath(from)) {
    status_ = "re-parent " + from + ": refused, templates and scene objects do not mix";
    return false;
  }
  // Already there, with no file asked for: nothing is changed or reported. With a file given it
  // goes on, since an object can stay at the top level and still move to another file.
  if (newParent == (o.Node().Parent() ? &o.Node().Parent()->Object() : nullptr) && file.empty()) return false;
  // "/Level/Gate" under "/Level/Yard" becomes "/Level/Yard/Gate"; with no parent it becomes
  // "/Gate", or "template:Gate" for a template.
  const std::string to =
      newParent ? under + "/" + o.name : (IsTemplatePath(from) ? "template:" : "/") + o.name;
  if (to != from && draft_.Find(to)) {
    status_ = "re-parent " + from + ": refused, " + to + " exists already";
    return false;
  }
  const std::string target = file.empty() ? draft_.Find(from)->file : file;
  const bool ok = Commit(
      "re-parent " + from, "",
      [&](LevelDraft& d, std::string& error) {
        // Taken by value, since it is still used while the texts it was found in are being
        // changed.
        const LevelDraft::Declared at = *d.Find(from);
        JsonTextPatch patch(*d.Text(at.file));
        // The text moves unchanged, so a position that counted from the old parent now counts from
        // the new one.
        const std::string text = patch.Slice(at.pointer);
        if (!patch.Remove(at.pointer, &error)) return false;
        // The draft has to lose the object before the parent is looked up: with "/objects/0" gone,
        // a parent at "/objects/2" is found at "/objects/1".
        d.SetText(at.file, patch.Text());
        std::string into = target, list = IsTemplatePath(from) ? "/templates" : "/objects";
        if (newParent) {
          const LevelDraft::Declared* p = d.Find(under);  // found again: the removal may move it
          into = p->file;
          list = p->pointer + "/children";
        }
        if (!d.Text(into)) return error = into + " is not a file of the level", false;
        JsonTextPatch add(*d.Text(into));
        if (!add.Append(list, text, nullptr) && !(add.Set(list, "[]", &error) && add.Append(list, text, &error)))
          return false;
        d.SetText(into, add.Text());
        // Absolute references follow the object; relative ones are left to the check.
        for (const LevelDraft::Reference& r : std::vector<LevelDraft::Reference>(d.References())) {
          // A relative reference is spelled differently from the absolute path it names, so
          // comparing the two picks out the absolute ones. Those that still resolve need no
          // change.
          if (r.resolves || r.written != r.target) continue;
          if (r.target != from && r.target.rfind(from + "/", 0) != 0) continue;
          JsonTextPatch ref(*d.Text(r.file));
          // The part below the moved object is kept: when "/A/Door" goes to "/B/Door",
          // "/A/Door/Hinge" becomes "/B/Door/Hinge".
          if (!ref.Set(r.pointer, json(to + r.target.substr(from.size())).dump(), &error)) return false;
          d.SetText(r.file, ref.Text());
        }
        return true;
      },
      nullptr, nullptr);
  if (!ok) return false;
  SceneObject* obj = &o;
  SceneNode* oldParent = o.Node().Parent();
  SceneNode* newNode = newParent ? &newParent->Node() : nullptr;
  // As in Delete, the closures are put on the step just pushed, and redo carries out the first
  // move.
  EditHistory::Step* step = history_.Top();
  step->undo = [obj, oldParent] { obj->Node().SetParent(oldParent, false); };
  step->redo = [obj, newNode] { obj->Node().SetParent(newNode, false); };
  step->redo();
  status_ = "moved " + from + " to " + to;
  return true;
}

bool LevelEditor::RayHit(Vec2 screenPixel, Vec3& point, SceneObject** what) {
  auto* render = world_ ? world_->GetSystem<RenderSystem>() : nullptr;
  Camera* camera = render ? render->MainCamera() : nullptr;
  if (!camera) return false;
  Vec3 origin, dir;
  camera->ScreenPointToRay(screenPixel, origin, dir);
  // The nearest of three answers wins: a collider hit by the physics ray, the bounding box of a
  // drawn mesh, and, if neither is found, the plane y = 0. Boxes are looser than meshes, so a
  // click just beside a slanted mesh can still hit it.
  float best = std::numeric_limits<float>::max();
  SceneObject* found = nullptr;
  if (auto* physics = world_->GetSystem<PhysicsWorld>()) {
    RaycastHit hit;
    if (physics->Raycast(origin, dir, 1000.0f, PhysicsLayers{~0u}, &hit) && hit.collider &&
        !Hidden(hit.collider->Object())) {
      // A distance in world units. RayBox counts in lengths of dir, so comparing the two relies on
      // dir having length 1.
      best = glm::length(hit.point - origin);
      found = &hit.collider->Object();
    }
  }
  for (MeshRenderer* m : render->MeshRenderers()) {
    if (Hidden(m->Object())) continue;
    const Bounds b = m->WorldBounds();
    const float t = RayBox(origin, dir, b.Min(), b.Max());
    if (t >= 0 && t < best) {
      best = t;
      found = &m->Object();
    }
  }
  if (!found) {
    // Nothing there: the ground plane.
    if (std::abs(dir.y) < 1e-6f || -origin.y / dir.y < 0) return false;
    // From a height of 10 with dir.y at -0.5 the plane is met at 20. A level ray, or one pointing
    // away from the plane, was turned down above.
    best = -origin.y / dir.y;
  }
  point = origin + dir * best;
  // On the ground plane this hands back null although the result is true, which is why Pick tests
  // both.
  if (what) *what = found;
  return true;
}

bool LevelEditor::Pick(Vec2 screenPixel) {
  Vec3 point;
  SceneObject* found = nullptr;
  // Clicking empty ground leaves the current selection in place.
  if (!RayHit(screenPixel, point, &found) || !found) return false;
  selected_ = found;
  return true;
}

bool LevelEditor::Click(Vec2 screenPixel) {
  if (!world_ || handle_.Hot() != TranslateHandle::kNone || freeCamera_.Active()) return false;
  if (placing_.empty()) return Pick(screenPixel);
  Vec3 point;
  // A click that finds no point keeps placing mode on, so the user can try again.
  if (!RayHit(screenPixel, point, nullptr)) {
    status_ = "nothing under the pointer to place on";
    return false;
  }
  // Copied because placing_ is cleared before Create runs; placing ends even if Create then
  // refuses.
  const std::string source = placing_;
  placing_.clear();
  // The copy becomes a sibling of the selected object. With nothing selected, a top-level object
  // or a template selected, it goes to the top level.
  std::string under;
  if (selected_ && selected_->Node().Parent() && !IsTemplatePath(selected_->Path()))
    under = selected_->Node().Parent()->Object().Path();
  const std::string file = createFile_ < static_cast<int>(draft_.Files().size()) ? draft_.Files()[createFile_] : "";
  return Create(source, under, point, under.empty() ? file : "");
}

bool LevelEditor::DraftLoads() {
  // The loader gets the draft texts by file name, so the edited level is tried out in a throwaway
  // world while the running one stays untouched.
  std::map<std::string, std::string> texts;
  for (const std::string& f : draft_.Files()) texts[f] = *draft_.Text(f);
  // A scratch engine, as the live reload's check has: its hooks draw from their own random source.
  Engine scratch;
  World world(scratch);
  LevelLoader loader;
  if (loader.Load(world, levelFile_, &texts)) return true;
  status_ = "the edited level is refused, so it cannot be played:";
  // At most eight errors are listed, so the status stays readable in the panel.
  for (size_t i = 0; i < loader.Errors().size() && i < 8; ++i) status_ += "\n  " + loader.Errors()[i];
  return false;
}

void LevelEditor::PlayFromHere() {
  // The trial load comes before any flag is set, so a draft that would be refused never costs the
  // user the world they have.
  if (!selected_ || IsTemplatePath(selected_->Path()) || !DraftLoads()) return;
  playDistance_ = selected_->Node().Position().z;
  playFromDistance_ = true;
  // Only a request: the world is replaced after the owner of this editor has collected it through
  // TakePlayRequest.
  playRequested_ = true;
  playing_ = true;
  paused = false;
}

void LevelEditor::StopPlay() {
  // Stopping also builds a new world from the draft, so a draft that does not load leaves the game
  // playing.
  if (!DraftLoads()) return;
  playFromDistance_ = false;
  playRequested_ = true;
  playing_ = false;
  paused = true;
}

bool LevelEditor::TakePlayRequest(std::map<std::string, std::string>& texts, bool& fromDistance, float& distance) {
  if (!playRequested_) return false;
  // A request is handed out once; asking again gives false until play or stop is pressed.
  playRequested_ = false;
  texts.clear();
  for (const std::string& f : draft_.Files()) texts[f] = *draft_.Text(f);
  fromDistance = playFromDistance_;
  distance = playDistance_;
  // Tells the next SetWorld with a world to keep the draft instead of reading the files from disk,
  // so after a true result the caller must go on to load these texts.
  draftWorldComing_ = true;
  return true;
}

bool LevelEditor::Save() {
  std::vector<std::string> written, problems;
  const bool ok = draft_.Save(written, problems);
  // If some file could not be saved, the steps go on counting as unsaved, even for files that were
  // written.
  if (ok) history_.MarkSaved();
  status_ = "saved " + std::to_string(written.size()) + " files";
  for (const std::string& p : problems) status_ += "\n" + p;
  return ok;
}

void LevelEditor::SetFreeCamera(bool on) {
  if (on == freeCamera_.Active() || !world_) return;
  if (!on) {
    freeCamera_.End();
    paused = pausedBeforeFreeCamera_;
    return;
  }
  auto* render = world_->GetSystem<RenderSystem>();
  Camera* camera = render ? render->MainCamera() : nullptr;
  if (!camera) return;
  // The game's rig would take the camera back at its next frame.
  pausedBeforeFreeCamera_ = paused;
  paused = true;
  // The view turns about the selected object, or about a point 10 units ahead of the camera when
  // nothing is selected.
  const Vec3 pivot = selected_ ? selected_->Node().Position()
                               : camera->Object().Node().Position() + camera->Object().Node().Forward() * 10.0f;
  freeCamera_.Begin(camera->Object(), pivot);
}

bool LevelEditor::View(ScreenView& view) const {
  auto* render = world_ ? world_->GetSystem<RenderSystem>() : nullptr;
  Camera* camera = render ? render->MainCamera() : nullptr;
  if (!camera) return false;
  const ImVec2 d = ImGui::GetIO().DisplaySize;
  view.camera = camera;
  // Both sizes are passed on because the interface's display units and the camera's pixels can
  // differ, as on high-density screens.
  view.display = Vec2(d.x, d.y);
  view.pixels = camera->PixelSize();
  return true;
}

void LevelEditor::Draw() {
  if (!world_) return;
  // Must come before the panels, which use the selection without checking this again.
  if (selected_ && (selected_->IsDestroyed() || Hidden(*selected_))) selected_ = nullptr;
  Shortcuts();
  DrawPlay();
  DrawTree();
  DrawSelected();
  DrawConfirm();
  DrawAssets();
  DrawHandle();
  // A drag or a typed value ends when no widget holds the pointer or the keyboard.
  bool plotting = false;
  for (const auto& [path, plot] : plots_) plotting = plotting || plot.Dragging();
  // Left until after the panels and the handle, so that the edits of this frame are in the history
  // before the step is closed.
  if (!ImGui::IsAnyItemActive() && !handle_.Dragging() && !plotting) history_.Seal();
}

void LevelEditor::Shortcuts() {
  const ImGuiIO& io = ImGui::GetIO();
  if (io.WantTextInput) return;  // a text box has its own undo
  // Ctrl+Z undoes and Ctrl+Shift+Z redoes. The false turns key repeat off, so holding the keys
  // takes back one step and not many.
  if (io.KeyCtrl && ImGui::IsKeyPressed(ImGui::GetKeyIndex(ImGuiKey_Z), false)) io.KeyShift ? Redo() : Undo();
  if (io.KeyCtrl && ImGui::IsKeyPressed(ImGui::GetKeyIndex(ImGuiKey_Y), false)) Redo();
  if (ImGui::IsKeyPressed(ImGui::GetKeyIndex(ImGuiKey_Escape), false)) {
    placing_.clear();
    confirmTarget_ = nullptr;
    confirmWho_.clear();
  }
}

void LevelEditor::DrawPlay() {
  // A phone-shaped window: play controls and the tree share the top half, the selected
  // object takes the bottom; a designer moves them at will.
  const ImVec2 screen = ImGui::GetIO().DisplaySize;
  ImGui::SetNextWindowPos(ImVec2(8, 8), ImGuiCond_FirstUseEver);
  // As tall as its lines (the status may list refused references), at most a third.
  ImGui::SetNextWindowSizeConstraints(ImVec2(screen.x - 16, 0), ImVec2(screen.x - 16, screen.y / 3));
  ImGui::Begin("Play", nullptr, ImGuiWindowFlags_AlwaysAutoResize);
  // The free camera keeps the game still: its rig would take the camera back.
  ImGui::BeginDisabled(freeCamera_.Active());
  ImGui::Checkbox("pause", &paused);
  ImGui::EndDisabled();
  ImGui::SameLine();
  if (ImGui::Button("step")) {
    // Pausing first makes the step a single frame even when the game was running.
    paused = true;
    stepRequested = true;
  }
  ImGui::SameLine();
  if (ImGui::Button("save")) Save();
  ImGui::SameLine();
  ImGui::BeginDisabled(!history_.CanUndo());
  if (ImGui::Button("undo")) Undo();
  ImGui::EndDisabled();
  ImGui::SameLine();
  ImGui::BeginDisabled(!history_.CanRedo());
  if (ImGui::Button("redo")) Redo();
  ImGui::EndDisabled();
  ImGui::SameLine();
  // A local copy, because the switch can be declined when there is no camera; the box shows the
  // camera's real state again in the next frame.
  bool free = freeCamera_.Active();
  if (ImGui::Checkbox("free camera", &free)) SetFreeCamera(free);
  ImGui::SameLine();
  ImGui::Checkbox("assets", &showAssets);
  if (playing_) {
    if (ImGui::Button("stop")) StopPlay();
  } else {
    ImGui::BeginDisabled(!selected_ || IsTemplatePath(selected_->Path()));
    if (ImGui::Button("play from here")) PlayFromHere();
    ImGui::EndDisabled();
  }
  ImGui::SliderFloat("time scale", &timeScale, 0.05f, 4.0f, "%.2fx", ImGuiSliderFlags_Logarithmic);
  ImGui::DragFloat("grid step", &gridStep, 0.05f, 0.0f, 100.0f, "%.2f");
  ImGui::Text("frame %lld   game time %.2f s", static_cast<long long>(world_->Frame()),
              static_cast<double>(world_->Time().time));
  size_t active = 0;
  // The flag adds 0 or 1.
  for (const auto& o : world_->Objects()) active += o->ActiveInHierarchy();
  ImGui::Text("objects %zu (%zu active), per-frame hooks %zu", world_->Objects().size(), active,
              world_->UpdateListSize());
  if (gameLine_[0]) ImGui::TextWrapped("game: %s", gameLine_);
  if (ImGui::TreeNode("spare copies")) {
    for (const auto& o : world_->Objects())
      if (size_t n = world_->SpareCount(*o)) ImGui::Text("%s: %zu", o->Path().c_str(), n);
    ImGui::TreePop();
  }
  ImGui::Text("unsaved edits: %zu   history: %zu steps", PendingEdits(), history_.Size());
  if (!status_.empty()) ImGui::TextWrapped("%s", status_.c_str());
  ImGui::End();
}

bool LevelEditor::Matches(const SceneObject& o) const {
  if (!search_[0]) return true;
  if (ContainsNoCase(o.name, search_)) return true;
  // An object stays in the tree if anything below it matches, since otherwise the match could not
  // be reached. The children of a match are tested on their own and may be left out.
  for (const SceneNode* c : o.Node().Children())
    if (Matches(c->Object())) return true;
  return false;
}

void LevelEditor::DrawNode(SceneObject& o) {
  if (o.IsDestroyed() || Hidden(o) || !Matches(o)) return;
  ImGuiTreeNodeFlags flags = ImGuiTreeNodeFlags_OpenOnArrow | ImGuiTreeNodeFlags_SpanAvailWidth;
  if (o.Node().Children().empty()) flags |= ImGuiTreeNodeFlags_Leaf;
  if (&o == selected_) flags |= ImGuiTreeNodeFlags_Selected;
  // While searching, branches are held open so that matches deep down can be seen.
  if (search_[0]) ImGui::SetNextItemOpen(true);
  if (!o.ActiveInHierarchy()) ImGui::PushStyleColor(ImGuiCol_Text, ImVec4(0.6f, 0.6f, 0.6f, 1));
  const bool open = ImGui::TreeNodeEx(&o, flags, "%s", o.name.c_str());
  if (!o.ActiveInHierarchy()) ImGui::PopStyleColor();
  // Clicking the arrow only folds the branch and does not select the object.
  if (ImGui::IsItemClicked() && !ImGui::IsItemToggledOpen()) selected_ = &o;
  // Asks for the rectangle of the last item, so this has to stay right behind the tree node.
  const ImVec2 lo = ImGui::GetItemRectMin(), hi = ImGui::GetItemRectMax();
  treeRows_.push_back({&o, lo.x, lo.y, hi.x, hi.y});
  // Drag an entry onto another to move it there.
  if (ImGui::BeginDragDropSource()) {
    SceneObject* dragged = &o;
    // ImGui copies the payload bytes, here the pointer itself, so the local variable may go out of
    // scope.
    ImGui::SetDragDropPayload("SceneObject", &dragged, sizeof dragged);
    ImGui::Text("move %s", o.name.c_str());
    ImGui::EndDragDropSource();
  }
  if (ImGui::BeginDragDropTarget()) {
    if (const ImGuiPayload* p = ImGui::AcceptDragDropPayload("SceneObject"))
      drop_ = {*static_cast<SceneObject* const*>(p->Data), &o, true};
    ImGui::EndDragDropTarget();
  }
  // A closed node has pushed nothing, so TreePop must not be reached for it.
  if (!open) return;
  for (SceneNode* c : o.Node().Children()) DrawNode(c->Object());
  ImGui::TreePop();
}

void LevelEditor::DrawTree() {
  const ImVec2 screen = ImGui::GetIO().DisplaySize;
  ImGui::SetNextWindowPos(ImVec2(8, 230), ImGuiCond_FirstUseEver);
  ImGui::SetNextWindowSize(ImVec2(screen.x * 0.5f, screen.y * 0.5f - 238), ImGuiCond_FirstUseEver);
  ImGui::Begin("Scene");
  treeRows_.clear();
  DrawCreate();
  ImGui::InputTextWithHint("##search", "search by name", search_, sizeof search_);
  // The result is kept because the drop target has to follow the "objects" line directly, before
  // any child is drawn.
  const bool objects = ImGui::TreeNodeEx("objects", ImGuiTreeNodeFlags_DefaultOpen);
  // Dropped on "objects": to the top level, in the file that declares it.
  if (ImGui::BeginDragDropTarget()) {
    if (const ImGuiPayload* p = ImGui::AcceptDragDropPayload("SceneObject"))
      drop_ = {*static_cast<SceneObject* const*>(p->Data), nullptr, true};
    ImGui::EndDragDropTarget();
  }
  if (objects) {
    for (SceneObject* r : world_->Roots()) DrawNode(*r);
    ImGui::TreePop();
  }
  if (ImGui::TreeNode("templates")) {
    for (SceneObject* r : world_->TemplateRoots()) DrawNode(*r);
    ImGui::TreePop();
  }
  ImGui::End();
  // A drop moves the object once the tree's lists are no longer walked.
  if (drop_.pending) {
    // Lowered before the move, so one drop is acted on once, whether or not Reparent accepts it.
    drop_.pending = false;
    Reparent(*drop_.object, drop_.parent);
  }
}

void LevelEditor::DrawCreate() {
  // "new": a template of the level or a copy of the selected object, placed by a click.
  const std::string copy = selected_ && draft_.Find(selected_->Path()) ? selected_->Path() : "";
  if (createSource_.empty() && !world_->TemplateRoots().empty()) createSource_ = world_->TemplateRoots()[0]->Path();
  ImGui::SetNextItemWidth(ImGui::GetContentRegionAvail().x * 0.45f);
  if (ImGui::BeginCombo("##new", createSource_.c_str(), ImGuiComboFlags_HeightLarge)) {
    for (SceneObject* t : world_->TemplateRoots()) {
      const std::string p = t->Path();
      if (ImGui::Selectable(p.c_str(), p == createSource_)) createSource_ = p;
    }
    ImGui::EndCombo();
  }
  ImGui::SameLine();
  if (ImGui::Button("new") && !createSource_.empty()) BeginPlacing(createSource_);
  ImGui::BeginDisabled(copy.empty());
  if (ImGui::Button("duplicate")) BeginPlacing(copy);
  ImGui::SameLine();
  if (ImGui::Button("delete") && selected_) Delete(*selected_, false);
  ImGui::EndDisabled();
  // Where a new top-level object is saved (one under a parent goes into the parent's file).
  const std::filesystem::path folder = std::filesystem::path(levelFile_).parent_path();
  // Owns the strings that names points into, so it must be complete before names is filled and
  // must live until Combo has drawn.
  std::vector<std::string> shown;
  for (const std::string& f : draft_.Files()) shown.push_back(std::filesystem::path(f).lexically_relative(folder).string());
  std::vector<const char*> names;
  for (const std::string& f : shown) names.push_back(f.c_str());
  if (!names.empty()) {
    ImGui::SetNextItemWidth(ImGui::GetContentRegionAvail().x * 0.5f);
    ImGui::Combo("top level into", &createFile_, names.data(), static_cast<int>(names.size()));
  }
  if (!placing_.empty()) ImGui::TextColored(ImVec4(1, 0.85f, 0.4f, 1), "placing %s: click the scene", placing_.c_str());
}

void LevelEditor::DrawConfirm() {
  if (!confirmTarget_) return;
  const ImVec2 screen = ImGui::GetIO().DisplaySize;
  ImGui::SetNextWindowPos(ImVec2(screen.x * 0.5f, screen.y * 0.5f), ImGuiCond_Appearing, ImVec2(0.5f, 0.5f));
  ImGui::Begin("Delete?", nullptr, ImGuiWindowFlags_AlwaysAutoResize | ImGuiWindowFlags_NoCollapse);
  ImGui::Text("%s is referenced by:", confirmTarget_->Path().c_str());
  for (const std::string& w : confirmWho_) ImGui::BulletText("%s", w.c_str());
  ImGui::TextUnformatted("Deleting it clears these references.");
  // Delete sets confirmTarget_ to null when it succeeds, so nothing after this line may read
  // through it.
  if (ImGui::Button("delete and clear")) Delete(*confirmTarget_, true);
  ImGui::SameLine();
  if (ImGui::Button("keep it")) {
    confirmTarget_ = nullptr;
    confirmWho_.clear();
  }
  ImGui::End();
}

void LevelEditor::DrawHandle() {
  ScreenView view;
  if (!View(view)) return;
  ImGuiIO& io = ImGui::GetIO();
  const bool overWindow = ImGui::IsWindowHovered(ImGuiHoveredFlags_AnyWindow) || ImGui::IsAnyItemActive();
  if (freeCamera_.Active()) {
    const bool right = io.MouseDown[1], middle = io.MouseDown[2];
    // Over a panel the camera moves only while a button is held, and the wheel is passed as 0, so
    // scrolling a list does not move the view. Shift with the right button stands in for the
    // middle one.
    if (!overWindow || right || middle)
      freeCamera_.Update(Vec2(io.MouseDelta.x, io.MouseDelta.y), right && !io.KeyShift, middle || (right && io.KeyShift),
                         overWindow ? 0.0f : io.MouseWheel);
  }
  if (!selected_ || IsTemplatePath(selected_->Path())) return;
  SceneObject& o = *selected_;
  Vec3 moved;
  // A drag that has begun goes on across panels, but a press on a panel does not start one.
  const bool down = io.MouseDown[0] && (handle_.Dragging() || !overWindow);
  if (handle_.Update(view, o.Node().Position(), Vec2(io.MousePos.x, io.MousePos.y), down, !io.KeyCtrl, gridStep,
                     moved)) {
    const SceneNode* parent = o.Node().Parent();
    // The handle works in world space, while the position that is stored counts from the parent.
    const Vec3 local = parent ? parent->InverseTransformPoint(moved) : moved;
    // Holding the handle still during a drag makes no edits.
    if (glm::length(local - o.Node().LocalPosition()) > 0)
      SetObjectField(o, "position", json::parse(Vec3Text(local)));
  }
  handle_.Draw(*ImGui::GetForegroundDrawList(), view, o.Node().Position());
}

void LevelEditor::DrawSelected() {
  if (!selected_) return;
  SceneObject& o = *selected_;
  // The fields as they are before this frame's edits, for undo.
  if (fieldsOf_ != &o) {
    fieldsOf_ = &o;
    fieldsBefore_.clear();
    for (const auto& c : o.Components()) fieldsBefore_.push_back(DumpFields(*c));
  }
  const ImVec2 screen = ImGui::GetIO().DisplaySize;
  // As tall as its fields, at most the bottom half, so the game stays in view above and below.
  ImGui::SetNextWindowPos(ImVec2(8, screen.y * 0.5f), ImGuiCond_FirstUseEver);
  ImGui::SetNextWindowSizeConstraints(ImVec2(screen.x - 16, 0), ImVec2(screen.x - 16, screen.y * 0.5f - 8));
  ImGui::Begin("Object", nullptr, ImGuiWindowFlags_AlwaysAutoResize);
  const std::string path = o.Path();
  ImGui::TextUnformatted(path.c_str());
  if (!draft_.Find(path)) {
    ImGui::TextColored(ImVec4(1, 0.7f, 0.4f, 1), "made in play: edits are not saved");
    if (o.Origin() && draft_.Find(o.Origin()->Path())) {
      ImGui::SameLine();
      if (ImGui::Button("make authored")) MakeAuthored(o);
      if (ImGui::IsItemHovered()) ImGui::SetTooltip("a copy of %s here, in the files", o.Origin()->Path().c_str());
    }
  }
  bool active = o.ActiveSelf();
  if (ImGui::Checkbox("active", &active)) SetObjectField(o, "active", json(active));
  ImGui::Text("tag %s, layer %d", o.tag.empty() ? "(none)" : o.tag.c_str(), o.layer);
  // The widgets edit copies, read anew each frame, so after a refused edit they show the object's
  // real values again.
  Vec3 p = o.Node().LocalPosition(), e = o.Node().LocalEulerAngles(), sc = o.Node().LocalScale();
  if (ImGui::DragFloat3("position", &p.x, 0.05f)) SetObjectField(o, "position", json::parse(Vec3Text(p)));
  if (ImGui::DragFloat3("euler", &e.x, 0.5f)) SetObjectField(o, "euler", json::parse(Vec3Text(e)));
  if (ImGui::DragFloat3("scale", &sc.x, 0.01f)) SetObjectField(o, "scale", json::parse(Vec3Text(sc)));
  // The files address a component by type and count within that type, the dumps by overall index.
  // For types A, B, A the ordinals are 0, 0, 1 and the indices 0, 1, 2. Both advance for folded
  // headers too.
  std::map<std::string, int> ordinals;
  size_t index = 0;
  for (const auto& c : o.Components()) {
    const std::string type = c->Type().name;
    const int ordinal = ordinals[type]++;
    const size_t i = index++;
    ImGui::PushID(c.get());
    if (ImGui::CollapsingHeader(type.c_str(), ImGuiTreeNodeFlags_DefaultOpen)) {
      fields_->Draw(*c);
      // Fields are written in place: a rect's may move a row of the UI.
      if (!fields_->Edits().empty()) MarkUiLayoutDirty(*world_);
      const std::vector<FieldEditor::Edit> edits = fields_->Edits();
      for (const FieldEditor::Edit& ed : edits) {
        const std::string top = ed.pointer.substr(1, ed.pointer.find('/', 1) - 1);
        // Null stands in when the earlier dump has no such field.
        const json before = i < fieldsBefore_.size() && fieldsBefore_[i].contains(top) ? fieldsBefore_[i][top] : json();
        FieldChanged(*c, ordinal, ed.pointer, ed.json, before);
      }
      // Makes this frame's result the starting point for the next edit. If an edit was refused,
      // ApplyField has reset fieldsOf_ and the whole list is dumped again next frame instead.
      if (!edits.empty() && fieldsOf_ == &o && i < fieldsBefore_.size()) fieldsBefore_[i] = DumpFields(*c);
    }
    ImGui::PopID();
  }
  ImGui::End();
}
