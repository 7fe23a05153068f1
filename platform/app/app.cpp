#include "platform/app/app.h"

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <thread>

#include "platform/app/contact_sheet.h"
#include "platform/audio/null_audio_device.h"
#include "platform/app/null_backend.h"
#include "platform/app/output_path.h"
#include "platform/app/pacing_report.h"
#ifdef __EMSCRIPTEN__
#include "platform/app/html5_backend.h"
#include "platform/audio/web_audio_device.h"
#else
#include "platform/audio/sdl_audio_device.h"
#include "platform/app/headless_backend.h"
#include "platform/app/headless_opening.h"
#include "platform/app/sdl_window_backend.h"
#endif
#include "platform/core/printable.h"
#include "platform/input/input_recorder.h"
#include "platform/input/scripted_input.h"
#include "platform/level/level_files.h"
#include "platform/level/level_fingerprint.h"
#include "platform/level/live_reload.h"
#include "platform/level/scene_dump.h"
#include "platform/level/scene_list.h"
#include "platform/render/gpu_device.h"
#include "platform/render/render_system.h"
#include "platform/render/screenshot.h"
#include "platform/render/texture.h"
#include "platform/scene/world.h"

namespace {
// The game's rate until a level asks for its own.
constexpr int kDefaultFrameRate = 30;

}  // namespace

