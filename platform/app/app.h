#pragma once
#include <chrono>
#include <cstdint>
#include <map>
#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "platform/app/app_delegate.h"
#include "platform/app/frame_pacer.h"
#include "platform/app/app_tools.h"
#include "platform/input/input.h"
#include "platform/scene/engine.h"

class AppBackend;
class AudioDevice;
class LevelFiles;
class LiveReload;
class GpuDevice;
class HeadlessOpening;
class Texture;
class ContactSheet;
class PacingReport;
class InputRecorder;
class ScriptedInput;
class World;

struct AppOptions {
  std::string level = "levels/default/level.json";
  bool headless = false;      // no window: fixed 1/30 s frames, as fast as possible
  int frames = -1;            // stop after this many frames (-1: when the run is over)
  float maxSeconds = 600;     // headless: stop after this much game time
  uint64_t seed = 1;
  bool seedGiven = false;     // a replay runs on its recorded seed unless one is given
  std::string dumpFile;       // write the scene as JSON after the run
  std::string framesOut;      // headless: write every Nth frame as PNG into this folder
  int every = 30;
  std::string contactSheet;   // write one PNG with a grid of frames from the whole run
  std::string recordInput;    // write the per-frame input to this file
  std::string replay;         // read the per-frame input from this file
  std::string screenshotDir = ".";
  int width = 540;
  int height = 960;
  // "auto" (window when not headless, else headless EGL, else none), "window", "headless",
  // "none". The web build always has its page's canvas (or none).
  std::string backend = "auto";
  // Headless: draw the screen every frame, read or not (checks that drawing changes nothing).
  bool drawEveryFrame = false;
  // Print the spacing of the game frames on the wall clock at the end (mean, median, p99).
  bool pacingReport = false;
  bool muted = false;  // start with sound off (the M key and the speaker button switch it)
  // A window watches the level's files and reloads a changed level once it passes the
  // loader's checks (F5 forces it); with keepPosition the delegate puts the player back where
  // it was. "always" watches in any run (tests), "never" in none.
  std::string liveReload = "window";
  bool keepPosition = false;
};

// The main loop: loads the level, runs frames (window or headless), reloads when a level asks
// for scene 0, and writes dumps and frames.
//
// The platform is picked at Run: a window when there is a display and the run is not
// headless, else a headless EGL context if it works, else none (nothing drawn). A window runs
// until the player quits (Escape or closing it) and pauses while minimised; the others run as
// fast as they can until the delegate says the run is over. Every frame advances the game by the
// level's fixed step (1 / its target frame rate, 30 unless it asks otherwise); a window or a
// page is paced to that rate on the wall clock, whatever the display's refresh.
class App {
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
  World* CurrentWorld() { return world_.get(); }
  // The backend's name once Run has picked it ("window", "headless", "none").
  const char* BackendName() const;
  // Makes the tools drawn over a window (the level editor) once the window is open; a build
  // without tools sets none.
  using ToolsFactory = std::unique_ptr<AppTools> (*)(const std::string& levelFile, std::string& error);
  void SetToolsFactory(ToolsFactory factory) { toolsFactory_ = factory; }
  // A platform of the caller's own (a test's fake display) in place of the one Start would pick.
  void SetBackend(std::unique_ptr<AppBackend> backend);

 private:
  bool LoadScene(int index, const std::map<std::string, std::string>* texts = nullptr);
  // A run the tools asked for: the level from their texts, the player where they say.
  void PollPlayRequest();
  // A changed level file that passed its checks replaces the running level; one that did not
  // leaves it running and is reported.
  void PollLiveReload();
  // A window's level editor and live reload (desktop only).
  void StartTools();
  // A recording replayed on its own level (and seed, unless one was given); false with a line.
  bool CheckReplayOrigin();
  // The player quit: the delegate learns it; false, for Step to return.
  bool Quit();
  bool RunFrame(float dt, InputState& state);
  bool WriteDump();
  // Every output path can be written; otherwise says which cannot, and why.
  bool CheckOutputs() const;
  void OpenBackend();
  // The platform the options and the machine allow: a window, a headless context, the page.
  void PickBackend(std::string& error);
  // The headless GPU opened beside the level's load, once the level is in (before any frame).
  void TakeHeadless();
  void OpenAudio();
  void SyncScreen();
  void WriteFrame(int frame);
  bool ScreenRead(int frame) const;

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
  std::unique_ptr<Texture> framePixels_;  // reused for every written frame
  std::unique_ptr<ScriptedInput> replay_;  // --replay: the input of every frame
  std::unique_ptr<InputRecorder> recorder_;  // --record-input
  std::unique_ptr<ContactSheet> sheet_;      // --contact-sheet
  // Takes the level's frame rate for the step and the pacer.
  void ReadFrameRate();
  ToolsFactory toolsFactory_ = nullptr;
  std::unique_ptr<AppTools> tools_;          // over a window, when the build has them
  std::unique_ptr<LiveReload> live_;         // a window's watch of the level's files
  // With live reload, the bytes of the running level: a reload of it (the result panel's
  // button) or a reload that went wrong reads these, never a half-written file.
  std::shared_ptr<LevelFiles> levelFiles_;
  // The main loop's state between Steps.
  InputState state_;
  float step_ = 1.0f / 30;
  FramePacer pacer_{30, false};
  std::unique_ptr<PacingReport> pacing_;  // --pacing-report
  int frame_ = 0;
  bool failed_ = false;  // a level could not be loaded
  bool outputFailed_ = false;  // a frame could not be written
  int framesWritten_ = 0;
};
