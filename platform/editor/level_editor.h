#pragma once
#include <cstdio>
#include <functional>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <set>
#include <string>
#include <vector>

#include "platform/core/math.h"
#include "platform/editor/curve_plot.h"
#include "platform/editor/edit_history.h"
#include "platform/editor/field_editor.h"
#include "platform/editor/free_camera.h"
#include "platform/editor/level_draft.h"
#include "platform/editor/translate_handle.h"

class Component;
class SceneObject;
class World;

// The level designers' overlay, drawn with Dear ImGui over the game: the scene tree with a
// search box (drag an entry onto another to re-parent it), the selected object's placement and
// components with every field their Reflect declarations name editable in place, a move handle
// on it, new objects from the level's templates or as copies placed with a click on the scene,
// delete, undo and redo, a free camera, pause, single-frame step and time scale, the world's
// figures at a glance, picking by clicking the scene, and saving the edits into the level's
// files. Every edit changes the world and the level's file texts together (the draft), so
// what is saved is what is shown. It knows the scene and Reflect, no type of the game.
class LevelEditor {
 public:
  explicit LevelEditor(std::string levelFile) : levelFile_(std::move(levelFile)) {}

  // Call once for each world the main loop plays (at start and after every reload): the old
  // world's objects are gone, so the selection (kept by path when it is still there), unsaved
  // edits and the history go with them, and the files are read again.
  void SetWorld(World* world);
  // Draws the windows and the handle and takes the shortcuts (Ctrl+Z, Ctrl+Shift+Z, Ctrl+Y,
  // Escape); call between ImGui::NewFrame and ImGui::Render.
  void Draw();
  // A click on the scene at a screen pixel (origin bottom left): places the object being
  // placed, else selects what lies under it. The handle's own clicks are not passed on.
  bool Click(Vec2 screenPixel);
  // Selects the nearest collider or drawn mesh under a screen pixel as the main camera sees it.
  bool Pick(Vec2 screenPixel);
  // Writes the draft's changed files.
  bool Save();
  bool Undo();
  bool Redo();

  // New objects. source: a template ("template:Closet") or an authored object to copy; under:
  // the parent's path, empty for the top level, saved then into file (empty: the level file).
  // The copy gets a free name and the given world position, and is selected.
  bool Create(const std::string& source, const std::string& under, Vec3 worldPosition,
              const std::string& file = "");
  // A clone made in play into the files: a copy of what it was cloned from (its template,
  // with the template's fields), at its place, under its parent when that one is authored.
  bool MakeAuthored(SceneObject& clone);
  // The next click on the scene places a copy of source there (under the selected object's
  // parent). Escape ends it.
  void BeginPlacing(const std::string& source);
  bool Placing() const { return !placing_.empty(); }
  // Deletes an authored object. When others reference it, the first call lists them (see
  // ConfirmDelete) and does nothing; with confirmed, those references are cleared too.
  bool Delete(SceneObject& o, bool confirmed);
  const std::vector<std::string>& ConfirmDelete() const { return confirmWho_; }
  // Moves o under newParent (null: the top level, into file), keeping its local placement.
  // Absolute references to it follow it; refused when a relative one would dangle.
  bool Reparent(SceneObject& o, SceneObject* newParent, const std::string& file = "");

  // Play from here: the level runs again with the edits (saved or not) from the selected
  // object's distance along the track; Stop loads them again from the start, paused. The
  // main loop takes the request (TakePlayRequest) and hands over the new world; the edits
  // stay (the history starts again: its steps held the old world's objects).
  void PlayFromHere();
  void StopPlay();
  bool Playing() const { return playing_; }
  bool TakePlayRequest(std::map<std::string, std::string>& texts, bool& fromDistance, float& distance);

  // Free camera in the editor: on flies the main camera (and pauses), off gives the game's back.
  void SetFreeCamera(bool on);
  bool FreeCameraOn() const { return freeCamera_.Active(); }
  // Whether the pointer belongs to the level editor now (handle, placing, free camera).
  bool CapturesPointer() const;

  bool paused = false;
  bool stepRequested = false;  // the main loop runs one frame while paused, then clears it
  float timeScale = 1.0f;
  float gridStep = 0.5f;  // the handle snaps to it; Ctrl held turns snapping off