double AppBackend::Now() const {
  return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

App::App(AppOptions options, AppDelegate& delegate) : options_(std::move(options)), delegate_(delegate) {
  engine_.random.Seed(options_.seed);
  engine_.screenWidth = options_.width;
  engine_.screenHeight = options_.height;
  engine_.screenshotDir = options_.screenshotDir;
  engine_.targetFrameRate = kDefaultFrameRate;
}

App::~App() {
#ifndef __EMSCRIPTEN__
  opening_.reset();  // waits for a headless GPU still opening, and closes it
#endif
  // The level's assets go before the GPU that holds their copies, and the GPU before its context.
  world_.reset();
  tools_.reset();  // its GL objects go while the context is there
  engine_.gpu = nullptr;
  gpu_.reset();
  backend_.reset();
  engine_.audio = nullptr;
  audio_.reset();
}

void App::SetBackend(std::unique_ptr<AppBackend> backend) { backend_ = std::move(backend); }

const char* App::BackendName() const { return backend_ ? backend_->Name() : "none"; }

void App::PickBackend(std::string& error) {
  const std::string& want = options_.backend;
#ifdef __EMSCRIPTEN__
  // The page's canvas is the only screen a browser has.
  if (want != "none") {
    backend_ = Html5Backend::Create("#canvas", error);
    if (!backend_) std::fprintf(stderr, "no WebGL2 (%s); nothing is drawn\n", error.c_str());
  }
#else
  const bool window = want == "window" || (want == "auto" && !options_.headless);
  if (window) {
    backend_ = SdlWindowBackend::Create("Closet Runner", options_.width, options_.height, error);
    if (!backend_) std::fprintf(stderr, "no window (%s); running headless\n", error.c_str());
  }
  if (!backend_ && want != "none") {
    // Opened beside the level's load; until then nothing is drawn (TakeHeadless).
    opening_ = std::make_unique<HeadlessOpening>(options_.width, options_.height);
    backend_ = std::make_unique<NullBackend>(options_.width, options_.height);
  }
#endif
}

void App::TakeHeadless() {
#ifndef __EMSCRIPTEN__
  if (!opening_) return;
  HeadlessOpening::Opened opened = opening_->Take();
  opening_.reset();
  if (!opened.backend) {
    std::fprintf(stderr, "no headless GL (%s); nothing is drawn\n", opened.error.c_str());
    return;
  }
  if (!opened.gpu) {
    std::fprintf(stderr, "GPU device: %s; nothing is drawn\n", opened.error.c_str());
    return;
  }
  backend_ = std::move(opened.backend);
  gpu_ = std::move(opened.gpu);
  engine_.gpu = gpu_.get();
  SyncScreen();
#endif
}

void App::OpenBackend() {
  std::string error;
  if (!backend_) PickBackend(error);
  if (backend_ && backend_->HasGl()) {
    gpu_ = GpuDevice::Create(error);
    if (!gpu_) {
      std::fprintf(stderr, "GPU device: %s; nothing is drawn\n", error.c_str());
      backend_.reset();
    }
  }
  if (!backend_) backend_ = std::make_unique<NullBackend>(options_.width, options_.height);
  engine_.gpu = gpu_.get();
  OpenAudio();
  SyncScreen();
}

void App::OpenAudio() {
  // Only a player hears: a window or the page plays sound, a headless run records it.
#ifdef __EMSCRIPTEN__
  if (backend_->RealTime()) audio_ = std::make_unique<WebAudioDevice>();
#else
  if (backend_->RealTime()) {
    std::string error;
    audio_ = SdlAudioDevice::Create(error);
    if (!audio_) std::fprintf(stderr, "no sound device (%s): the game plays muted\n", error.c_str());
  }
#endif
  if (!audio_) audio_ = std::make_unique<NullAudioDevice>();
  if (options_.muted) audio_->SetMuted(true);
  engine_.audio = audio_.get();
}

void App::SyncScreen() {
  engine_.screenWidth = backend_->Width();
  engine_.screenHeight = backend_->Height();
  engine_.safeArea = backend_->SafeArea();
  engine_.pixelsPerPoint = backend_->PixelsPerPoint();
  engine_.input.SetScreen(engine_.screenWidth, engine_.screenHeight);
  if (gpu_) gpu_->SetScreen(engine_.screenWidth, engine_.screenHeight, backend_->Offscreen());
}

bool App::LoadScene(int index, const std::map<std::string, std::string>* texts) {
  // The old level goes first, so that a reload never holds two levels at once; its clock
  // goes on in the new one.
  if (world_) engine_.gameTime = world_->Time().time;
  world_.reset();
  if (gpu_) gpu_->ReleaseResources();
  const std::string file = delegate_.SceneFile(engine_, options_.level);
  SceneList scenes({file});
  // The checked bytes and the editor's texts are those of the watched level; another level of
  // the game's own list (a campaign's) is read from the disk.
  const bool watched = file == options_.level;
  world_ = scenes.Load(index, engine_, watched ? levelFiles_.get() : nullptr, watched ? texts : nullptr);
  if (!world_) {
    for (const std::string& e : scenes.Errors()) std::fprintf(stderr, "%s\n", Printable(e).c_str());
    return false;
  }
  delegate_.OnLevelLoaded(*world_);
  if (tools_) tools_->OnLevelLoaded(world_.get());
  ReadFrameRate();
  if (pacing_) pacing_->Break();  // the load's time is not a frame's
  return true;
}

void App::ReadFrameRate() {
  const int rate = engine_.targetFrameRate > 0 ? engine_.targetFrameRate : kDefaultFrameRate;
  pacer_.SetRate(rate);
  step_ = static_cast<float>(pacer_.Period());
}

void App::PollPlayRequest() {
  AppTools::PlayRequest play;
  if (!tools_->TakePlayRequest(play)) return;
  tools_->OnLevelLoaded(nullptr);
  if (!LoadScene(0, &play.texts)) {
    // The editor's texts are checked as the files are; refused, the saved level plays.
    tools_->ShowProblems({"the edited level was refused (see stderr); the saved one plays"});
    if (!LoadScene(0)) failed_ = true;
    return;
  }
  if (play.fromDistance) delegate_.StartAt(*world_, play.distance);
}

void App::PollLiveReload() {
  const bool force = tools_ && tools_->TakeReloadRequest();
  switch (live_->Poll(force)) {
    case LiveReload::Result::None:
      return;
    case LiveReload::Result::Refused:
      std::fprintf(stderr, "%s changed but was refused; the running level stays:\n", Printable(options_.level).c_str());
      for (const std::string& line : live_->Problems()) std::fprintf(stderr, "  %s\n", Printable(line).c_str());
      if (tools_) tools_->ShowProblems(live_->Problems());
      return;
    case LiveReload::Result::Reload:
      break;
  }
  if (tools_) tools_->ShowProblems({});
  if (options_.keepPosition) delegate_.BeforeLiveReload(*world_);
  if (tools_) tools_->OnLevelLoaded(nullptr);
  // The bytes the check passed, not the files as they are now: an editor may be writing them.
  std::shared_ptr<LevelFiles> previous = std::move(levelFiles_);
  levelFiles_ = live_->Checked();
  if (!LoadScene(0)) {
    std::fprintf(stderr, "%s passed its check but did not load again; the level before it runs again\n",
                 Printable(options_.level).c_str());
    levelFiles_ = std::move(previous);
    if (!LoadScene(0)) failed_ = true;
    return;
  }
  if (options_.keepPosition) delegate_.AfterLiveReload(*world_);
  std::fprintf(stderr, "reloaded %s\n", Printable(options_.level).c_str());
}

bool App::RunFrame(float dt, InputState& state) {
  delegate_.BeforeFrame(*world_, state);
  // A replay stands in for the devices and the autopilot alike.
  if (replay_) state = replay_->Step();
  if (recorder_) recorder_->Record(state);
  engine_.input.BeginFrame(state, dt);
  world_->Tick(dt);
  delegate_.AfterFrame(*world_);
  if (engine_.requestedScene >= 0) {
    const int index = engine_.requestedScene;
    engine_.requestedScene = -1;
    return LoadScene(index);
  }
  return true;
}

// A headless screen is drawn only for the frames written out; a window shows every frame.
bool App::ScreenRead(int frame) const {
  if (!backend_->Offscreen() || options_.drawEveryFrame) return true;
  return (!options_.framesOut.empty() && options_.every >= 1 && frame % options_.every == 0) ||
         (sheet_ && sheet_->Wants(frame));
}

void App::WriteFrame(int frame) {
  const bool toFolder = !options_.framesOut.empty() && options_.every >= 1 && frame % options_.every == 0;
  const bool toSheet = sheet_ && sheet_->Wants(frame);
  if (!gpu_ || (!toFolder && !toSheet)) return;
  if (!framePixels_) framePixels_ = std::make_unique<Texture>();
  if (!gpu_->ReadScreen(*framePixels_)) return;
  if (toSheet) sheet_->Add(*framePixels_);
  if (!toFolder) return;
  char name[32];
  std::snprintf(name, sizeof name, "frame_%06d.png", frame);
  const std::string path = (std::filesystem::path(options_.framesOut) / name).string();
  if (Screenshot::WritePng(path, *framePixels_)) {
    ++framesWritten_;
    return;
  }
  // Once: a full disk would otherwise say it every frame.
  if (!outputFailed_) std::fprintf(stderr, "cannot write the frame %s\n", OutputPath::Shown(path).c_str());
  outputFailed_ = true;
}

bool App::WriteDump() {
  if (options_.dumpFile.empty()) return true;
  nlohmann::json dump = DumpWorld(*world_);
  dump["game"] = delegate_.GameDump(*world_);
  std::ofstream out(options_.dumpFile);
  out << dump.dump(2) << "\n";
  out.close();
  if (!out) {
    std::fprintf(stderr, "cannot write the dump to %s\n", OutputPath::Shown(options_.dumpFile).c_str());
    return false;
  }
  std::printf("dump: %s\n", OutputPath::Shown(options_.dumpFile).c_str());
  return true;
}

bool App::CheckOutputs() const {
  struct Output {
    const char* what;
    const std::string& path;
    bool folder;
  };
  const Output outputs[] = {{"frames into", options_.framesOut, true},
                            {"the dump to", options_.dumpFile, false},
                            {"the contact sheet to", options_.contactSheet, false},
                            {"the input recording to", options_.recordInput, false}};
  bool ok = true;
  for (const Output& o : outputs) {
    if (o.path.empty()) continue;
    const std::string problem = o.folder ? OutputPath::FolderProblem(o.path) : OutputPath::FileProblem(o.path);
    if (problem.empty()) continue;
    std::fprintf(stderr, "cannot write %s %s: %s\n", o.what, OutputPath::Shown(o.path).c_str(), problem.c_str());
    ok = false;
  }
  return ok;
}

bool App::Start() {
  // Before anything runs: a run whose results cannot be kept is not worth starting.
  if (!CheckOutputs()) return false;
  if (!options_.replay.empty()) {
    replay_ = std::make_unique<ScriptedInput>();
    std::string error;
    if (!replay_->Load(options_.replay, &error)) {
      std::fprintf(stderr, "%s\n", error.c_str());
      return false;
    }
    if (!CheckReplayOrigin()) return false;
  }
  if (!options_.recordInput.empty()) {
    recorder_ = std::make_unique<InputRecorder>();
    recorder_->SetOrigin(OutputPath::Shown(options_.level), LevelFingerprint(options_.level), options_.seed);
  }
  if (!options_.contactSheet.empty()) sheet_ = std::make_unique<ContactSheet>();
  if (options_.pacingReport) pacing_ = std::make_unique<PacingReport>();
  OpenBackend();
  pacer_ = FramePacer(kDefaultFrameRate, backend_->PacedByDisplay());
  StartTools();
  if (live_) levelFiles_ = std::make_shared<LevelFiles>();
  if (!LoadScene(0)) return false;
  TakeHeadless();
  if (live_) {
    std::string error;
    if (!live_->Start(&error, levelFiles_)) std::fprintf(stderr, "live reload: %s (the other files are watched)\n", error.c_str());
  }
  return true;
}

bool App::CheckReplayOrigin() {
  const auto& origin = replay_->RecordedOn();
  if (!origin) return true;  // a script written by hand plays on any level
  const std::string shown = Printable(options_.replay);
  if (origin->seed && *origin->seed != options_.seed) {
    if (options_.seedGiven) {
      std::fprintf(stderr, "%s: recorded with seed %llu, not %llu: replay it without --seed or with --seed %llu\n",
                   shown.c_str(), static_cast<unsigned long long>(*origin->seed),
                   static_cast<unsigned long long>(options_.seed), static_cast<unsigned long long>(*origin->seed));
      return false;
    }
    options_.seed = *origin->seed;
    engine_.random.Seed(options_.seed);
  }
  const uint64_t here = LevelFingerprint(options_.level);
  if (here == origin->fingerprint) return true;
  char prints[80];
  std::snprintf(prints, sizeof prints, " (%016llx, here %016llx)", static_cast<unsigned long long>(origin->fingerprint),
                static_cast<unsigned long long>(here));
  std::fprintf(stderr, "%s: recorded on the level %s, not on %s as it is now%s: the input would steer another track\n",
               shown.c_str(), Printable(origin->level).c_str(), OutputPath::Shown(options_.level).c_str(), prints);
  return false;
}

void App::StartTools() {
#ifndef __EMSCRIPTEN__
  // Designers' tools belong to a window on the desktop: a headless run stays as it was.
  const bool window = backend_->RealTime() && !backend_->Offscreen();
  std::string error;
  if (window && toolsFactory_ && gpu_) {
    tools_ = toolsFactory_(options_.level, error);
    if (!tools_) std::fprintf(stderr, "no level editor (%s)\n", error.c_str());
  }
  if ((window && options_.liveReload == "window") || options_.liveReload == "always") {
    live_ = std::make_unique<LiveReload>(options_.level);  // started once the level is loaded
  }
#endif
}

bool App::Step() {
  if (failed_ || (options_.frames >= 0 && frame_ >= options_.frames)) return false;
  const bool watched = backend_->RealTime();
  const double now = watched || pacing_ ? backend_->Now() : 0;
  // A turn that runs no game frame leaves the events queued: a press and its release taken by
  // turns between two game frames would be a tap no frame ever saw.
  if (watched && !backend_->Paused() && !pacer_.Due(now)) {
    if (!backend_->PacedByDisplay()) std::this_thread::sleep_for(std::chrono::duration<double>(pacer_.Wait(now)));
    return true;
  }
  const AppBackend::Events events = backend_->PollEvents(state_);
  if (events.quit) return Quit();
  if (events.toggleGizmos && gpu_) gpu_->showGizmos = !gpu_->showGizmos;
  audio_->SetPaused(backend_->Paused());
  if (backend_->Paused()) {
    backend_->WaitWhilePaused();
    // The time away is neither game time nor made up afterwards.
    pacer_.Restart();
    if (pacing_) pacing_->Break();
    return true;
  }
  if (pacing_) pacing_->FrameStarted(now);
  if (backend_->Width() != engine_.screenWidth || backend_->Height() != engine_.screenHeight) SyncScreen();
  engine_.safeArea = backend_->SafeArea();
  engine_.pixelsPerPoint = backend_->PixelsPerPoint();
  if (live_) {
    PollLiveReload();
    if (failed_) return false;
  }
  if (tools_) {
    PollPlayRequest();
    if (failed_) return false;
  }
  if (tools_ && !tools_->RunNextFrame()) {
    // Paused in the level editor: the same moment drawn again, with the tools over it.
    if (auto* render = world_->GetSystem<RenderSystem>()) render->Render(false);
    tools_->Draw();
    backend_->Present();
    return true;
  }
  if (gpu_) gpu_->screenWanted = ScreenRead(frame_ + 1);
  // Input meant for the tools does not steer the game; their time scale slows or hurries it.
  InputState none;
  const float step = tools_ ? step_ * tools_->TimeScale() : step_;
  if (!RunFrame(step, tools_ && tools_->CapturesInput() ? none : state_)) {
    failed_ = true;
    return false;
  }
  ++frame_;
  WriteFrame(frame_);
  if (tools_ && tools_->Visible()) {
    char line[160];
    delegate_.StatusLine(*world_, line, sizeof line);
    tools_->SetStatus(line);
  }
  if (tools_) tools_->Draw();
  backend_->Present();
  // After the frame, so that a recording holds the key and its replay ends on the same frame.
  if (backend_->EscapeQuits() && engine_.input.GetKeyDown(Key::Escape)) return Quit();
  // A player's session never ends by itself: the result panel's button plays again.
  if (options_.frames < 0 && !watched && delegate_.Finished(*world_)) return false;
  if (options_.frames < 0 && !watched && world_->Time().timeSinceLevelLoad > options_.maxSeconds) return false;
  return true;
}

bool App::Quit() {
  if (world_) delegate_.OnQuit(*world_);
  return false;
}

int App::Finish() {
  if (pacing_) std::printf("pacing: %s\n", pacing_->Line().c_str());
  if (failed_ || !world_) return 1;
  const int code = delegate_.Summary(*world_);
  // Every output is attempted, so that one that failed costs no other; any failure fails the run.
  bool ok = !outputFailed_;
  if (!options_.framesOut.empty())
    std::printf("frames written: %d into %s\n", framesWritten_, OutputPath::Shown(options_.framesOut).c_str());
  ok = WriteDump() && ok;
  if (sheet_) {
    // The last frame always closes the sheet: the run's ending is what it is read for.
    if (gpu_) {
      if (!gpu_->screenWanted) {
        // The last frame was not drawn to the screen: draw it now, the paint targets left alone.
        gpu_->screenWanted = true;
        if (auto* render = world_->GetSystem<RenderSystem>()) render->Render(false);
      }
      if (!framePixels_) framePixels_ = std::make_unique<Texture>();
      if (gpu_->ReadScreen(*framePixels_)) sheet_->Add(*framePixels_);
    }
    const std::string shown = OutputPath::Shown(options_.contactSheet);
    std::string error;
    if (sheet_->Write(options_.contactSheet, &error)) {
      std::printf("contact sheet: %s (%d frames)\n", shown.c_str(), sheet_->Count());
    } else {
      std::fprintf(stderr, "cannot write the contact sheet to %s: %s\n", shown.c_str(), error.c_str());
      ok = false;
    }
  }
  if (recorder_) {
    const std::string shown = OutputPath::Shown(options_.recordInput);
    std::string error;
    if (recorder_->Save(options_.recordInput, &error)) {
      std::printf("input recording: %s (%d frames)\n", shown.c_str(), recorder_->FrameCount());
    } else {
      std::fprintf(stderr, "%s\n", Printable(error).c_str());
      ok = false;
    }
  }
  return ok ? code : 1;
}

int App::Run() {
  if (!Start()) return 1;
  while (Step()) {
  }
  return Finish();
}
