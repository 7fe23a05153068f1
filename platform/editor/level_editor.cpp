/*
 * Draws the play controls, the object tree and the selected object over a running world, and turns
 * field changes into edits of the level files. A component's field changes in the live world at
 * once, and the same change waits in pending_ until Save passes it to LevelSaver. The selection
 * comes from a click in the tree or from Pick. It and the field editor refer to the current world,
 * so SetWorld has to be called whenever that world is replaced.
 */
#include "platform/editor/level_editor.h"

#include <imgui.h>

#include <algorithm>
#include <cctype>
#include <functional>
#include <limits>

#include "platform/level/scene_dump.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics_world.h"
#include "platform/render/camera.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/render_system.h"
#include "platform/scene/component.h"
#include "platform/scene/scene_object.h"
#include "platform/scene/world.h"
#include "platform/ui/ui_system.h"

namespace {

// Distance along a ray to a box, or a negative number when the ray misses it.
float RayBox(Vec3 origin, Vec3 dir, Vec3 lo, Vec3 hi) {
  // t0 to t1 is the stretch of the ray inside every slab tested so far. If x allows 2 to 4 and y
  // allows 3 to 5, what remains is 3 to 4 and the result is 3. Starting at 0 rules out boxes
  // behind the origin and gives 0 when the origin is inside.
  float t0 = 0, t1 = std::numeric_limits<float>::max();
  for (int a = 0; a < 3; ++a) {
    // A ray almost parallel to this slab would divide by nearly zero. It either stays between the
    // two planes, so the axis sets no limit, or never gets there.
    if (std::abs(dir[a]) < 1e-8f) {
      if (origin[a] < lo[a] || origin[a] > hi[a]) return -1;
      continue;
    }
    float n = (lo[a] - origin[a]) / dir[a], f = (hi[a] - origin[a]) / dir[a];
    // A negative direction meets the far plane first: from 5 going -1 to a box from 2 to 4, n is 3
    // and f is 1, so they trade places.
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
    // tolower is undefined for negative values, which plain char can hold for non-ASCII bytes,
    // hence the casts.
    return std::tolower(static_cast<unsigned char>(a)) == std::tolower(static_cast<unsigned char>(b));
  });
  return it != text.end();
}

// The value of a top-level field in the level files' form, for edits inside a list or record
// whose field the file does not spell out.
std::string WholeField(Component& c, const std::string& field) {
  const nlohmann::json all = DumpFields(c);
  // Takes the first part of the pointer without its slash: in "/skipStartZ/0" the second slash is
  // at 11, so 10 characters from 1 give "skipStartZ".
  const std::string name = field.substr(1, field.find('/', 1) - 1);
  auto it = all.find(name);
  if (it == all.end()) return "";
  // Floats written as the shortest text that reads back, as the level editor writes them.
  std::function<std::string(const nlohmann::json&)> text = [&](const nlohmann::json& j) -> std::string {
    // A plain dump of 0.1f widened to double would write 0.10000000149011612.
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
        s += (first ? "" : ", ") + nlohmann::json(m.key()).dump() + ": " + text(m.value());
        first = false;
      }
      return s + "}";
    }
    return j.dump();
  };
  return text(*it);
}

}  // namespace

// Accepts null, after which Draw and Pick do nothing. The selection is dropped because it points
// to an object of the previous world.
void LevelEditor::SetWorld(World* world) {
  world_ = world;
  selected_ = nullptr;
  fields_ = world ? std::make_unique<FieldEditor>(*world) : nullptr;
  if (!pending_.empty()) status_ = std::to_string(pending_.size()) + " unsaved edits were dropped by the reload";
  pending_.clear();
}

void LevelEditor::Draw() {
  if (!world_) return;
  DrawPlay();
  DrawTree();
  DrawSelected();
}

