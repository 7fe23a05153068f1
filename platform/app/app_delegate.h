#pragma once
#include <nlohmann/json.hpp>
#include <string>

#include "platform/input/input.h"

class World;
struct Engine;

// What the game adds to the main loop: the autopilot's input, progress lines, the end of a
// run and its summary.
class AppDelegate {
 public:
  virtual ~AppDelegate() = default;
  // The level file that scene 0 loads now: the one the options name, unless the game keeps a
  // list of levels of its own (a campaign). Asked before every load; may leave values in the
  // engine for the level to read.
  virtual std::string SceneFile(Engine&, const std::string& authored) { return authored; }
  // A world was (re)loaded.
  virtual void OnLevelLoaded(World&) {}
  // Before the frame: may replace the input state (the autopilot plays through it).
  virtual void BeforeFrame(World&, InputState&) {}
  virtual void AfterFrame(World&) {}
  // True when the run is over (a result panel is up, say). Asked only of runs nobody watches:
  // a window or a page runs until the player quits.
  virtual bool Finished(World&) { return false; }
  // A live reload with the position kept: the old world before it goes, the new one after it
  // was loaded and before its first frame.
  virtual void BeforeLiveReload(World&) {}
  virtual void AfterLiveReload(World&) {}
  // The level editor's play from here: the world was just loaded; the player goes to that
  // distance along the track (world z) before the first frame.
  virtual void StartAt(World&, float) {}
  // A line of the game's figures of the moment, for the tools over a window (the level editor
  // shows it); written into out, at most size bytes with the terminator.
  virtual void StatusLine(World&, char* out, size_t size) {
    if (size) *out = 0;
  }
  // The player quit (Escape, the window closed); Summary follows.
  virtual void OnQuit(World&) {}
  // Extra top-level "game" object of the dump.
  virtual nlohmann::json GameDump(World&) { return nlohmann::json::object(); }
  // Prints the summary; returns the process's exit code.
  virtual int Summary(World&) { return 0; }
};
