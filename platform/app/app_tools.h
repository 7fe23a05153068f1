#pragma once
#include <map>
#include <string>
#include <vector>

class World;

// Tools drawn over the game in a window (the designers' level editor). The main loop asks them
// whether to run the next frame and how fast, hands them each new world, and lets them draw
// after the game's frame; a build without tools passes none.
class AppTools {
 public:
  virtual ~AppTools() = default;
  // The world the loop now plays (null while none is loaded).
  virtual void OnLevelLoaded(World* world) = 0;
  // False while the game is paused; a requested single step returns true once.
  virtual bool RunNextFrame() = 0;
  // Game speed: the frame's step is multiplied by it.
  virtual float TimeScale() const = 0;
  // The pointer or keyboard is over the tools: the game sees no input this frame.
  virtual bool CapturesInput() const = 0;
  // F5 was pressed since the last call.
  virtual bool TakeReloadRequest() = 0;
  // Lines to keep on screen (a refused live reload's problems); empty clears them.
  virtual void ShowProblems(const std::vector<std::string>& lines) = 0;
  // Shown now: the loop asks the game for its status line only then.
  virtual bool Visible() const = 0;
  // The game's figures of the moment, shown with the world's.
  virtual void SetStatus(const char* line) = 0;
  // Draws over the finished frame, before it is presented.
  virtual void Draw() = 0;

  // A run the tools ask for (the level editor's play from here, and its stop): the level
  // loaded again from these texts of its files (the unsaved edits), from the start or with
  // the player put at a distance along the track.
  struct PlayRequest {
    std::map<std::string, std::string> texts;
    bool fromDistance = false;
    float distance = 0;
  };
  virtual bool TakePlayRequest(PlayRequest&) { return false; }
};
