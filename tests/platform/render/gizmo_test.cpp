// Debug shapes of behaviours show only while gizmos are switched on.
#include <gtest/gtest.h>

#include "gpu_fixture.h"
#include "platform/render/gizmos.h"

namespace {

// Draws one frame with gizmos off and one with them on, and reads the centre pixel after each. The
// marker has no renderer, so red in the second frame can come only from its OnDrawGizmos.
class Marker : public Behaviour {
 public:
  COMPONENT_TYPE(Marker, Behaviour)
  void OnDrawGizmos(Gizmos& g) override {
    g.color = {1, 0, 0, 1};
    g.DrawCube({0, 0, 5}, {2, 2, 2});
    g.DrawWireSphere({0, 0, 5}, 1.5f);
  }
};

class GizmoTest : public GpuTest {};

TEST_F(GizmoTest, ShapesDrawOverTheMainCameraOnlyWhenShown) {
  Camera* cam = MakeCamera("Cam", nullptr, {0, 0, 0, 1});
  cam->Object().tag = "MainCamera";
  SceneObject* o = Object("Marker");
  world->AddComponent<Marker>(*o);
  Activate(o);
  world->Tick(1.0f / 30);
  EXPECT_TRUE(Near(ScreenPixel(kW / 2, kH / 2), {0, 0, 0, 1}));
  gpu->showGizmos = true;
  world->Tick(1.0f / 30);
  const Rgba c = ScreenPixel(kW / 2, kH / 2);
  // Blended over the black background, a translucent red must end between black and full red.
  EXPECT_GT(c.r, 0.2f) << "a translucent red box";
  EXPECT_LT(c.r, 0.9f);
  EXPECT_LT(c.g, 0.05f);
}

}  // namespace
