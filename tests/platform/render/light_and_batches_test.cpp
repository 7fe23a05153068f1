// Light, shadow, fog and sky on the small offscreen screen, and what instancing and culling do
// to the draws of a pass.
#include <gtest/gtest.h>

#include <cmath>

#include "gpu_fixture.h"
#include "platform/render/fog.h"
#include "platform/render/render_stats.h"
#include "platform/scene/level_check.h"

namespace {

class LightTest : public GpuTest {
 protected:
  DirectionalLight* Light(Vec3 euler) {
    SceneObject* o = Object("Light");
    o->Node().SetEulerAngles(euler);
    auto* l = world->AddComponent<DirectionalLight>(*o);
    Activate(o);
    return l;
  }
  Fog* MakeFog(float start, float end) {
    SceneObject* o = Object("Fog");
    auto* f = world->AddComponent<Fog>(*o);
    f->start = start;
    f->end = end;
    f->horizon = {0.9f, 0.6f, 0.3f, 1};
    f->zenith = {0.1f, 0.2f, 0.9f, 1};
    Activate(o);
    return f;
  }
  float Brightness(int x, int y) {
    const Rgba c = ScreenPixel(x, y);
    return c.r + c.g + c.b;
  }
};

// Looking straight down on a floor, with a slab hovering over it and the light slanted along
// +z: the slab's shadow falls 3 units ahead of it (upward on screen), none behind.
TEST_F(LightTest, ACastersShadowDarkensTheFloorBehindItFromTheLightOnly) {
  Camera* cam = MakeCamera("Cam");
  cam->Object().tag = "MainCamera";
  cam->Node().SetPosition({0, 10, 0});
  cam->Node().SetEulerAngles({90, 0, 0});
  cam->orthographic = true;
  cam->orthographicSize = 6;  // 12 units over 64 pixels
  DirectionalLight* light = Light({45, 0, 0});
  light->shadowDistance = 10;
  light->shadowStrength = 1;
  MakeCube({0, 0, 0}, MakeMaterial({0.8f, 0.8f, 0.8f, 1}), {20, 0.2f, 20});
  MakeCube({0, 3, 0}, MakeMaterial({0.8f, 0.2f, 0.2f, 1}), {2, 0.5f, 2});
  const int shadowY = kH / 2 + 16, litY = kH / 2 - 16;  // world z = +3 and -3
  for (bool shadows : {false, true}) {
    light->shadows = shadows;
    world->Tick(1.0f / 30);
    const float shaded = Brightness(kW / 2, shadowY), lit = Brightness(kW / 2, litY);
    if (shadows) {
      EXPECT_LT(shaded, lit * 0.8f) << "the floor under the slab's shadow should be darker";
      EXPECT_NEAR(Brightness(kW / 2 + 20, shadowY), lit, 0.05f) << "beside the shadow the floor stays lit";
    } else {
      EXPECT_NEAR(shaded, lit, 0.02f);
    }
  }
}

// A caster wider than the shadow map's reach, the light straight down: the floor under it is
// in shadow as far as the map reaches and lit beyond it, on every side (a point off the map
// must not take the depth of whatever lies at the map's edge).
TEST_F(LightTest, BeyondTheShadowMapsReachTheFloorIsLit) {
  Camera* cam = MakeCamera("Cam");
  cam->Object().tag = "MainCamera";
  cam->Node().SetPosition({0, 2, 0});  // under the caster, which only the light sees
  cam->Node().SetEulerAngles({90, 0, 0});
  cam->orthographic = true;
  cam->orthographicSize = 6;
  DirectionalLight* light = Light({90, 0, 0});
  light->shadowDistance = 3;  // the map spans 6 x 6 units around the view's centre
  light->shadowStrength = 1;
  MakeCube({0, 0, 0}, MakeMaterial({0.8f, 0.8f, 0.8f, 1}), {20, 0.2f, 20});
  MakeCube({0, 3, 0}, MakeMaterial({0.8f, 0.2f, 0.2f, 1}), {20, 0.5f, 20});
  light->shadows = false;
  world->Tick(1.0f / 30);
  const float lit = Brightness(kW / 2, kH / 2);
  light->shadows = true;
  world->Tick(1.0f / 30);
  EXPECT_LT(Brightness(kW / 2, kH / 2), lit * 0.8f) << "under the caster, within the map";
  const struct {
    int x, y;
  } beyond[] = {{2, kH / 2}, {kW - 3, kH / 2}, {kW / 2, 2}, {kW / 2, kH - 3}, {2, 2}};
  for (const auto& p : beyond)
    EXPECT_NEAR(Brightness(p.x, p.y), lit, 0.03f) << "off the map at pixel " << p.x << ", " << p.y;
}

// Casters out of the camera's view: one whose shadow reaches into the view still darkens the
// floor there; one too low and too far for its shadow to reach the view costs the shadow pass
// nothing.
TEST_F(LightTest, ACasterOutOfViewShadowsOnlyWhereItsShadowIsSeen) {
  Camera* cam = MakeCamera("Cam");
  cam->Object().tag = "MainCamera";
  cam->Node().SetPosition({0, 10, 0});
  cam->Node().SetEulerAngles({90, 0, 0});
  cam->orthographic = true;
  cam->orthographicSize = 6;  // world x and z from -6 to 6
  DirectionalLight* light = Light({45, 0, 0});
  light->shadowDistance = 10;
  light->shadowStrength = 1;
  light->shadows = true;
  MakeCube({0, 0, 0}, MakeMaterial({0.8f, 0.8f, 0.8f, 1}), {20, 0.2f, 20});
  // Over z -8.5..-6.5, 3 high: its shadow falls 3 further on, inside the view near z = -4.5.
  MakeCube({0, 3, -7.5f}, MakeMaterial({0.8f, 0.2f, 0.2f, 1}), {2, 0.5f, 2});
  const int shadowY = kH / 2 - 24, litY = kH / 2 + 16;  // world z = -4.5 and +3
  world->Tick(1.0f / 30);
  const float lit = Brightness(kW / 2, litY);
  EXPECT_LT(Brightness(kW / 2, shadowY), lit * 0.8f) << "the shadow of a caster out of view";
  const int triangles = gpu->Stats().triangles;
  // Just above the floor and beyond the view's edge: its shadow ends before the view begins.
  MakeCube({0, 0.3f, -9}, MakeMaterial({0.2f, 0.8f, 0.2f, 1}), {1, 0.2f, 1});
  world->Tick(1.0f / 30);
  EXPECT_EQ(gpu->Stats().triangles, triangles);
}

TEST_F(LightTest, HemisphereAmbientBlendsSkyAndGroundBySurfaceFacing) {
  MakeCamera("Cam");
  DirectionalLight* light = Light({0, 0, 0});
  light->intensity = 0;
  light->ambient = {0.8f, 0.2f, 0, 1};
  light->groundAmbient = {0, 0.2f, 0.8f, 1};
  MakeCube({0, 0, 5}, MakeMaterial({1, 1, 1, 1}));
  world->Tick(1.0f / 30);
  // The face toward the camera is upright: half of each.
  EXPECT_TRUE(Near(ScreenPixel(kW / 2, kH / 2), {0.4f, 0.2f, 0.4f, 1}));
}

// Up close an object shows its colour; far away it takes the sky's colour behind it. Where
// nothing is drawn the sky runs from the horizon toward the zenith. A camera drawing into a
// target sees neither: the game reads targets as they are drawn.
TEST_F(LightTest, FogFadesFarObjectsIntoTheSkyOnTheScreenOnly) {
  MakeCamera("Cam", nullptr, {0, 0, 0, 1});
  auto* target = world->MakeAsset<RenderTarget>();
  target->Resize(16, 16);
  MakeCamera("Paint", target);
  Fog* fog = MakeFog(10, 20);
  Material* white = MakeMaterial({1, 1, 1, 1}, "unlit");
  MeshRenderer* cube = MakeCube({0, 0, 5}, white);
  world->Tick(1.0f / 30);
  EXPECT_TRUE(Near(ScreenPixel(kW / 2, kH / 2), {1, 1, 1, 1}));
  cube->Node().SetPosition({0, 0, 40});
  cube->Node().SetLocalScale({10, 10, 1});
  world->Tick(1.0f / 30);
  // Just below the view's axis: level and below, the sky is the horizon colour.
  EXPECT_TRUE(Near(ScreenPixel(kW / 2, kH / 2 - 3), fog->horizon, 0.02f));
  ASSERT_TRUE(target->ReadBack());
  EXPECT_TRUE(Near(target->GetPixel(8, 8), {1, 1, 1, 1})) << "the target is not fogged";
  // The top row looks up by half the field of view: sin 30 degrees.
  const float t = std::sqrt(0.5f);
  const Rgba top{fog->horizon.r + (fog->zenith.r - fog->horizon.r) * t,
                 fog->horizon.g + (fog->zenith.g - fog->horizon.g) * t,
                 fog->horizon.b + (fog->zenith.b - fog->horizon.b) * t, 1};
  EXPECT_TRUE(Near(ScreenPixel(kW / 2, kH - 1), top, 0.04f));
}

class BatchTest : public GpuTest {};

// Thirty cubes of one mesh, each with its own colour and one flashing, draw as one instanced
// call, each showing its own look; the ones behind the camera are not drawn at all.
TEST_F(BatchTest, RepeatedMeshesDrawInOneCallEachWithItsOwnLook) {
  Camera* cam = MakeCamera("Cam", nullptr, {0, 0, 0, 1});
  auto* mesh = world->MakeAsset<Mesh>();
  mesh_builder::Cube(*mesh, {0.4f, 0.4f, 0.4f});
  Material* shared = MakeMaterial({0.5f, 0.5f, 0.5f, 1}, "unlit");
  std::vector<MeshRenderer*> cubes;
  for (int i = 0; i < 30; ++i) {
    SceneObject* o = Object("Cube", {(i % 6) * 0.8f - 2, (i / 6) * 0.8f - 1.6f, i < 25 ? 5.0f : -5.0f});
    auto* r = world->AddComponent<MeshRenderer>(*o);
    r->mesh = mesh;
    r->SetSharedMaterial(shared);
    Activate(o);
    cubes.push_back(r);
  }
  cubes[0]->GetMaterial().color = {1, 0, 0, 1};
  cubes[1]->GetMaterial().color = {0, 1, 0, 1};
  cubes[2]->GetMaterial().color = {0, 0, 1, 1};
  cubes[2]->GetMaterial().SetFloat("_Flash", 1);
  world->Tick(1.0f / 30);
  const RenderStats& s = gpu->Stats();
  EXPECT_EQ(s.drawCalls, 1);
  EXPECT_EQ(s.objects, 25);
  EXPECT_EQ(s.culled, 5);
  auto at = [&](int i) {
    const Vec3 p = cubes[static_cast<size_t>(i)]->Node().Position();
    const Vec3 screen = cam->WorldToScreenPoint(p);
    return ScreenPixel(static_cast<int>(screen.x), static_cast<int>(screen.y));
  };
  EXPECT_TRUE(Near(at(0), {1, 0, 0, 1}));
  EXPECT_TRUE(Near(at(1), {0, 1, 0, 1}));
  EXPECT_TRUE(Near(at(2), {1, 1, 1, 1})) << "the flash is the instance's own";
  EXPECT_TRUE(Near(at(3), {0.5f, 0.5f, 0.5f, 1}));
}

// Cubes built separately at other sizes are one shape stretched: they share the GPU's copy and
// draw in one call, each at its own size.
TEST_F(BatchTest, MeshesOfOneShapeAtOtherSizesDrawInOneCall) {
  Camera* cam = MakeCamera("Cam", nullptr, {0, 0, 0, 1});
  Material* white = MakeMaterial({1, 1, 1, 1}, "unlit");
  MakeCube({-1.5f, 0, 6}, white, {0.5f, 0.5f, 0.5f});
  MakeCube({1.5f, 0, 6}, white, {1.5f, 1.5f, 1.5f});
  world->Tick(1.0f / 30);
  EXPECT_EQ(gpu->Stats().drawCalls, 1);
  // Along the row through both: the small one covers a third of the big one's width.
  Texture screen;
  ASSERT_TRUE(gpu->ReadScreen(screen));
  const int y = static_cast<int>(cam->WorldToScreenPoint({0, 0, 6}).y);
  int left = 0, right = 0;
  for (int x = 0; x < kW; ++x)
    if (screen.GetPixel(x, y).r > 0.5f) (x < kW / 2 ? left : right) += 1;
  EXPECT_NEAR(static_cast<float>(left) / static_cast<float>(right), 1.0f / 3, 0.12f);
}

}  // namespace