void LevelEditor::DrawPlay() {
  // A phone-shaped window: play controls and the tree share the top half, the selected
  // object takes the bottom; a designer moves them at will.
  const ImVec2 screen = ImGui::GetIO().DisplaySize;
  ImGui::SetNextWindowPos(ImVec2(8, 8), ImGuiCond_FirstUseEver);
  ImGui::SetNextWindowSize(ImVec2(screen.x - 16, 0), ImGuiCond_FirstUseEver);
  ImGui::Begin("Play");
  ImGui::Checkbox("pause", &paused);
  ImGui::SameLine();
  if (ImGui::Button("step")) {
    // Pressing step in a running game also pauses it, so the game stops again after that single
    // frame.
    paused = true;
    stepRequested = true;
  }
  ImGui::SameLine();
  if (ImGui::Button("save"))
    Save();
  ImGui::SliderFloat("time scale", &timeScale, 0.05f, 4.0f, "%.2fx", ImGuiSliderFlags_Logarithmic);
  ImGui::Text("frame %lld   game time %.2f s", static_cast<long long>(world_->Frame()),
              static_cast<double>(world_->Time().time));
  size_t active = 0;
  for (const auto& o : world_->Objects()) active += o->ActiveInHierarchy();
  ImGui::Text("objects %zu (%zu active), per-frame hooks %zu", world_->Objects().size(), active,
              world_->UpdateListSize());
  if (gameLine_[0]) ImGui::TextWrapped("game: %s", gameLine_);
  if (ImGui::TreeNode("spare copies")) {
    for (const auto& o : world_->Objects())
      if (size_t n = world_->SpareCount(*o)) ImGui::Text("%s: %zu", o->Path().c_str(), n);
    ImGui::TreePop();
  }
  ImGui::Text("unsaved edits: %zu", pending_.size());
  if (!status_.empty()) ImGui::TextWrapped("%s", status_.c_str());
  ImGui::End();
}

// An object also matches when any descendant does, which keeps the way down to a hit visible in
// the tree.
bool LevelEditor::Matches(const SceneObject& o) const {
  if (!search_[0]) return true;
  if (ContainsNoCase(o.name, search_)) return true;
  for (const SceneNode* c : o.Node().Children())
    if (Matches(c->Object())) return true;
  return false;
}

void LevelEditor::DrawNode(SceneObject& o) {
  if (o.IsDestroyed() || !Matches(o)) return;
  ImGuiTreeNodeFlags flags = ImGuiTreeNodeFlags_OpenOnArrow | ImGuiTreeNodeFlags_SpanAvailWidth;
  if (o.Node().Children().empty()) flags |= ImGuiTreeNodeFlags_Leaf;
  if (&o == selected_) flags |= ImGuiTreeNodeFlags_Selected;
  // Forced open every frame during a search, so hits deep in the tree show without unfolding their
  // parents.
  if (search_[0]) ImGui::SetNextItemOpen(true);
  if (!o.ActiveInHierarchy()) ImGui::PushStyleColor(ImGuiCol_Text, ImVec4(0.6f, 0.6f, 0.6f, 1));
  const bool open = ImGui::TreeNodeEx(&o, flags, "%s", o.name.c_str());
  // The push and this pop ask the same question separately, so nothing between them may change the
  // object's active state, or ImGui's style stack loses its balance.
  if (!o.ActiveInHierarchy()) ImGui::PopStyleColor();
  // A click on the arrow only folds or unfolds the node and leaves the selection alone.
  if (ImGui::IsItemClicked() && !ImGui::IsItemToggledOpen()) selected_ = &o;
  if (!open) return;
  for (SceneNode* c : o.Node().Children()) DrawNode(c->Object());
  ImGui::TreePop();
}

void LevelEditor::DrawTree() {
  const ImVec2 screen = ImGui::GetIO().DisplaySize;
  ImGui::SetNextWindowPos(ImVec2(8, 200), ImGuiCond_FirstUseEver);
  ImGui::SetNextWindowSize(ImVec2(screen.x * 0.5f, screen.y * 0.5f - 208), ImGuiCond_FirstUseEver);
  ImGui::Begin("Scene");
  ImGui::InputTextWithHint("##search", "search by name", search_, sizeof search_);
  if (ImGui::TreeNodeEx("objects", ImGuiTreeNodeFlags_DefaultOpen)) {
    for (SceneObject* r : world_->Roots()) DrawNode(*r);
    ImGui::TreePop();
  }
  if (ImGui::TreeNode("templates")) {
    for (SceneObject* r : world_->TemplateRoots()) DrawNode(*r);
    ImGui::TreePop();
  }
  ImGui::End();
}

