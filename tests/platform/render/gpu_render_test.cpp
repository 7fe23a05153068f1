// Pixel checks of the GL backend on a small offscreen screen.
#include <gtest/gtest.h>

#include <glm/gtc/quaternion.hpp>

#include "gpu_fixture.h"
#include "platform/render/sprite.h"
#include "platform/render/sprite_renderer.h"

namespace {

// Builds small scenes, ticks the world once per frame and compares single pixels with colours
// worked out by hand. The first group of tests looks at the screen: placement, face winding,
// material effects and visibility. The second group paints into a render target through its own
// camera, and there ReadBack must succeed after drawing before GetPixel shows the result. Scenes
// are changed between ticks within one test, so later checks build on the state left by earlier
// ones.
constexpr Rgba kBackground{0.1f, 0.2f, 0.3f, 1};

// A light shining along the camera's view, no ambient: faces turned to the camera show their
// full colour and faces turned away show black, so a wrongly wound face cannot pass.
DirectionalLight* HeadLight(World& world, Quat rotation) {
  SceneObject* o = world.CreateObject("Light");
  o->Node().SetRotation(rotation);
  auto* l = world.AddComponent<DirectionalLight>(*o);
  l->ambient = {0, 0, 0, 1};
  world.Activate(*o);
  return l;
}

class GpuRender : public GpuTest {};

// Variants are compiled when first drawn, so one a level never draws would otherwise fail
// unseen: each combination of the scene shader's features compiles and links.
TEST_F(GpuRender, EveryVariantOfTheSceneShaderCompiles) {
  std::string error;
  EXPECT_TRUE(gpu->BuildEveryShader(error)) << error;
}

TEST_F(GpuRender, ColouredCubeWhereExpectedAndBackgroundAround) {
  MakeCamera("Cam", nullptr, kBackground);
  HeadLight(*world, math::kIdentity);
  MakeCube({0, 0, 5}, MakeMaterial({1, 0, 0, 1}));
  world->Tick(1.0f / 30);
  EXPECT_TRUE(Near(ScreenPixel(kW / 2, kH / 2), {1, 0, 0, 1}));
  // The cube's front face is at z 4.5, where a 60 degree view reaches about 2.6 units from the
  // axis. Its half width of 0.5 is then some 6 pixels, so pixel (2, 2) is well outside it.
  EXPECT_TRUE(Near(ScreenPixel(2, 2), kBackground));
  // A cube to the right of the view axis lands on the right half (x is not mirrored), one
  // above lands on the top half (row 0 is the bottom).
  MakeCube({1.5f, 1.5f, 5}, MakeMaterial({0, 1, 0, 1}), {0.5f, 0.5f, 0.5f});
  world->Tick(1.0f / 30);
  Texture screen;
  ASSERT_TRUE(gpu->ReadScreen(screen));
  int greenX = 0, greenY = 0, count = 0;
  for (int y = 0; y < kH; ++y)
    for (int x = 0; x < kW; ++x)
      if (Near(screen.GetPixel(x, y), {0, 1, 0, 1}, 0.05f)) greenX += x, greenY += y, ++count;
  // Must stop the test when no pixel matched, since the averages below divide by count.
  ASSERT_GT(count, 0);
  // The mean position of the green pixels stands for the cube's centre. Its front face is at z
  // 4.75, so 1.5 / 2.74 * 32 puts it about 17 pixels right of and above the middle.
  EXPECT_GT(greenX / count, kW / 2);
  EXPECT_GT(greenY / count, kH / 2);
}

// Every primitive seen from several sides shows lit front faces: the builders' winding and
// the backend's culling agree.
TEST_F(GpuRender, PrimitivesShowTheirFrontFacesFromEverySide) {
  Camera* cam = MakeCamera("Cam", nullptr, kBackground);
  DirectionalLight* light = HeadLight(*world, math::kIdentity);
  auto* mesh = world->MakeAsset<Mesh>();
  SceneObject* o = Object("Shape", {0, 0, 0});
  auto* r = world->AddComponent<MeshRenderer>(*o);
  r->mesh = mesh;
  r->SetSharedMaterial(MakeMaterial({1, 1, 0, 1}));
  Activate(o);
  struct Shape {
    const char* name;
    void (*build)(Mesh&);
  };
  const Shape shapes[] = {
      {"cube", [](Mesh& m) { mesh_builder::Cube(m, {1.5f, 1.5f, 1.5f}); }},
      {"sphere", [](Mesh& m) { mesh_builder::Sphere(m, 1, 24); }},
      {"cylinder", [](Mesh& m) { mesh_builder::Cylinder(m, 0.8f, 1.5f, 24); }},
      {"extrusion", [](Mesh& m) {
         // A concave outline, an L with its upper right corner cut out. The cut starts at x 0.2,
         // so the origin stays inside the shape and the centre pixel meets it from the front and
         // the back.
         mesh_builder::Extrusion(m, {{-1, -1}, {1, -1}, {1, 0}, {0.2f, 0}, {0.2f, 1}, {-1, 1}}, 1.0f);
       }},
  };
  const Vec3 views[] = {{0, 0, 0}, {0, 180, 0}, {0, 90, 0}, {0, 270, 0}, {60, 0, 0}, {-60, 0, 0}, {30, 45, 0}};
  for (const Shape& s : shapes) {
    s.build(*mesh);
    for (Vec3 euler : views) {
      const Quat q = math::FromEuler(euler);
      cam->Node().SetRotation(q);
      // Steps 5 units back along the camera's own view, which keeps the origin at the centre of
      // the picture. For a turn of 180 degrees about y the camera stands at z +5 and looks along
      // -z.
      cam->Node().SetPosition(q * Vec3(0, 0, -5));
      // The light turns with the camera, so the faces seen are the lit ones in each view.
      light->Node().SetRotation(q);
      world->Tick(1.0f / 30);
      const Rgba c = ScreenPixel(kW / 2, kH / 2);
      // A slanted face gets less light. In the view 30, 45 the cosine is cos 30 * cos 45 = 0.61
      // for the cube's sides and sin 30 = 0.5 for its top or bottom, so the bound lies under both.
      EXPECT_GT(c.r, 0.45f) << s.name << " seen with euler " << euler.x << "," << euler.y;
      // Shading scales red and green alike, so yellow keeps them equal at any slant, while the
      // background's 0.1 and 0.2 would not pass. Blue is set to 0 on both sides and takes no part.
      EXPECT_TRUE(Near({c.r, c.g, 0, 1}, {c.r, c.r, 0, 1})) << s.name;
    }
  }
}

TEST_F(GpuRender, FlashMovesTowardWhiteAndEmissionBrightens) {
  MakeCamera("Cam", nullptr, kBackground);
  Material* m = MakeMaterial({0.2f, 0.1f, 0.6f, 1}, "unlit");
  MakeCube({0, 0, 5}, m);
  struct Case {
    float flash, emission;
    Rgba want;
  };
  // Flash mixes toward white: red 0.2 + (1 - 0.2) * 0.5 = 0.6. Emission scales the colour up: red
  // 0.2 * (1 + 0.5) = 0.3. With both at 0 the plain colour must come out.
  const Case cases[] = {
      {0, 0, {0.2f, 0.1f, 0.6f, 1}},
      {1, 0, {1, 1, 1, 1}},
      {0.5f, 0, {0.6f, 0.55f, 0.8f, 1}},
      {0, 0.5f, {0.3f, 0.15f, 0.9f, 1}},
  };
  for (const Case& c : cases) {
    m->SetFloat("_Flash", c.flash);
    m->SetFloat("_Emission", c.emission);
    world->Tick(1.0f / 30);
    EXPECT_TRUE(Near(ScreenPixel(kW / 2, kH / 2), c.want)) << "flash " << c.flash << " emission " << c.emission;
  }
}

TEST_F(GpuRender, PatternAndIroningTexturesShadeTheMainColour) {
  MakeCamera("Cam", nullptr, kBackground);
  Material* m = MakeMaterial({1, 1, 1, 1}, "unlit");
  MakeCube({0, 0, 5}, m, {3, 3, 1});
  auto* white = world->MakeAsset<Texture>();
  white->Resize(4, 4);
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 4; ++x) white->SetPixel(x, y, {1, 1, 1, 1});
  white->Apply();
  auto* black = world->MakeAsset<Texture>();
  black->Resize(4, 4);
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 4; ++x) black->SetPixel(x, y, {0, 0, 0, 1});
  black->Apply();

  // Pressed everywhere: the plain colour.
  m->SetTexture("_TransTex", white);
  world->Tick(1.0f / 30);
  EXPECT_TRUE(Near(ScreenPixel(kW / 2, kH / 2), {1, 1, 1, 1}));
  // Creased everywhere: darker, with some variation across the surface.
  m->SetTexture("_TransTex", black);
  world->Tick(1.0f / 30);
  float lo = 1, hi = 0;
  // Sixteen pixels along the middle row, so that the bounds hold across the varying surface and
  // not just at one lucky spot.
  for (int x = kW / 2 - 8; x < kW / 2 + 8; ++x) {
    const float v = ScreenPixel(x, kH / 2).r;
    lo = std::min(lo, v);
    hi = std::max(hi, v);
  }
  // The brightest sample must still be darker than plain white, and the darkest must stay well
  // above black.
  EXPECT_LT(hi, 0.99f);
  EXPECT_GT(lo, 0.4f);
  // A pattern multiplies by its colour where it is opaque.
  m->SetTexture("_TransTex", nullptr);
  auto* red = world->MakeAsset<Texture>();
  red->Resize(1, 1);
  red->SetPixel(0, 0, {1, 0, 0, 1});
  red->Apply();
  m->SetTexture("_SecondaryTex", red);
  world->Tick(1.0f / 30);
  EXPECT_TRUE(Near(ScreenPixel(kW / 2, kH / 2), {1, 0, 0, 1}));
}

