/*
 * Passes the main loop's calls on to the tools when there are some, and otherwise answers so that
 * the game simply carries on. Open has to succeed first; a missing factory is silent, a failing
 * one is reported on stderr.
 */
#include "platform/app/tools_layer.h"

#include <cstdio>

#include "platform/app/app_delegate.h"
#include "platform/app/level_host.h"

void ToolsLayer::Open(Factory factory, const std::string& levelFile) {
  if (!factory) return;
  std::string error;
  tools_ = factory(levelFile, error);
  if (!tools_) std::fprintf(stderr, "no level editor (%s)\n", error.c_str());
}

void ToolsLayer::OnLevelLoaded(World* world) {
  if (tools_) tools_->OnLevelLoaded(world);
}

bool ToolsLayer::TakeReloadRequest() { return tools_ && tools_->TakeReloadRequest(); }

void ToolsLayer::ShowProblems(const std::vector<std::string>& lines) {
  if (tools_) tools_->ShowProblems(lines);
}

bool ToolsLayer::PollPlayRequest(LevelHost& host, AppDelegate& delegate) {
  AppTools::PlayRequest play;
  if (!tools_ || !tools_->TakePlayRequest(play)) return true;
  if (!host.ReloadLevel(&play.texts)) {
    // The editor's texts are checked as the files are; refused, the saved level plays.
    tools_->ShowProblems({"the edited level was refused (see stderr); the saved one plays"});
    // The requested distance is dropped here, as it belonged to the refused texts.
    return host.ReloadLevel();
  }
  // Only after the reload, so that the player is placed in the new level's world.
  if (play.fromDistance) delegate.StartAt(*host.CurrentWorld(), play.distance);
  return true;
}

bool ToolsLayer::HoldsFrame() { return tools_ && !tools_->RunNextFrame(); }

void ToolsLayer::Draw(World& world, AppDelegate& delegate) {
  if (!tools_) return;
  // The status line is put together only when the tools will show it.
  if (tools_->Visible()) {
    char line[160];
    delegate.StatusLine(world, line, sizeof line);
    tools_->SetStatus(line);
  }
  tools_->Draw();
}

void ToolsLayer::Draw() {
  if (tools_) tools_->Draw();
}
