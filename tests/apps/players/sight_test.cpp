// What a simulated player can know: only what the live camera shows, no farther than its sight.
#include <gtest/gtest.h>

#include <string>

#include "game/game_types.h"
#include "game/player/player_movement.h"
#include "platform/app/app.h"
#include "platform/render/camera.h"
#include "platform/scene/scene_object.h"
#include "sight.h"

namespace {

struct Look {
  const char* what;
  Vec3 offset;  // from the runner
  float sight;
  bool seen;
};

// Looks from the default level's camera after its first frame, as the first frame showed it.
class Looker : public AppDelegate {
 public:
  void AfterFrame(World& world) override {
    const Camera* camera = Camera::Main(world);
    const PlayerMovement* runner = PlayerMovement::instance(world);
    ASSERT_TRUE(camera && runner);
    const Vec3 at = runner->Node().Position();
    const Look looks[] = {
        {"a spike 15 m ahead", {0, 0.3f, 15}, 30, true},
        {"at the track's edge 15 m ahead", {-2.9f, 0.3f, 15}, 30, true},
        {"farther than the sight distance", {0, 0.3f, 40}, 30, false},
        {"the same, for a player who sees farther", {0, 0.3f, 40}, 60, true},
        {"behind the camera", {0, 0.3f, -12}, 30, false},
        {"far off to the side", {40, 0.3f, 10}, 60, false},
    };
    for (const Look& l : looks)
      EXPECT_EQ(Sight::Sees(*camera, Bounds{at + l.offset, Vec3(0.5f, 0.3f, 0.5f)}, l.sight), l.seen) << l.what;
    looked = true;
  }
  bool looked = false;
};

TEST(Sight, OnlyWhatTheCameraShowsWithinSightDistance) {
  RegisterGameTypes();
  AppOptions o;
  o.level = std::string(SOURCE_DIR) + "/levels/default/level.json";
  o.headless = true;
  o.backend = "none";
  o.frames = 1;
  o.liveReload = "never";
  Looker looker;
  App(o, looker).Run();
  EXPECT_TRUE(looker.looked);
}

}  // namespace