TEST_F(GpuRender, CullingMaskHidesLayersAndDisabledRenderersDrawNothing) {
  Camera* cam = MakeCamera("Cam", nullptr, kBackground);
  MeshRenderer* cube = MakeCube({0, 0, 5}, MakeMaterial({1, 0, 0, 1}, "unlit"));
  cube->Object().layer = 3;
  // Bit n of the mask stands for layer n. This value shows all layers except 3, and 1u << 3 below
  // shows layer 3 alone.
  cam->cullingMask = ~(1u << 3);
  world->Tick(1.0f / 30);
  EXPECT_TRUE(Near(ScreenPixel(kW / 2, kH / 2), kBackground));
  cam->cullingMask = 1u << 3;
  world->Tick(1.0f / 30);
  EXPECT_TRUE(Near(ScreenPixel(kW / 2, kH / 2), {1, 0, 0, 1}));
  cube->enabled = false;
  world->Tick(1.0f / 30);
  EXPECT_TRUE(Near(ScreenPixel(kW / 2, kH / 2), kBackground));
  // The renderer is switched on again first, so that the next frame can lose the cube only through
  // its inactive object.
  cube->enabled = true;
  cube->Object().SetActive(false);
  world->Tick(1.0f / 30);
  EXPECT_TRUE(Near(ScreenPixel(kW / 2, kH / 2), kBackground));
}