void LevelEditor::DrawSelected() {
  if (!selected_ || selected_->IsDestroyed()) return;
  const ImVec2 screen = ImGui::GetIO().DisplaySize;
  // As tall as its fields, at most the bottom half, so the game stays in view above and below.
  ImGui::SetNextWindowPos(ImVec2(8, screen.y * 0.5f), ImGuiCond_FirstUseEver);
  ImGui::SetNextWindowSizeConstraints(ImVec2(screen.x - 16, 0), ImVec2(screen.x - 16, screen.y * 0.5f - 8));
  ImGui::Begin("Object", nullptr, ImGuiWindowFlags_AlwaysAutoResize);
  SceneObject& o = *selected_;
  const std::string path = o.Path();
  ImGui::TextUnformatted(path.c_str());
  bool active = o.ActiveSelf();
  if (ImGui::Checkbox("active", &active)) o.SetActive(active);
  ImGui::Text("tag %s, layer %d", o.tag.empty() ? "(none)" : o.tag.c_str(), o.layer);
  Vec3 p = o.Node().Position();
  if (ImGui::DragFloat3("position", &p.x, 0.05f)) o.Node().SetPosition(p);
  std::map<std::string, int> ordinals;
  for (const auto& c : o.Components()) {
    const std::string type = c->Type().name;
    // Tells components of one type on the same object apart: the first gets 0, the second 1. It is
    // counted before the header is drawn, so folded components keep their place in the count.
    const int ordinal = ordinals[type]++;
    ImGui::PushID(c.get());
    if (ImGui::CollapsingHeader(type.c_str(), ImGuiTreeNodeFlags_DefaultOpen)) {
      fields_->Draw(*c);
      // Fields are written in place: a rect's may move a row of the UI.
      if (!fields_->Edits().empty()) MarkUiLayoutDirty(*world_);
      for (const FieldEditor::Edit& e : fields_->Edits()) {
        LevelSaver::Change change{path, type, ordinal, e.pointer, e.json, "", ""};
        // A second slash means the edit lies inside a list or record. For "/skipStartZ/0" the
        // change also carries "/skipStartZ" and the text of the entire list.
        if (e.pointer.find('/', 1) != std::string::npos) {
          change.wholeField = e.pointer.substr(0, e.pointer.find('/', 1));
          change.wholeJson = WholeField(*c, e.pointer);
        }
        // The key names the exact field, so dragging a value over many frames leaves one pending
        // edit with the latest value.
        pending_[{path, type, ordinal, e.pointer}] = std::move(change);
      }
    }
    ImGui::PopID();
  }
  ImGui::End();
}

// Selects the nearest thing under the pixel, comparing the physics hit with the world boxes of the
// mesh renderers, so objects without a collider can be picked too.
bool LevelEditor::Pick(Vec2 screenPixel) {
  if (!world_) return false;
  auto* render = world_->GetSystem<RenderSystem>();
  Camera* camera = render ? render->MainCamera() : nullptr;
  if (!camera) return false;
  Vec3 origin, dir;
  camera->ScreenPointToRay(screenPixel, origin, dir);
  float best = std::numeric_limits<float>::max();
  SceneObject* found = nullptr;
  if (auto* physics = world_->GetSystem<PhysicsWorld>()) {
    RaycastHit hit;
    if (physics->Raycast(origin, dir, 1000.0f, PhysicsLayers{~0u}, &hit) && hit.collider) {
      best = glm::length(hit.point - origin);
      found = &hit.collider->Object();
    }
  }
  for (MeshRenderer* m : render->MeshRenderers()) {
    const Bounds b = m->WorldBounds();
    // t is a distance only if dir has unit length, and the comparison with the length measured for
    // the physics hit relies on that.
    const float t = RayBox(origin, dir, b.Min(), b.Max());
    // At equal distance the earlier find stays, so a collider wins over a mesh box.
    if (t >= 0 && t < best) {
      best = t;
      found = &m->Object();
    }
  }
  // A click that hits nothing keeps the current selection.
  if (found) selected_ = found;
  return found != nullptr;
}

bool LevelEditor::Save() {
  std::vector<LevelSaver::Change> changes;
  for (auto& [key, change] : pending_) changes.push_back(change);
  LevelSaver saver;
  const bool ok = saver.Save(levelFile_, changes);
  // Each reported problem counts as one edit not saved: 5 changes with 1 problem read as "saved 4
  // edits".
  status_ = "saved " + std::to_string(changes.size() - saver.Problems().size()) + " edits into " +
            std::to_string(saver.Written().size()) + " files";
  for (const std::string& p : saver.Problems()) status_ += "\n" + p;
  pending_.clear();
  return ok;
}
