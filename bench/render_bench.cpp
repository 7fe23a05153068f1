// One 540x960 frame of ~300 lit objects (~20k triangles) on the headless GL context, with the
// frame's share of the 33.3 ms budget (30 frames per second) as the counter "budget".
#include <benchmark/benchmark.h>
#include <epoxy/gl.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <ctime>
#include <cstdlib>
#include <cstring>
#include <dlfcn.h>
#include <execinfo.h>
#include <new>
#include <string>
#include <vector>

#if __has_include(<valgrind/callgrind.h>)
#include <valgrind/callgrind.h>
#else
#define CALLGRIND_START_INSTRUMENTATION
#define CALLGRIND_STOP_INSTRUMENTATION
#endif

#include "platform/render/camera.h"
#include "platform/render/gpu_device.h"
#include "platform/render/headless_gl_context.h"
#include "platform/render/light.h"
#include "platform/render/material.h"
#include "platform/render/mesh.h"
#include "platform/render/mesh_builder.h"
#include "platform/render/mesh_renderer.h"
#include "platform/scene/world.h"
#include "platform/level/scene_list.h"
#include "platform/render/render_stats.h"
#include "platform/render/render_system.h"
#include "autopilot.h"
#include "bench/smoke.h"
#include "bench/trials.h"
#include "game/flow/game_state.h"
#include "game/game_types.h"

namespace {
// Heap allocations while frames are measured, ours apart from the GL driver's (Mesa's
// llvmpipe compiles shader variants with LLVM, which allocates with operator new as well): an
// allocation with the driver anywhere on its stack is the driver's.
std::atomic<long> g_ours{0}, g_driver{0};
bool g_counting = false;

bool FromDriver() {
  void* frames[48];
  const int n = backtrace(frames, 48);
  for (int i = 2; i < n; ++i) {
    Dl_info info;
    if (dladdr(frames[i], &info) && info.dli_fname &&
        (std::strstr(info.dli_fname, "_dri.so") || std::strstr(info.dli_fname, "libLLVM")))
      return true;
  }
  return false;
}
}  // namespace

void* operator new(std::size_t n) {
  if (g_counting) {
    g_counting = false;  // backtrace and dladdr may allocate themselves
    (FromDriver() ? g_driver : g_ours).fetch_add(1, std::memory_order_relaxed);
    g_counting = true;
  }
  if (void* p = std::malloc(n ? n : 1)) return p;
  throw std::bad_alloc();
}
// The sized form frees what the counting operator new took from malloc.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }

namespace {

constexpr double kBudgetMs = 1000.0 / 30.0;

void BM_RenderFrame540x960(benchmark::State& state) {
  std::string error;
  auto context = HeadlessGlContext::Create(error);
  if (!context) {
    state.SkipWithError(("no headless GL: " + error).c_str());
    return;
  }
  auto gpu = GpuDevice::Create(error);
  if (!gpu) {
    state.SkipWithError(error.c_str());
    return;
  }
  Engine engine;
  engine.gpu = gpu.get();
  engine.screenWidth = 540;
  engine.screenHeight = 960;
  gpu->SetScreen(540, 960, true);
  World world(engine);

  Mesh* cube = world.MakeAsset<Mesh>();
  mesh_builder::Cube(*cube, {1, 1, 1});
  Mesh* sphere = world.MakeAsset<Mesh>();
  mesh_builder::Sphere(*sphere, 0.6f, 16);
  Mesh* cylinder = world.MakeAsset<Mesh>();
  mesh_builder::Cylinder(*cylinder, 0.4f, 1.2f, 24);
  Material* mats[3];
  for (int i = 0; i < 3; ++i) {
    mats[i] = world.MakeAsset<Material>();
    mats[i]->color = {0.3f + 0.3f * i, 0.8f - 0.2f * i, 0.5f, 1};
  }
  mats[1]->SetFloat("_Flash", 0.3f);

  SceneObject* camObj = world.CreateObject("Cam");
  camObj->tag = "MainCamera";
  camObj->Node().SetPosition({0, 6, -8});
  camObj->Node().SetEulerAngles({25, 0, 0});
  world.AddComponent<Camera>(*camObj);
  world.Activate(*camObj);
  SceneObject* lightObj = world.CreateObject("Light");
  lightObj->Node().SetEulerAngles({50, 30, 0});
  world.AddComponent<DirectionalLight>(*lightObj);
  world.Activate(*lightObj);

  long triangles = 0;
  for (int i = 0; i < 300; ++i) {
    Mesh* mesh = i < 40 ? sphere : (i < 140 ? cylinder : cube);
    SceneObject* o = world.CreateObject("Obj");
    o->Node().SetPosition({static_cast<float>(i % 10) * 1.4f - 6.3f, 0, static_cast<float>(i / 10) * 1.5f});
    auto* r = world.AddComponent<MeshRenderer>(*o);
    r->mesh = mesh;
    r->SetSharedMaterial(mats[i % 3]);
    world.Activate(*o);
    triangles += mesh->TriangleCount();
  }
  world.Tick(1 / 30.f);  // uploads
  glFinish();
  const auto start = std::chrono::steady_clock::now();
  for (auto _ : state) {
    world.Tick(1 / 30.f);
    glFinish();  // the frame is done only when the GPU is
  }
  const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
  state.counters["triangles"] = static_cast<double>(triangles);
  state.counters["budget"] = ms / static_cast<double>(state.iterations()) / kBudgetMs;
}
BENCHMARK(BM_RenderFrame540x960)->Unit(benchmark::kMillisecond)->UseRealTime();

// The default level on the headless GPU, as the main loop holds it.
struct DefaultLevel {
  std::unique_ptr<HeadlessGlContext> context;
  std::unique_ptr<GpuDevice> gpu;
  Engine engine;
  SceneList scenes{{std::string(SOURCE_DIR) + "/levels/default/level.json"}};
  std::unique_ptr<World> world;

