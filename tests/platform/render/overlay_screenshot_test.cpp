// Overlays drawn through the RenderContext, and screenshots of what the screen shows.
#include <gtest/gtest.h>
#include <stb/stb_image.h>

#include <filesystem>

#include "gpu_fixture.h"
#include "platform/render/font_atlas.h"
#include "platform/render/render_context.h"
#include "platform/render/render_stats.h"
#include "platform/render/render_system.h"
#include "platform/render/screenshot.h"

namespace {

// Draws overlays through hooks that run during a tick, then checks screen pixels, overlay draw
// counts and a saved PNG. Each test puts a lambda into the overlay, which OverlayTest has
// registered with the render system, and ticks once; expectations inside a lambda run only then.
// Locals captured by reference must outlive the ticks that use them. A new lambda replaces the old
// one for the next frame.
class Overlay : public RenderHook {
 public:
  std::function<void(RenderContext&)> screen;
  std::function<void(RenderContext&, const Camera&)> world;
  void AfterCameras(RenderContext& ctx) override {
    // Calling an empty std::function throws, so a test may set just the hook it needs.
    if (screen) screen(ctx);
  }
  void AfterCamera(RenderContext& ctx, const Camera& cam) override {
    if (world) world(ctx, cam);
  }
};

class OverlayTest : public GpuTest {
 protected:
  // The render system is handed this object's address. TearDown drops the world before the
  // fixture's members are destroyed, so the overlay outlives its user.
  Overlay overlay;
  void SetUp() override {
    GpuTest::SetUp();
    // A skip in the base SetUp returns from that function only; without this check the code below
    // would use a null world.
    if (IsSkipped()) return;
    MakeCamera("Cam", nullptr, {0, 0, 0, 1});
    world->GetOrAddSystem<RenderSystem>().AddOverlay(&overlay);
  }
};

TEST_F(OverlayTest, ScreenRectsLandInPixelsAndTheClipCutsThem) {
  overlay.screen = [](RenderContext& ctx) {
    EXPECT_EQ(ctx.TargetSize(), Vec2(kW, kH));
    ctx.DrawRect({{0, 0}, {16, 16}}, {1, 0, 0, 1});
    // The next rect spans x 24 to 64 and y 40 to 48. The clip leaves only x 32 to 40 of it, hence
    // the samples at 28, 36 and 50.
    ctx.SetClip({{32, 32}, {40, 64}});
    ctx.DrawRect({{24, 40}, {64, 48}}, {0, 1, 0, 1});
    // Without this the blue rect, which lies wholly outside the clip, would not show.
    ctx.ClearClip();
    ctx.DrawRect({{48, 0}, {64, 16}}, {0, 0, 1, 0.5f});
  };
  world->Tick(1.0f / 30);
  Texture s;
  ASSERT_TRUE(gpu->ReadScreen(s));
  EXPECT_TRUE(Near(s.GetPixel(8, 8), {1, 0, 0, 1}));     // bottom left is the origin
  EXPECT_TRUE(Near(s.GetPixel(20, 20), {0, 0, 0, 1}));
  EXPECT_TRUE(Near(s.GetPixel(36, 44), {0, 1, 0, 1}));   // inside the clip
  EXPECT_TRUE(Near(s.GetPixel(28, 44), {0, 0, 0, 1}));   // cut by it
  EXPECT_TRUE(Near(s.GetPixel(50, 44), {0, 0, 0, 1}));
  EXPECT_TRUE(Near(s.GetPixel(56, 8), {0, 0, 0.5f, 1}, 0.05f));  // half alpha over black
}

TEST_F(OverlayTest, TextDrawsGlyphsAndMeasuresItsAdvance) {
  if (!FontAtlas::Default()) GTEST_SKIP() << "no default font";
  float drawn = 0, measured = 0;
  overlay.screen = [&](RenderContext& ctx) {
    measured = ctx.MeasureText(nullptr, "HH", 24);
    drawn = ctx.DrawText(nullptr, "HH", {4, 20}, 24, {1, 1, 1, 1});
    const TextMetrics m = ctx.Metrics(nullptr, 24);
    EXPECT_NEAR(m.ascent + m.descent, 24, 1);
  };
  world->Tick(1.0f / 30);
  EXPECT_GT(measured, 10);
  // Both calls get the same text and size, so the advance returned by drawing must equal the
  // measured one.
  EXPECT_FLOAT_EQ(drawn, measured);
  Texture s;
  ASSERT_TRUE(gpu->ReadScreen(s));
  int lit = 0;
  // The baseline is at y 20 and rows count upward, so these 20 rows hold the body of the capitals.
  // The comparison adds 1 for each bright pixel.
  for (int y = 20; y < 40; ++y)
    for (int x = 4; x < 4 + static_cast<int>(measured); ++x) lit += s.GetPixel(x, y).r > 0.5f;
  EXPECT_GT(lit, 20) << "glyphs above the baseline";
  for (int x = 0; x < kW; ++x) EXPECT_LT(s.GetPixel(x, 2).r, 0.5f) << "nothing far below the baseline";
}

TEST_F(OverlayTest, BillboardsFaceTheCameraAndAreHiddenBehindTheScene) {
  MakeCube({0.75f, 0, 4}, MakeMaterial({0, 0, 1, 1}, "unlit"), {1.5f, 3, 1});
  overlay.world = [](RenderContext& ctx, const Camera&) {
    // However the square is turned, it covers a circle of radius 1.5. Six pixels from the centre
    // are about 0.65 units at depth 6, so both samples below lie on the billboard and only the
    // cube can hide it.
    ctx.DrawBillboard({0, 0, 6}, {3, 3}, 45, {1, 1, 0, 1});
  };
  world->Tick(1.0f / 30);
  // The left half of the billboard shows; the cube in front hides the right half.
  EXPECT_TRUE(Near(ScreenPixel(kW / 2 - 6, kH / 2), {1, 1, 0, 1}));
  EXPECT_TRUE(Near(ScreenPixel(kW / 2 + 6, kH / 2), {0, 0, 1, 1}));
}

TEST_F(OverlayTest, ScreenshotPngDecodesToTheRenderedPixels) {
  const auto dir = std::filesystem::temp_directory_path() / "render_shot_test";
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir);
  engine.screenshotDir = dir.string();
  overlay.screen = [](RenderContext& ctx) {
    ctx.DrawRect({{0, 0}, {kW / 2.0f, kH / 4.0f}}, {1, 0, 0, 1});
    ctx.DrawRect({{kW / 2.0f, kH * 0.75f}, {kW, kH}}, {0, 1, 0, 1});
  };
  std::string error;
  // Asked for before the tick and loaded after it, so the picture holds the overlay drawn in that
  // frame.
  ASSERT_TRUE(Screenshot::Capture(engine, "64X64 1234.png", &error)) << error;
  world->Tick(1.0f / 30);
  Texture screen;
  ASSERT_TRUE(gpu->ReadScreen(screen));
  int w = 0, h = 0, n = 0;
  // The last argument makes stb return four channels whatever the file stores, which the * 4
  // offsets below depend on; n gets the file's own count.
  unsigned char* png = stbi_load((dir / "64X64 1234.png").string().c_str(), &w, &h, &n, 4);
  ASSERT_NE(png, nullptr);
  // The sizes must match before the loop, which indexes the decoded bytes by kW and kH.
  ASSERT_EQ(w, kW);
  ASSERT_EQ(h, kH);
  // The file's first row is the picture's top, the screen's last row.
  bool same = true;
  for (int y = 0; y < kH && same; ++y)
    for (int x = 0; x < kW * 4; ++x)
      same = same && png[(static_cast<size_t>(kH - 1 - y) * kW * 4) + x] == screen.Pixels()[static_cast<size_t>(y) * kW * 4 + x];
  EXPECT_TRUE(same);
  // An offset is pixel * 4 + channel, with 0 for red and 1 for green. The green rect begins at x
  // 32, so the top left corner keeps the black background.
  EXPECT_EQ(png[0 * 4 + 1], 0);                                  // top left: black
  EXPECT_EQ(png[(static_cast<size_t>(kH - 1) * kW) * 4 + 0], 255);  // bottom left: red
  EXPECT_EQ(png[(kW - 1) * 4 + 1], 255);                         // top right: green
  stbi_image_free(png);
  std::filesystem::remove_all(dir);
}

