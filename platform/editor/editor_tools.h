#pragma once
#include <memory>
#include <string>
#include <vector>

#include "platform/app/app_tools.h"
#include "platform/editor/level_editor.h"

union SDL_Event;

// The level editor in an SDL window: Dear ImGui's SDL2 and OpenGL 3 backends, F1 to show or hide
// it, F5 to reload the level, Ctrl+S to save, a click on the scene to pick or place, and the problems of
// a refused live reload kept on screen even while the level editor is hidden. It sees the
// window's events through an SDL event watch, so the window backend needs nothing of it.
class EditorTools : public AppTools {
 public:
  // Null (and error set) when there is no current SDL window with a GL context.
  static std::unique_ptr<EditorTools> Create(const std::string& levelFile, std::string& error);
  ~EditorTools() override;

  void OnLevelLoaded(World* world) override { editor_.SetWorld(world); }
  bool RunNextFrame() override;
  float TimeScale() const override { return editor_.timeScale; }
  bool CapturesInput() const override;
  bool TakeReloadRequest() override;
  void ShowProblems(const std::vector<std::string>& lines) override { problems_ = lines; }
  bool Visible() const override { return visible_; }
  void SetStatus(const char* line) override { editor_.SetStatus(line); }
  void Draw() override;
  bool TakePlayRequest(PlayRequest& play) override {
    return editor_.TakePlayRequest(play.texts, play.fromDistance, play.distance);
  }

 private:
  explicit EditorTools(const std::string& levelFile) : editor_(levelFile) {}
  static int Watch(void* self, SDL_Event* event);
  void OnEvent(const SDL_Event& e);

  LevelEditor editor_;
  bool visible_ = false;
  bool reloadRequested_ = false;
  std::vector<std::string> problems_;
  void* window_ = nullptr;
  bool pickPending_ = false;  // a click on the scene, picked at the next Draw
  Vec2 pickAt_{0, 0};
};
