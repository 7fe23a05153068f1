#pragma once
#include "platform/app/app.h"
#include "runner_delegate.h"

// The page's side of the main loop: the runner's delegate (autopilot, figures), a run that
// never ends by itself (a phone player taps the result panel's button to play again), the
// summary in the console once per result, and the figures published to the page's read-only
// window.gameStatus after every frame. Once a result panel is up the autopilot's part is over:
// the touch screen has the panel, and the reload it leads to is played by the autopilot again.
class WebDelegate : public AppDelegate {
 public:
  // stopAfter > 0: the game stops after that many frames of its first load, with its summary
  // (as the desktop's --frames N), for comparing a run with the desktop's.
  WebDelegate(RunnerDelegate& runner, bool autopilot, int stopAfter = 0)
      : runner_(runner), autopilot_(autopilot), stopAfter_(stopAfter) {}
  // The campaign's scene, as the runner's delegate chooses it.
  std::string SceneFile(Engine& engine, const std::string& authored) override {
    return runner_.SceneFile(engine, authored);
  }
  void OnLevelLoaded(World& world) override;
  void BeforeFrame(World& world, InputState& state) override;
  void AfterFrame(World& world) override;
  bool Finished(World&) override { return false; }
  bool Stopped() const { return stopped_; }
  int Summary(World& world) override { return runner_.Summary(world); }

  // The page learns that the game could not start.
  static void PublishError(const char* message);
  // The page learns that the game stopped at its frame limit.
  static void PublishStopped();

 private:
  void Publish(World& world);

  RunnerDelegate& runner_;
  bool autopilot_;
  int stopAfter_;
  bool stopped_ = false;
  bool summarised_ = false;  // this load's summary is printed
  bool handedBack_ = false;  // a result is up: the autopilot no longer plays this load
  bool releasePending_ = false;  // the autopilot's last press is still held
};