// A paint camera draws a brush sprite that moves one stamp to the right per frame.
class PaintTest : public GpuTest {
 protected:
  static constexpr int kSize = 32;
  RenderTarget* target = nullptr;
  SpriteRenderer* brush = nullptr;
  Camera* paintCam = nullptr;

  // Must run before At and Paint, which use the target, camera and brush made here. The camera
  // stays at the origin and the brush lies 5 units in front of it.
  void Build(ClearMode mode) {
    target = world->MakeAsset<RenderTarget>();
    target->Resize(kSize, kSize);
    paintCam = MakeCamera("PaintCam", target, {0, 0, 0, 1});
    paintCam->orthographic = true;
    paintCam->orthographicSize = 4;  // the target spans -4..4
    paintCam->clearMode = mode;
    SceneObject* o = Object("Brush", {-3, 0, 5});
    brush = world->AddComponent<SpriteRenderer>(*o);
    brush->size = {1, 1};
    brush->color = {1, 1, 1, 1};
    Activate(o);
  }
  // The pixel under world x at the vertical centre.
  Rgba At(float worldX) {
    // One world unit is 32 / 8 = 4 pixels, so world x -3 gives (1 / 8) * 32 = pixel 4. The input
    // must be at least -4 and below 4, since 4 itself would give column 32, one past the end.
    const int x = static_cast<int>((worldX + 4) / 8 * kSize);
    return target->GetPixel(x, kSize / 2);
  }
  // Moves the brush before each tick, so frame i stamps at -3 + 2 * i: four frames stamp at -3,
  // -1, 1 and 3. A fifth would land at 5, off the target. The target is read back once, after the
  // last frame.
  void Paint(int frames) {
    for (int i = 0; i < frames; ++i) {
      brush->Node().SetPosition({-3.0f + 2.0f * i, 0, 5});
      world->Tick(1.0f / 30);
    }
    ASSERT_TRUE(target->ReadBack());
  }
};

