#pragma once
#include <map>
#include <string>

class World;

// What the main loop's parts (LevelWatch, ToolsLayer, RunOutputs) may ask of the loop: the
// level that runs now, loading it again, and drawing the moment it shows. The App is the host.
class LevelHost {
 public:
  // The running world; null while none is loaded.
  virtual World* CurrentWorld() = 0;
  // Scene 0 again, from these texts of its files (the level editor's unsaved edits) when given,
  // else from the running level's files; the tools let go of the old world first. False, with
  // the loader's lines printed, when it did not load: no world runs then.
  virtual bool ReloadLevel(const std::map<std::string, std::string>* texts = nullptr) = 0;
  // The world's moment drawn to the screen again, with the targets the game reads left alone (a
  // game paused in the level editor, a last frame nobody drew): besides the frame's own render
  // phase, the one way into rendering.
  virtual void DrawAgain() = 0;

 protected:
  ~LevelHost() = default;
};
