#pragma once
#include <memory>
#include <string>
#include <vector>

#include "platform/app/app_tools.h"

class AppDelegate;
class LevelHost;
class World;

// The tools over a window (the designers' level editor) as the main loop meets them. There are
// none in a run without a window or a build without tools: every call then does nothing, and
// the game runs as it would without them.
class ToolsLayer {
 public:
  // Makes the tools drawn over a window; a build without tools has no factory.
  using Factory = std::unique_ptr<AppTools> (*)(const std::string& levelFile, std::string& error);

  // Makes the tools for a window with a GPU (says why, when they cannot be made).
  void Open(Factory factory, const std::string& levelFile);
  // Their GL objects go while the context is still there.
  void Close() { tools_.reset(); }
  void OnLevelLoaded(World* world);
  // F5 was pressed since the last call.
  bool TakeReloadRequest();
  // Lines kept on screen over the game (a refused live reload's problems); empty clears them.
  void ShowProblems(const std::vector<std::string>& lines);
  // A run the tools asked for: the level from their texts, the player where they say. False
  // when neither the edited level nor the saved one loads.
  bool PollPlayRequest(LevelHost& host, AppDelegate& delegate);
  // The game is paused in the level editor: no game frame this turn. Asked once a turn (a
  // requested single step lets one frame through).
  bool HoldsFrame();
  // The frame's step at the tools' game speed.
  float Scaled(float step) const { return tools_ ? step * tools_->TimeScale() : step; }
  // The pointer or keyboard is over the tools: the game sees no input this frame.
  bool CapturesInput() const { return tools_ && tools_->CapturesInput(); }
  // Over the finished frame, before it is presented; the game's status line when they show it.
  void Draw(World& world, AppDelegate& delegate);
  // Over a frame drawn again while paused.
  void Draw();

 private:
  std::unique_ptr<AppTools> tools_;
};