TEST_F(PaintTest, DepthOnlyClearAccumulatesTheBrushStamps) {
  Build(ClearMode::DepthOnly);
  // The first frame seeds the target with its background, as a paint camera's set-up does.
  paintCam->clearMode = ClearMode::Color;
  // This frame also stamps the brush at -3, the same place as the first stamp of Paint, so it adds
  // no mark of its own.
  world->Tick(1.0f / 30);
  paintCam->clearMode = ClearMode::DepthOnly;
  Paint(4);
  for (float x : {-3.0f, -1.0f, 1.0f, 3.0f}) EXPECT_TRUE(Near(At(x), {1, 1, 1, 1})) << "stamp at " << x;
  // The stamps are 1 unit wide and 2 apart: the one at -1 ends at -0.5 and the next begins at 0.5,
  // so world x 0 stays background.
  EXPECT_TRUE(Near(At(0), {0, 0, 0, 1}));
}

TEST_F(PaintTest, ColourClearKeepsOnlyTheLastStamp) {
  Build(ClearMode::Color);
  Paint(4);
  EXPECT_TRUE(Near(At(3), {1, 1, 1, 1}));
  for (float x : {-3.0f, -1.0f, 1.0f}) EXPECT_TRUE(Near(At(x), {0, 0, 0, 1})) << "stamp at " << x;
}

TEST_F(PaintTest, ReadBackGivesTheTargetsSizeAndContents) {
  Build(ClearMode::Color);
  paintCam->background = {0, 0.5f, 0, 1};
  brush->color = {1, 0, 0, 1};
  // Has to come before the first tick, because after that the paint camera has drawn the target.
  EXPECT_FALSE(target->ReadBack()) << "a target no camera drew has nothing to read";
  Paint(1);
  EXPECT_EQ(target->Width(), kSize);
  EXPECT_EQ(target->Height(), kSize);
  // Four values per pixel, so 32 * 32 * 4 = 4096.
  ASSERT_EQ(target->Pixels().size(), static_cast<size_t>(kSize * kSize * 4));
  EXPECT_TRUE(Near(At(-3), {1, 0, 0, 1}));
  EXPECT_TRUE(Near(At(2), {0, 0.5f, 0, 1}));
  EXPECT_TRUE(Near(target->GetPixel(0, 0), {0, 0.5f, 0, 1}));
}

// A material that shows a render target shows what it holds at drawing time.
TEST_F(PaintTest, MaterialBoundToTheTargetShowsTheLivePainting) {
  Build(ClearMode::Color);
  paintCam->background = {0, 0, 1, 1};
  // Without the brush the target is one flat colour, so it does not matter which part of it the
  // cube's centre shows.
  brush->Object().SetActive(false);
  Camera* screenCam = MakeCamera("Cam", nullptr, kBackground);
  // The paint camera has to draw first within a frame, or the cube would show the previous frame's
  // colour and the second check would fail.
  screenCam->depth = 1;
  Material* m = MakeMaterial({1, 1, 1, 1}, "unlit");
  m->SetTexture("_MainTex", target);
  MakeCube({0, 0, 5}, m);
  world->Tick(1.0f / 30);
  EXPECT_TRUE(Near(ScreenPixel(kW / 2, kH / 2), {0, 0, 1, 1}));
  paintCam->background = {1, 1, 0, 1};
  world->Tick(1.0f / 30);
  EXPECT_TRUE(Near(ScreenPixel(kW / 2, kH / 2), {1, 1, 0, 1}));
}

TEST_F(PaintTest, BlitStretchesATextureIntoATarget) {
  Build(ClearMode::Nothing);
  // With this camera off and no tick in the test, what the target holds comes from Blit alone.
  paintCam->enabled = false;
  Texture source(2, 1);
  // Keeps a hard edge between the two texels; smoothing would mix red and green around the middle.
  source.filter = FilterMode::Point;
  source.SetPixel(0, 0, {1, 0, 0, 1});
  source.SetPixel(1, 0, {0, 1, 0, 1});
  source.Apply();
  ASSERT_TRUE(gpu->Blit(source, *target));
  ASSERT_TRUE(target->ReadBack());
  // Each texel is stretched over 16 of the 32 columns, so column 2 is red and column 29 green, at
  // whatever height.
  EXPECT_TRUE(Near(target->GetPixel(2, 5), {1, 0, 0, 1}));
  EXPECT_TRUE(Near(target->GetPixel(kSize - 3, kSize - 5), {0, 1, 0, 1}));
}

}  // namespace