  bool Open(benchmark::State& state) {
    RegisterGameTypes();
    std::string error;
    context = HeadlessGlContext::Create(error);
    if (context) gpu = GpuDevice::Create(error);
    if (!gpu) {
      state.SkipWithError(("no headless GL: " + error).c_str());
      return false;
    }
    engine.gpu = gpu.get();
    gpu->SetScreen(540, 960, true);
    return true;
  }
  ~DefaultLevel() {
    world.reset();
    engine.gpu = nullptr;
    gpu.reset();
  }
  // As the main loop loads a scene: the old level and its GPU copies go first.
  bool Load() {
    world.reset();
    gpu->ReleaseResources();
    world = scenes.Load(0, engine);
    return world != nullptr;
  }
  void Frame(const InputState& input) {
    engine.input.BeginFrame(input, 1 / 30.f);
    world->Tick(1 / 30.f);
  }
};

// Loading the level and running its first frame (uploads included), and the same again with
// the level already loaded (the reload button's path), in frames of 33.3 ms.
void LoadToFirstFrame(benchmark::State& state, bool reload) {
  DefaultLevel level;
  if (!level.Open(state)) return;
  if (reload && !level.Load()) return state.SkipWithError("the level did not load");
  bench_trials::Trials frames;
  for (auto _ : state) {
    if (!reload) {
      state.PauseTiming();
      level.world.reset();
      level.gpu->ReleaseResources();
      state.ResumeTiming();
    }
    const auto start = std::chrono::steady_clock::now();
    if (!level.Load()) return state.SkipWithError("the level did not load");
    level.Frame(InputState{});
    glFinish();
    frames.Add(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count() / kBudgetMs);
  }
  frames.Report(state, "frames");  // the median of the iterations
}
void BM_DefaultLevelLoad(benchmark::State& state) { LoadToFirstFrame(state, false); }
void BM_DefaultLevelReload(benchmark::State& state) { LoadToFirstFrame(state, true); }
BENCHMARK(BM_DefaultLevelLoad)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(10);
BENCHMARK(BM_DefaultLevelReload)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(10);

// The default level's frames along the whole autopilot run: the game's frames draw only what
// it reads (as a headless run does); every 30th frame the screen is drawn four times, the first
// to settle, the other three measured: draw calls, our CPU time to submit (the render phase up
// to its return, before the GPU has finished), the whole frame to glFinish, and our heap
// allocations. Run with LP_NUM_THREADS=1 for a phone-like single-core figure.
// The calling thread's CPU time: what submitting costs, without waiting for the rasteriser.
double ThreadCpuMs() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) * 1e-6;
}

double ProcessCpuMs() {
  timespec t{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) * 1e-6;
}

double Percentile(std::vector<double> v, double p) {
  if (v.empty()) return 0;
  std::sort(v.begin(), v.end());
  return v[static_cast<size_t>(p * static_cast<double>(v.size() - 1) + 0.5)];
}

