#include "platform/app/app.h"

#include <chrono>
#include <cstdio>
#include <thread>
#include <utility>

#include "platform/app/null_backend.h"
#include "platform/app/pacing_report.h"
#include "platform/audio/null_audio_device.h"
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
#include "platform/level/scene_list.h"
#include "platform/render/gpu_device.h"
#include "platform/render/render_system.h"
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
  engine_.targetFrameRate = kDefaultFrameRate;
}

App::~App() {
#ifndef __EMSCRIPTEN__
  opening_.reset();  // waits for a headless GPU still opening, and closes it
#endif
  // The level's assets go before the GPU that holds their copies, and the GPU before its context.
  world_.reset();
  tools_.Close();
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

bool App::Start() {
  // Before anything runs: a run whose results cannot be kept is not worth starting.
  if (!outputs_.Check() || !tape_.Open(options_, engine_)) return false;
  if (options_.pacingReport) pacing_ = std::make_unique<PacingReport>();
  OpenBackend();
  pacer_ = FramePacer(kDefaultFrameRate, backend_->PacedByDisplay());
  OpenTools();
  if (!LoadScene(0)) return false;
  TakeHeadless();
  watch_.Start();
  return true;
}

void App::OpenTools() {
  // Designers' tools belong to a window on the desktop: a headless run stays as it was.
  const bool window = backend_->RealTime() && !backend_->Offscreen();
#ifndef __EMSCRIPTEN__
  if (window && gpu_) tools_.Open(toolsFactory_, options_.level);
#endif
  watch_.Open(window);
}

// A turn of the loop, in the frame's order. A turn of a watched run that comes before the
// next game frame is due only waits; a paused one only looks at its events.
bool App::Step() {
  if (failed_ || (options_.frames >= 0 && frame_ >= options_.frames)) return false;
  const double now = Clock();
  if (!TurnRunsAFrame(now)) return true;
  const AppBackend::Events events = backend_->PollEvents(state_);
  if (events.quit) return Quit();
  if (events.toggleGizmos && gpu_) gpu_->showGizmos = !gpu_->showGizmos;
  if (Paused()) return true;
  if (pacing_) pacing_->FrameStarted(now);
  FollowScreen();
  if (!watch_.Poll(*this, tools_) || !tools_.PollPlayRequest(*this, delegate_)) return Fail();
  if (tools_.HoldsFrame()) return ShowPaused();
  if (!RunFrame()) return Fail();
  outputs_.Take(frame_, gpu_.get());
  tools_.Draw(*world_, delegate_);
  backend_->Present();
  return RunGoesOn();
}

double App::Clock() const { return backend_->RealTime() || pacing_ ? backend_->Now() : 0; }

bool App::TurnRunsAFrame(double now) {
  // A turn that runs no game frame leaves the events queued: a press and its release taken by
  // turns between two game frames would be a tap no frame ever saw.
  if (!backend_->RealTime() || backend_->Paused() || pacer_.Due(now)) return true;
  if (!backend_->PacedByDisplay()) std::this_thread::sleep_for(std::chrono::duration<double>(pacer_.Wait(now)));
  return false;
}

bool App::Paused() {
  audio_->SetPaused(backend_->Paused());
  if (!backend_->Paused()) return false;
  backend_->WaitWhilePaused();
  // The time away is neither game time nor made up afterwards.
  pacer_.Restart();
  if (pacing_) pacing_->Break();
  return true;
}

void App::FollowScreen() {
  if (backend_->Width() != engine_.screenWidth || backend_->Height() != engine_.screenHeight) SyncScreen();
  engine_.safeArea = backend_->SafeArea();
  engine_.pixelsPerPoint = backend_->PixelsPerPoint();
}

bool App::ShowPaused() {
  // Paused in the level editor: the same moment drawn again, with the tools over it.
  DrawAgain();
  tools_.Draw();
  backend_->Present();
  return true;
}

bool App::RunFrame() {
  // A headless screen is drawn only for the frames written out; a window shows every frame.
  if (gpu_) gpu_->screenWanted = !backend_->Offscreen() || options_.drawEveryFrame || outputs_.Reads(frame_ + 1);
  // Input meant for the tools does not steer the game; their time scale slows or hurries it.
  InputState none;
  InputState& state = tools_.CapturesInput() ? none : state_;
  const float dt = tools_.Scaled(step_);
  delegate_.BeforeFrame(*world_, state);
  // A replay stands in for the devices and the autopilot alike.
  tape_.Take(state);
  engine_.input.BeginFrame(state, dt);
  world_->Tick(dt);
  delegate_.AfterFrame(*world_);
  ++frame_;
  if (engine_.requestedScene < 0) return true;
  return LoadScene(std::exchange(engine_.requestedScene, -1));
}

bool App::RunGoesOn() {
  // After the frame, so that a recording holds the key and its replay ends on the same frame.
  if (backend_->EscapeQuits() && engine_.input.GetKeyDown(Key::Escape)) return Quit();
  // A player's session never ends by itself: the result panel's button plays again.
  if (options_.frames >= 0 || backend_->RealTime()) return true;
  return !delegate_.Finished(*world_) && world_->Time().timeSinceLevelLoad <= options_.maxSeconds;
}

bool App::LoadScene(int index, const Texts* texts) {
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
  world_ = scenes.Load(index, engine_, watched ? watch_.Files() : nullptr, watched ? texts : nullptr);
  if (!world_) {
    for (const std::string& e : scenes.Errors()) std::fprintf(stderr, "%s\n", Printable(e).c_str());
    return false;
  }
  delegate_.OnLevelLoaded(*world_);
  tools_.OnLevelLoaded(world_.get());
  ReadFrameRate();
  if (pacing_) pacing_->Break();  // the load's time is not a frame's
  return true;
}

bool App::ReloadLevel(const Texts* texts) {
  tools_.OnLevelLoaded(nullptr);
  return LoadScene(0, texts);
}

void App::DrawAgain() {
  if (auto* render = world_->GetSystem<RenderSystem>()) render->Render(false);
}

void App::ReadFrameRate() {
  const int rate = engine_.targetFrameRate > 0 ? engine_.targetFrameRate : kDefaultFrameRate;
  pacer_.SetRate(rate);
  step_ = static_cast<float>(pacer_.Period());
}

bool App::Quit() {
  if (world_) delegate_.OnQuit(*world_);
  return false;
}

bool App::Fail() {
  failed_ = true;
  return false;
}

int App::Finish() {
  if (pacing_) std::printf("pacing: %s\n", pacing_->Line().c_str());
  if (failed_ || !world_) return 1;
  const int code = delegate_.Summary(*world_);
  // Every output is attempted, so that one that failed costs no other; any failure fails the run.
  const bool written = outputs_.Finish(*this, delegate_, gpu_.get());
  return tape_.Finish() && written ? code : 1;
}

int App::Run() {
  if (!Start()) return 1;
  while (Step()) {
  }
  return Finish();
}
