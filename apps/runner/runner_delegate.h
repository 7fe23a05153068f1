#pragma once
#include "platform/app/app.h"

// The game's side of the main loop: progress lines, the end of a run and its summary.
class RunnerDelegate : public AppDelegate {
 public:
  explicit RunnerDelegate(const AppOptions& options) : options_(options) {}
  void OnLevelLoaded(World& world) override;
  void AfterFrame(World& world) override;
  nlohmann::json GameDump(World& world) override;
  int Summary(World& world) override;

 private:
  const AppOptions& options_;
  int loads_ = 0;
};