void BM_DefaultLevelFrames(benchmark::State& state) {
  DefaultLevel level;
  if (!level.Open(state)) return;
  std::vector<double> frameMs, submitMs, frameCpuMs;
  double drawCalls = 0, triangles = 0, objects = 0, culled = 0, shadowDraws = 0, overlayDraws = 0;
  long measured = 0;
  void* warm[4];
  backtrace(warm, 4);  // loads what backtrace needs before counting starts
  for (auto _ : state) {
    if (!level.Load()) return state.SkipWithError("the level did not load");
    Autopilot pilot;
    RenderSystem* render = nullptr;
    // The whole run to the success panel, or its first seconds when smoking.
    const int frames = bench_smoke::On() ? 90 : 2700;
    // One input state for the whole run, as the main loop keeps it: a drag the autopilot holds
    // goes on between its frames (a fresh state each frame let go of it, and the runner died
    // short of the finish).
    InputState input;
    for (int frame = 1; frame <= frames; ++frame) {
      pilot.Play(*level.world, input);
      level.gpu->screenWanted = false;
      level.Frame(input);
      if (frame % 30 != 0) continue;
      if (!render) render = level.world->GetSystem<RenderSystem>();
      if (!render) return state.SkipWithError("the level draws nothing");
      level.gpu->screenWanted = true;
      // Only the screen: the paint target keeps what the game drew.
      render->Render(false);
      glFinish();
      for (int i = 0; i < 3; ++i) {
        g_counting = true;
        const auto start = std::chrono::steady_clock::now();
        const double cpuStart = ThreadCpuMs();
        const double processStart = ProcessCpuMs();
        render->Render(false);
        const double cpuSubmitted = ThreadCpuMs();
        g_counting = false;
        glFinish();
        const auto done = std::chrono::steady_clock::now();
        frameCpuMs.push_back(ProcessCpuMs() - processStart);
        ++measured;
        submitMs.push_back(cpuSubmitted - cpuStart);
        frameMs.push_back(std::chrono::duration<double, std::milli>(done - start).count());
      }
      const RenderStats& stats = level.gpu->Stats();
      if (stats.drawCalls > drawCalls) {
        drawCalls = stats.drawCalls;
        triangles = stats.triangles;
        objects = stats.objects;
        culled = stats.culled;
        shadowDraws = stats.shadowDraws;
        overlayDraws = stats.overlayDraws;
      }
    }
    // Frames of a run that ended early would measure the failure panel over the track.
    const GameState* runState = GameStateOf(*level.world);
    if (!bench_smoke::On() && !(runState && *runState == GameState::Completed))
      return state.SkipWithError("the autopilot did not reach the success panel");
  }
  state.counters["draw_calls_max"] = drawCalls;
  state.counters["triangles_at_max"] = triangles;
  state.counters["objects_at_max"] = objects;
  state.counters["culled_at_max"] = culled;
  state.counters["shadow_draws_at_max"] = shadowDraws;
  state.counters["overlay_draws_at_max"] = overlayDraws;
  state.counters["submit_ms_p95"] = Percentile(submitMs, 0.95);
  state.counters["frame_ms_p95"] = Percentile(frameMs, 0.95);
  state.counters["frame_ms_median"] = Percentile(frameMs, 0.5);
  state.counters["frame_cpu_ms_p95"] = Percentile(frameCpuMs, 0.95);
  state.counters["frame_cpu_ms_median"] = Percentile(frameCpuMs, 0.5);
  const double frames = measured ? static_cast<double>(measured) : 1;
  state.counters["allocations_per_frame"] = static_cast<double>(g_ours.load()) / frames;
  state.counters["driver_allocations_per_frame"] = static_cast<double>(g_driver.load()) / frames;
  state.counters["budget"] = Percentile(frameMs, 0.5) / kBudgetMs;
}
BENCHMARK(BM_DefaultLevelFrames)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);

// One moment of the run drawn again and again (the screen alone), for profiles: the frame
// number is the argument; 960 is the ironing station, seen from above, the dearest to fill;
// 2400 the racks with the tray.
void BM_DefaultLevelOneFrame(benchmark::State& state) {
  DefaultLevel level;
  if (!level.Open(state)) return;
  if (!level.Load()) return state.SkipWithError("the level did not load");
  Autopilot pilot;
  const int frames = bench_smoke::On() ? 30 : static_cast<int>(state.range(0));
  InputState input;
  for (int frame = 1; frame <= frames; ++frame) {
    pilot.Play(*level.world, input);
    level.gpu->screenWanted = false;
    level.Frame(input);
  }
  RenderSystem* render = level.world->GetSystem<RenderSystem>();
  if (!render) return state.SkipWithError("the level draws nothing");
  level.gpu->screenWanted = true;
  render->Render(false);
  glFinish();
  std::vector<double> cpuMs;
  // Under valgrind --tool=callgrind --instr-atstart=no only these frames are counted.
  CALLGRIND_START_INSTRUMENTATION;
  for (auto _ : state) {
    const double start = ProcessCpuMs();
    render->Render(false);
    glFinish();
    cpuMs.push_back(ProcessCpuMs() - start);
  }
  CALLGRIND_STOP_INSTRUMENTATION;
  state.counters["cpu_ms_median"] = Percentile(cpuMs, 0.5);
  state.counters["draw_calls"] = level.gpu->Stats().drawCalls;
  state.counters["triangles"] = level.gpu->Stats().triangles;
}
BENCHMARK(BM_DefaultLevelOneFrame)->Arg(90)->Arg(450)->Arg(960)->Arg(1500)->Arg(2400)->Iterations(bench_smoke::Runs(20))->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
