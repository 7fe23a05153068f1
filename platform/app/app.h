#pragma once
#include <map>
#include <memory>
#include <string>

#include "platform/app/app_delegate.h"
#include "platform/app/app_options.h"
#include "platform/app/frame_pacer.h"
#include "platform/app/input_tape.h"
#include "platform/app/level_host.h"
#include "platform/app/level_watch.h"
#include "platform/app/run_outputs.h"
#include "platform/app/tools_layer.h"
#include "platform/input/input.h"
#include "platform/scene/engine.h"

class AppBackend;
class AudioDevice;
class GpuDevice;
class HeadlessOpening;
class PacingReport;
class World;

// The main loop: loads the level, runs frames (window or headless), reloads when a level asks
// for scene 0. Beside the frame, each in a unit of its own: the input on file (InputTape), what
// the run writes (RunOutputs), live reload (LevelWatch) and the tools over a window
// (ToolsLayer).
//
// The platform is picked at Run: a window when there is a display and the run is not
// headless, else a headless EGL context if it works, else none (nothing drawn). A window runs
// until the player quits (Escape or closing it) and pauses while minimised; the others run as
// fast as they can until the delegate says the run is over. Every frame advances the game by the
// level's fixed step (1 / its target frame rate, 30 unless it asks otherwise); a window or a
// page is paced to that rate on the wall clock, whatever the display's refresh.
class App : private LevelHost {
 public:
  App(AppOptions options, AppDelegate& delegate);
  ~App();
  // The whole run: Start, Step until it is over, Finish. The process's exit code.
  int Run();
  // The run in pieces, for a platform whose own loop calls each frame (a browser's animation
  // frames). Start opens the platform and loads the level (false on failure); Step runs one
  // frame and is false once the run is over; Finish prints the summary, writes the dump and the
  // recording, and returns the exit code.
  bool Start();
  bool Step();
  int Finish();
  Engine& GetEngine() { return engine_; }
  World* CurrentWorld() override { return world_.get(); }
  // The backend's name once Run has picked it ("window", "headless", "none").
  const char* BackendName() const;
  // Makes the tools drawn over a window (the level editor) once the window is open; a build
  // without tools sets none.
  using ToolsFactory = ToolsLayer::Factory;
  void SetToolsFactory(ToolsFactory factory) { toolsFactory_ = factory; }
  // A platform of the caller's own (a test's fake display) in place of the one Start would pick.
  void SetBackend(std::unique_ptr<AppBackend> backend);

 private:
  using Texts = std::map<std::string, std::string>;
  bool ReloadLevel(const Texts* texts = nullptr) override;
  void DrawAgain() override;
  bool LoadScene(int index, const Texts* texts = nullptr);
  // Takes the level's frame rate for the step and the pacer.
  void ReadFrameRate();

  // The platform the options and the machine allow: a window, a headless context, the page.
  void OpenBackend();
  void PickBackend(std::string& error);
  // The headless GPU opened beside the level's load, once the level is in (before any frame).
  void TakeHeadless();
  void OpenAudio();
  // A window's level editor and live reload (desktop only).
  void OpenTools();
  void SyncScreen();

  // The steps of a turn of the loop, in Step's order.
  double Clock() const;
  bool TurnRunsAFrame(double now);
  bool Paused();
  void FollowScreen();
  bool ShowPaused();
  bool RunFrame();
  bool RunGoesOn();
  // The player quit: the delegate learns it; false, for Step to return.
  bool Quit();
  // A level could not be loaded: the run is over, and failed.
  bool Fail();

  AppOptions options_;
  AppDelegate& delegate_;
  Engine engine_;
  std::unique_ptr<World> world_;
  std::unique_ptr<AppBackend> backend_;
  std::unique_ptr<GpuDevice> gpu_;
#ifndef __EMSCRIPTEN__
  std::unique_ptr<HeadlessOpening> opening_;  // a headless GPU being opened on its own thread
#endif
  // A window's sound card or the page's Web Audio; otherwise the null device, which records.
  std::unique_ptr<AudioDevice> audio_;
  InputTape tape_;
  RunOutputs outputs_{options_, engine_};
  LevelWatch watch_{options_, delegate_};
  ToolsFactory toolsFactory_ = nullptr;
  ToolsLayer tools_;
  // The main loop's state between Steps.
  InputState state_;
  float step_ = 1.0f / 30;
  FramePacer pacer_{30, false};
  std::unique_ptr<PacingReport> pacing_;  // --pacing-report
  int frame_ = 0;
  bool failed_ = false;  // a level could not be loaded
};
