// What a player sees of the hazards: for each hazard of a shipped level, the first screen drawn
// within a sight distance of it with no closet or gate left between the runner and it shows
// the hazard's red where the hazard stands, and that screen comes early enough to steer.
#include <gtest/gtest.h>
#include <stb_image.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "game/closets/closet.h"
#include "game/flow/game_manager.h"
#include "game/game_types.h"
#include "game/gates/multiplier.h"
#include "game/player/hazard.h"
#include "game/player/player_movement.h"
#include "platform/physics/collider.h"
#include "platform/render/camera.h"
#include "platform/render/headless_gl_context.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/screenshot.h"
#include "platform/scene/scene_object.h"
#include "platform/scene/world.h"
#include "platform/scene/world_clock.h"
#include "platform/scene/world_objects.h"
#include "runner_delegate.h"

namespace fs = std::filesystem;

namespace {

// The shortest sight distance of the simulated players (the newcomer's), in metres.
constexpr float kSightDistance = 28;

struct Shot {
  std::string file;
  float distance;        // from the runner to the hazard's near edge
  float x0, y0, x1, y1;  // the hazard's spikes on the screen, in pixels from the top left
};

// The autopilot plays; for each hazard in turn it saves the first screen that shows it clear
// within the sight distance, and the run ends after the last one.
class SightShots : public RunnerDelegate {
 public:
  using RunnerDelegate::RunnerDelegate;
  void OnLevelLoaded(World& world) override {
    RunnerDelegate::OnLevelLoaded(world);
    if (const GameManager* gm = GameManager::instance(world)) steerRoom = gm->hazardSightDis;
    hazards.clear();
    for (const auto& o : ObjectsOf(world))
      if (!o->IsTemplate() && o->GetComponent<Hazard>()) hazards.push_back(o.get());
    std::sort(hazards.begin(), hazards.end(),
              [](const SceneObject* a, const SceneObject* b) { return a->Node().Position().z < b->Node().Position().z; });
  }
  void AfterFrame(World& world) override {
    RunnerDelegate::AfterFrame(world);
    const PlayerMovement* runner = PlayerMovement::instance(world);
    Camera* camera = Camera::Main(world);
    if (!runner || !camera || next >= hazards.size()) return;
    const float runnerZ = runner->Node().Position().z;
    const Bounds box = hazards[next]->GetComponent<MeshRenderer>()->WorldBounds();
    const float distance = box.Min().z - runnerZ;
    if (distance > kSightDistance) return;
    if (distance > 0 && Hidden(world, runnerZ, box.center.z)) return;
    Shot shot{"sight_" + std::to_string(next) + ".png", distance, 1e9f, 1e9f, -1e9f, -1e9f};
    const float height = camera->PixelSize().y;
    for (int i = 0; i < 8; ++i) {
      const Vec3 corner = box.center + Vec3(i & 1 ? 1 : -1, i & 2 ? 1 : -1, i & 4 ? 1 : -1) * box.extents;
      const Vec3 p = camera->WorldToScreenPoint(corner);
      shot.x0 = std::min(shot.x0, p.x), shot.x1 = std::max(shot.x1, p.x);
      shot.y0 = std::min(shot.y0, height - p.y), shot.y1 = std::max(shot.y1, height - p.y);
    }
    if (Screenshot::Capture(EngineOf(world), shot.file)) shots.push_back(shot);
    ++next;
  }
  bool Finished(World& world) override {
    return RunnerDelegate::Finished(world) || (next >= hazards.size() && shotFrames_++ > 2);
  }
  std::vector<SceneObject*> hazards;
  std::vector<Shot> shots;
  float steerRoom = 10;  // the level's hazard sight distance
  size_t next = 0;

 private:
  // Whether a closet on the track or a gate still stands between the runner and z.
  static bool Hidden(World& world, float from, float to) {
    for (const auto& o : ObjectsOf(world)) {
      if (o->IsTemplate() || o->IsDestroyed() || !o->ActiveInHierarchy()) continue;
      const auto* closet = o->GetComponent<Closet>();
      if (!(closet && !closet->released) && !o->GetComponent<Multiplier>()) continue;
      const float z = o->Node().Position().z;
      if (z > from && z < to) return true;
    }
    return false;
  }
  int shotFrames_ = 0;
};

// Pixels of the hazards' red (0.7, 0.06, 0.1) as lit: red well above green and blue. The
// track's greys, the curbs' coral, the closets' wood and the gates' reds all carry more green.
int HazardPixels(const std::string& file, const Shot& shot) {
  int w = 0, h = 0, n = 0;
  stbi_set_flip_vertically_on_load(0);  // the level's image loader turns it on; rows from the top here
  unsigned char* png = stbi_load(file.c_str(), &w, &h, &n, 4);
  if (!png) return -1;
  int count = 0;
  const int x0 = std::max(0, static_cast<int>(shot.x0) - 2), x1 = std::min(w - 1, static_cast<int>(shot.x1) + 2);
  const int y0 = std::max(0, static_cast<int>(shot.y0) - 2), y1 = std::min(h - 1, static_cast<int>(shot.y1) + 2);
  for (int y = y0; y <= y1; ++y)
    for (int x = x0; x <= x1; ++x) {
      const unsigned char* p = png + 4 * (y * w + x);
      if (p[0] > 80 && p[0] > 4 * p[1] && p[0] > 3 * p[2]) ++count;
    }
  stbi_image_free(png);
  return count;
}

class HazardSight : public ::testing::TestWithParam<std::string> {};

TEST_P(HazardSight, EachHazardShowsOnTheScreenFromTheSightDistance) {
  std::string error;
  if (!HeadlessGlContext::Create(error)) GTEST_SKIP() << "no headless GL: " << error;
  RegisterGameTypes();
  const fs::path dir = fs::temp_directory_path() / ("hazard_sight_" + GetParam());
  fs::remove_all(dir);
  fs::create_directories(dir);
  AppOptions o;
  o.level = std::string(SOURCE_DIR) + "/levels/default/" + GetParam();
  o.headless = true;
  o.backend = "headless";
  o.maxSeconds = 240;
  o.screenshotDir = dir.string();
  SightShots run(o, true, false);
  {
    App app(o, run);
    app.Run();
  }
  ASSERT_EQ(run.shots.size(), run.hazards.size());
  const float steerRoom = run.steerRoom;
  for (const Shot& shot : run.shots) {
    SCOPED_TRACE(shot.file);
    // Seen clear at least as far ahead as the level's rules promise...
    EXPECT_GE(shot.distance, steerRoom - 1);
    // ...as some tens of red pixels where the spikes stand (at 540 x 960 a spike 28 m away
    // covers about a hundred).
    EXPECT_GT(HazardPixels((dir / shot.file).string(), shot), 30) << "at " << shot.distance << " m";
  }
  fs::remove_all(dir);
}

INSTANTIATE_TEST_SUITE_P(Levels, HazardSight, ::testing::Values("level.json", "rush.json"),
                         [](const auto& info) { return info.param == "level.json" ? std::string("Default") : std::string("Rush"); });

}  // namespace