namespace {

class Problems : public LevelCheck {
 public:
  void Problem(const char* field, const std::string& expected, const std::string&) override {
    found.push_back(std::string(field) + ": " + expected);
  }
  std::vector<std::string> found;
};

// What the loader refuses: a fog band of no width (its fade divides by it) and a shadow that
// covers nothing.
TEST(LightAndFogChecks, ABandOfNoWidthAndAShadowOverNothingAreRefused) {
  struct Case {
    const char* name;
    float start, end, shadowDistance;
    bool shadows;
    size_t problems;
  } cases[] = {
      {"sound", 10, 40, 16, true, 0},
      {"fog ends where it starts", 10, 10, 16, true, 1},
      {"fog ends before it starts", 40, 10, 16, true, 1},
      {"shadow over nothing", 10, 40, 0, true, 1},
      {"no shadow, distance unused", 10, 40, 0, false, 0},
  };
  for (const Case& c : cases) {
    Fog fog;
    fog.start = c.start;
    fog.end = c.end;
    DirectionalLight light;
    light.shadows = c.shadows;
    light.shadowDistance = c.shadowDistance;
    Problems p;
    fog.CheckLevel(p);
    light.CheckLevel(p);
    EXPECT_EQ(p.found.size(), c.problems) << c.name;
  }
}

}  // namespace
