#pragma once
#include <memory>
#include <string>

#include "platform/app/app_options.h"

class AppDelegate;
class LevelFiles;
class LevelHost;
class LiveReload;
class ToolsLayer;

// Live reload as the main loop runs it: the level's files watched (LiveReload checks a changed
// level in a scratch world), a level that passed loaded in place of the running one, with the
// player kept where it was when asked (keepPosition); a refused one leaves the level running,
// its lines printed and kept on screen by the tools. A window watches unless told "never"; any
// run watches with "always". Desktop only: the page has no files to edit.
class LevelWatch {
 public:
  LevelWatch(const AppOptions& options, AppDelegate& delegate);
  ~LevelWatch();
  // Whether this run watches (a window, or "always"); before the level is first loaded.
  void Open(bool window);
  // While watching, the bytes of the running level: a reload of it (the result panel's button)
  // or after a reload that went wrong reads these, never a half-written file. Null otherwise.
  LevelFiles* Files() const { return files_.get(); }
  // Once the level is loaded: watching starts from the files it read.
  void Start();
  // The turn's look at the files (F5 in the tools forces a check). False when the run cannot
  // go on: the changed level passed its check but did not load, nor did the one before it.
  bool Poll(LevelHost& host, ToolsLayer& tools);

 private:
  const AppOptions& options_;
  AppDelegate& delegate_;
  std::unique_ptr<LiveReload> live_;
  std::shared_ptr<LevelFiles> files_;
};