  SceneObject* Selected() const { return selected_; }
  void Select(SceneObject* o) { selected_ = o; }
  // Edits not yet saved: 0 when the files would be written as they are on disk.
  size_t PendingEdits() const;
  const EditHistory& History() const { return history_; }
  const LevelDraft& Draft() const { return draft_; }
  const std::string& Status() const { return status_; }
  // The game's figures of the moment (state, distance, troop), shown under the world's.
  void SetStatus(const char* line) { std::snprintf(gameLine_, sizeof gameLine_, "%s", line); }
  // The widgets of the last component drawn (tests find fields on screen through it).
  const FieldEditor* Fields() const { return fields_.get(); }
  const TranslateHandle& Handle() const { return handle_; }
  // The plot of a curve as last drawn in the assets window ("curves/pop"); null if not drawn.
  const CurvePlot* Plot(const std::string& curve) const {
    auto it = plots_.find(curve);
    return it == plots_.end() ? nullptr : &it->second;
  }
  bool showAssets = false;  // the assets window: curves, colours, materials
  struct TreeRow {
    SceneObject* object;
    float minX, minY, maxX, maxY;
  };
  // The scene tree's entries as last drawn.
  const std::vector<TreeRow>& TreeRows() const { return treeRows_; }
  // Where things are on the tools' screen this frame (tests aim the pointer with it).
  bool View(ScreenView& view) const;

 private:
  using Edit = std::function<bool(LevelDraft&, std::string& error)>;
  // Changes the draft with edit and records the step, with the world's undo and redo (the
  // world is changed by the caller). Refused, with the draft as it was, when edit fails or
  // leaves a reference naming nothing that named something before.
  bool Commit(const std::string& label, const std::string& mergeKey, const Edit& edit,
              std::function<void()> undo, std::function<void()> redo);
  // A field of a component changed in the world from before (the whole top-level field, in the
  // level files' form): into the draft and the history.
  void FieldChanged(Component& c, int ordinal, const std::string& pointer, const std::string& json,
                    const nlohmann::json& before);
  // An object's own field ("position", "euler", "scale", "active") set in the world and the draft.
  void SetObjectField(SceneObject& o, const std::string& name, const nlohmann::json& value);
  void ApplyObjectField(SceneObject& o, const std::string& name, const nlohmann::json& value);
  void ApplyField(Component& c, const std::string& name, const nlohmann::json& value);
  // An asset's declaration (or a member of it: "/color") set to valueText in the draft.
  bool SetAsset(const std::string& assetPath, const std::string& member, const std::string& valueText,
                const std::string& mergeKey, std::function<void()> undo, std::function<void()> redo);
  // The fields that name a colour asset, read again from the draft.
  void ReapplyColor(const std::string& name);
  void Hide(SceneObject& o);
  void Unhide(SceneObject& o, const std::string& name, bool active);
  bool RayHit(Vec2 screenPixel, Vec3& point, SceneObject** what);
  // Whether the level loads from the draft (with the status saying why not).
  bool DraftLoads();

  void DrawPlay();
  void DrawTree();
  void DrawNode(SceneObject& o);
  void DrawCreate();
  void DrawSelected();
  void DrawHandle();
  void DrawConfirm();
  void DrawAssets();
  void Shortcuts();
  bool Matches(const SceneObject& o) const;
  bool Hidden(const SceneObject& o) const { return deleted_.count(&o) > 0; }

  std::string levelFile_;
  World* world_ = nullptr;
  SceneObject* selected_ = nullptr;
  char search_[64] = "";
  std::unique_ptr<FieldEditor> fields_;
  LevelDraft draft_;
  EditHistory history_;
  std::set<const SceneObject*> deleted_;  // kept for undo, out of the tree and the files
  // The selected object's fields as they were before this frame's edits (for undo).
  SceneObject* fieldsOf_ = nullptr;
  std::vector<nlohmann::json> fieldsBefore_;
  TranslateHandle handle_;
  FreeCamera freeCamera_;
  bool pausedBeforeFreeCamera_ = false;
  bool playing_ = false;
  bool playRequested_ = false, playFromDistance_ = false;
  float playDistance_ = 0;
  bool draftWorldComing_ = false;  // the next world is loaded from the draft
  std::string reselect_;           // the selection's path, found again in the next world
  size_t carried_ = 0;             // unsaved edits when the last world went
  size_t baseEdits_ = 0;           // unsaved edits the history does not hold (made before a play)
  std::string placing_;         // the source of the object the next click places
  std::string createSource_;    // the "new" list's choice
  int createFile_ = 0;          // the file a new top-level object goes into
  SceneObject* confirmTarget_ = nullptr;
  std::vector<std::string> confirmWho_;
  std::vector<TreeRow> treeRows_;
  struct Drop {
    SceneObject* object = nullptr;
    SceneObject* parent = nullptr;  // null: the top level
    bool pending = false;
  } drop_;
  std::map<std::string, CurvePlot> plots_;  // by curve path
  std::string status_;
  char gameLine_[160] = "";
};