// A one-texel texture of one colour, so that each quad's source shows in the picture.
std::unique_ptr<Texture> Solid(Rgba c) {
  auto t = std::make_unique<Texture>(1, 1);
  t->SetPixel(0, 0, c);
  t->filter = FilterMode::Point;
  t->Apply();
  return t;
}

TEST_F(OverlayTest, LabelsOfOneAtlasShareOneDrawWithTheImagesAndPlainRectsBetweenThem) {
  if (!FontAtlas::Default()) GTEST_SKIP() << "no default font";
  const auto blue = Solid({0, 0, 1, 1}), red = Solid({1, 0, 0, 1});
  overlay.screen = [](RenderContext& ctx) {
    for (int i = 0; i < 8; ++i) ctx.DrawText(nullptr, "88", {2, 8.0f * static_cast<float>(i)}, 8, {1, 1, 1, 1});
  };
  world->Tick(1.0f / 30);
  EXPECT_EQ(gpu->Stats().overlayDraws, 1);

  // A ring under its counter, a plain panel, and a second image over the right half of the text:
  // one draw, still painted in order.
  overlay.screen = [&](RenderContext& ctx) {
    ctx.DrawRect({{0, 16}, {64, 48}}, {1, 1, 1, 1}, blue.get(), {0, 0}, {1, 1});
    ctx.DrawText(nullptr, "HHHH", {2, 24}, 24, {1, 1, 1, 1});
    ctx.DrawRect({{0, 0}, {64, 8}}, {0, 1, 0, 1});
    ctx.DrawRect({{32, 16}, {64, 48}}, {1, 1, 1, 1}, red.get(), {0, 0}, {1, 1});
  };
  world->Tick(1.0f / 30);
  EXPECT_EQ(gpu->Stats().overlayDraws, 1);
  Texture s;
  ASSERT_TRUE(gpu->ReadScreen(s));
  int textOverBlue = 0, textOverRed = 0;
  for (int y = 16; y < 48; ++y)
    for (int x = 0; x < kW; ++x) {
      const Rgba p = s.GetPixel(x, y);
      // Only the white text has green in these rows: the images are pure blue and pure red, and
      // the green panel ends at row 8.
      if (p.g > 0.5f) ++(x < 32 ? textOverBlue : textOverRed);
    }
  EXPECT_GT(textOverBlue, 20) << "the text covers the image drawn before it";
  EXPECT_EQ(textOverRed, 0) << "the image drawn after the text covers it";
  EXPECT_TRUE(Near(s.GetPixel(4, 4), {0, 1, 0, 1}));
  EXPECT_TRUE(Near(s.GetPixel(48, 20), {1, 0, 0, 1}));
}

