#pragma once
#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "platform/core/math.h"
#include "platform/editor/field_editor.h"
#include "platform/editor/level_saver.h"

class SceneObject;
class World;

// The level designers' overlay, drawn with Dear ImGui over the game: the scene tree with a
// search box, the selected object's components with every field their Reflect declarations
// name editable in place, pause, single-frame step and time scale, the world's figures at a
// glance, picking by clicking the scene, and saving the edits into the level's files. It knows
// the scene and Reflect, no type of the game.
class LevelEditor {
 public:
  explicit LevelEditor(std::string levelFile) : levelFile_(std::move(levelFile)) {}

  // Call once for each world the main loop plays (at start and after every reload): the old
  // world's objects are gone, so the selection and unsaved edits go with them.
  void SetWorld(World* world);
  // Draws the windows; call between ImGui::NewFrame and ImGui::Render.
  void Draw();
  // Selects what lies under a screen pixel (origin bottom left) as the main camera sees it:
  // the nearest collider or drawn mesh. False when nothing is there.
  bool Pick(Vec2 screenPixel);
  // Writes the edits made since the last save into the files that declare their objects.
  bool Save();

  bool paused = false;
  bool stepRequested = false;  // the main loop runs one frame while paused, then clears it
  float timeScale = 1.0f;

  SceneObject* Selected() const { return selected_; }
  void Select(SceneObject* o) { selected_ = o; }
  size_t PendingEdits() const { return pending_.size(); }
  const std::string& Status() const { return status_; }
  // The game's figures of the moment (state, distance, troop), shown under the world's.
  void SetStatus(const char* line) { std::snprintf(gameLine_, sizeof gameLine_, "%s", line); }
  // The widgets of the last component drawn (tests find fields on screen through it).
  const FieldEditor* Fields() const { return fields_.get(); }

 private:
  void DrawPlay();
  void DrawTree();
  void DrawNode(SceneObject& o);
  void DrawSelected();
  bool Matches(const SceneObject& o) const;

  std::string levelFile_;
  World* world_ = nullptr;
  SceneObject* selected_ = nullptr;
  char search_[64] = "";
  std::unique_ptr<FieldEditor> fields_;
  // Unsaved edits, one per field (the last value wins): object path, type, ordinal, field.
  std::map<std::tuple<std::string, std::string, int, std::string>, LevelSaver::Change> pending_;
  std::string status_;
  char gameLine_[160] = "";
};
