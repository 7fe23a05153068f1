/*
 * Swaps a changed level into the running game once it has passed its check. Open decides whether
 * live_ exists, and Start and Poll do nothing without it. files_ holds the running level's bytes,
 * so Poll has to replace it before it asks the host to reload.
 */
#include "platform/app/level_watch.h"

#include <cstdio>

#include "platform/app/app_delegate.h"
#include "platform/app/level_host.h"
#include "platform/app/tools_layer.h"
#include "platform/core/printable.h"
#include "platform/level/level_files.h"
#include "platform/level/live_reload.h"

LevelWatch::LevelWatch(const AppOptions& options, AppDelegate& delegate) : options_(options), delegate_(delegate) {}

LevelWatch::~LevelWatch() = default;

void LevelWatch::Open(bool window) {
#ifndef __EMSCRIPTEN__
  if ((window && options_.liveReload == "window") || options_.liveReload == "always") {
    live_ = std::make_unique<LiveReload>(options_.level);
    files_ = std::make_shared<LevelFiles>();
  }
#else
  (void)window;
#endif
}

void LevelWatch::Start() {
  if (!live_) return;
  std::string error;
  if (!live_->Start(&error, files_)) std::fprintf(stderr, "live reload: %s (the other files are watched)\n", error.c_str());
}

bool LevelWatch::Poll(LevelHost& host, ToolsLayer& tools) {
  if (!live_) return true;
  const LiveReload::Result result = live_->Poll(tools.TakeReloadRequest());
  if (result == LiveReload::Result::None) return true;
  const std::string level = Printable(options_.level);
  if (result == LiveReload::Result::Refused) {
    std::fprintf(stderr, "%s changed but was refused; the running level stays:\n", level.c_str());
    for (const std::string& line : live_->Problems()) std::fprintf(stderr, "  %s\n", Printable(line).c_str());
    tools.ShowProblems(live_->Problems());
    return true;
  }
  // A level that passes clears the lines left by an earlier refusal.
  tools.ShowProblems({});
  // Must run before ReloadLevel, while the old world still exists to be read; a world has to be
  // loaded here.
  if (options_.keepPosition) delegate_.BeforeLiveReload(*host.CurrentWorld());
  // The bytes the check passed, not the files as they are now: an editor may be writing them.
  std::shared_ptr<LevelFiles> previous = std::move(files_);
  // The old bytes stay in previous until the new level has loaded, so a failed load can go back to
  // them.
  files_ = live_->Checked();
  if (!host.ReloadLevel()) {
    std::fprintf(stderr, "%s passed its check but did not load again; the level before it runs again\n", level.c_str());
    files_ = std::move(previous);
    // The last resort: false here means that no world runs.
    return host.ReloadLevel();
  }
  if (options_.keepPosition) delegate_.AfterLiveReload(*host.CurrentWorld());
  std::fprintf(stderr, "reloaded %s\n", level.c_str());
  return true;
}