TEST_F(OverlayTest, MoreTexturesThanABatchHoldsSplitItAndTheLaterQuadStaysOnTop) {
  const Rgba colors[6] = {{1, 0, 0, 1}, {0, 1, 0, 1}, {0, 0, 1, 1}, {1, 1, 0, 1}, {0, 1, 1, 1}, {1, 0, 1, 1}};
  std::unique_ptr<Texture> textures[6];
  for (int i = 0; i < 6; ++i) textures[i] = Solid(colors[i]);
  // Each quad overlaps the one before it by half.
  overlay.screen = [&](RenderContext& ctx) {
    for (int i = 0; i < 6; ++i) {
      const float x = 8.0f * static_cast<float>(i);
      ctx.DrawRect({{x, 0}, {x + 16, 64}}, {1, 1, 1, 1}, textures[i].get(), {0, 0}, {1, 1});
    }
  };
  world->Tick(1.0f / 30);
  EXPECT_EQ(gpu->Stats().overlayDraws, 2);
  Texture s;
  ASSERT_TRUE(gpu->ReadScreen(s));
  // Quad i starts at 8 * i and the next one 8 pixels later, so column 8 * i + 4 lies on quad i and
  // on the right half of the one before. Seeing colour i proves the later quad is on top, also
  // across the split.
  for (int i = 0; i < 6; ++i) EXPECT_TRUE(Near(s.GetPixel(8 * i + 4, 32), colors[i])) << "quad " << i;

  // A blend change splits the batch too, whatever textures it holds.
  overlay.screen = [&](RenderContext& ctx) {
    ctx.DrawRect({{0, 0}, {32, 64}}, {1, 1, 1, 1}, textures[0].get(), {0, 0}, {1, 1});
    // It is not set back here, yet the panels further down must cover each other, so they rely on
    // each frame starting with ordinary blending.
    ctx.SetBlend(BlendMode::Additive);
    ctx.DrawRect({{16, 0}, {48, 64}}, {1, 1, 1, 1}, textures[1].get(), {0, 0}, {1, 1});
  };
  world->Tick(1.0f / 30);
  EXPECT_EQ(gpu->Stats().overlayDraws, 2);
  ASSERT_TRUE(gpu->ReadScreen(s));
  // Columns 16 to 32 hold both quads, and red plus green adds up to yellow. Column 40 has green
  // over black only.
  EXPECT_TRUE(Near(s.GetPixel(24, 32), {1, 1, 0, 1}));
  EXPECT_TRUE(Near(s.GetPixel(40, 32), {0, 1, 0, 1}));

  // Panels over the whole target: one texture stays one draw however much it covers, two
  // textures split once their lookups would cost more than a draw.
  for (int textureCount : {1, 2}) {
    overlay.screen = [&](RenderContext& ctx) {
      for (int i = 0; i < 8; ++i)
        ctx.DrawRect({{0, 0}, {kW, kH}}, {1, 1, 1, 1}, textures[i % textureCount].get(), {0, 0}, {1, 1});
    };
    world->Tick(1.0f / 30);
    if (textureCount == 1) EXPECT_EQ(gpu->Stats().overlayDraws, 1);
    else EXPECT_GT(gpu->Stats().overlayDraws, 1);
    ASSERT_TRUE(gpu->ReadScreen(s));
    // The last of the eight panels is number 7: 7 % 1 = 0 gives red with one texture, 7 % 2 = 1
    // gives green with two.
    EXPECT_TRUE(Near(s.GetPixel(32, 32), colors[7 % textureCount])) << textureCount << " textures: the last on top";
  }
}

TEST(ScreenshotNames, OnlyPlainPngNamesInsideTheFolderAreTaken) {
  struct Case {
    const char* name;
    bool ok;
  };
  // A name is refused for a slash, backslash, colon or control character, for a leading dot, for
  // another extension, or for being empty. Spaces are allowed.
  const Case cases[] = {
      {"540X960 1234.png", true}, {"shot.png", true},     {"../up.png", false},   {"a/b.png", false},
      {"a\\b.png", false},        {".png", false},        {".hidden.png", false}, {"shot.jpg", false},
      {"", false},                {"c:x.png", false},     {"bell\a.png", false},
  };
  for (const Case& c : cases) EXPECT_EQ(Screenshot::IsPlainPngName(c.name), c.ok) << c.name;
  // No device is set on this engine, so Capture has to report failure and fill in the error text.
  Engine noGpu;
  std::string error;
  EXPECT_FALSE(Screenshot::Capture(noGpu, "shot.png", &error));
  EXPECT_FALSE(error.empty());
}

}  // namespace
