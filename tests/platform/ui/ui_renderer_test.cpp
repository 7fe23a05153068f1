// Draws through a recording context: what the UI hands the renderer, in pixels.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/render/render_context.h"
#include "platform/render/render_system.h"
#include "platform/scene/world.h"
#include "platform/ui/canvas.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"

namespace {

// Stands in for the renderer: it keeps rectangles, triangle vertices and labels in the order they
// are drawn and ignores the other drawing and state calls, so a test compares plain numbers
// without a GPU. Nothing is cleared between draws, so a test that draws twice assigns a fresh
// recorder in between.
struct Recorder : RenderContext {
  struct Rect {
    ScreenRect rect;
    Rgba color;
    Vec2 uvMax;
  };
  struct Label {
    std::string text;
    Vec2 baseline;
    float px;
  };
  std::vector<Rect> rects;
  std::vector<OverlayVertex> triangles;
  std::vector<Label> labels;

  Vec2 TargetSize() const override { return {540, 960}; }
  void SetClip(const ScreenRect&) override {}
  void ClearClip() override {}
  void SetBlend(BlendMode) override {}
  void DrawRect(const ScreenRect& r, Rgba c, const Texture*, Vec2, Vec2 uvMax) override {
    rects.push_back({r, c, uvMax});
  }
  void DrawQuad(const Vec2 (&)[4], const Vec2 (&)[4], Rgba, const Texture*) override {}
  void DrawTriangles(std::span<const OverlayVertex> v, const Texture*) override {
    // The vertices are copied because a span only views the caller's storage. Successive calls run
    // together in one list.
    triangles.insert(triangles.end(), v.begin(), v.end());
  }
  // Every glyph is half the pixel size wide; ascent 0.8, descent 0.2 of it.
  float DrawText(const Font*, std::string_view t, Vec2 at, float px, Rgba) override {
    labels.push_back({std::string(t), at, px});
    return MeasureText(nullptr, t, px);
  }
  float MeasureText(const Font*, std::string_view t, float px) override {
    return 0.5f * px * static_cast<float>(t.size());
  }
  TextMetrics Metrics(const Font*, float px) override { return {0.8f * px, 0.2f * px, 0}; }
  void DrawBillboard(Vec3, Vec2, float, Rgba, const Texture*, Vec2, Vec2) override {}
  void DrawMesh(const Mesh&, const Mat4&, const Material&) override {}
  void DrawLine(Vec3, Vec3, Rgba) override {}
};

// The engine comes before the world, and the world before the objects, because members are
// initialised in declaration order and each one here uses an earlier one.
struct DrawTest : testing::Test {
  Engine engine;  // 540 x 960: half the reference resolution
  World world{engine};
  SceneObject* canvas = world.CreateObject("Canvas");
  SceneObject* group = world.CreateObject("Group", &canvas->Node());
  Recorder ctx;

  void SetUp() override {
    world.AddComponent<Canvas>(*canvas);
    world.AddComponent<CanvasGroup>(*group)->alpha = 0.5f;
  }
  // Elements hang under the group, so its alpha of 0.5 reaches them. Position and size are in
  // canvas units, two to a pixel.
  template <class T>
  T* Element(const char* name, Vec2 pos, Vec2 size) {
    SceneObject* o = world.CreateObject(name, &group->Node());
    auto* rt = world.AddComponent<RectTransform>(*o);
    rt->anchoredPosition = pos;
    rt->sizeDelta = size;
    T* t = world.AddComponent<T>(*o);
    world.Activate(*o);  // made after the canvas went active
    return t;
  }
  void Draw() {
    world.Activate(*canvas);
    // The overlay hooks are called directly with the recorder, so no frame has to be ticked to get
    // the drawing calls.
    for (RenderHook* h : world.GetOrAddSystem<RenderSystem>().Overlays()) h->AfterCameras(ctx);
  }
};

TEST_F(DrawTest, ImagesDrawInPixelsWithGroupAlphaAndFill) {
  auto* plain = Element<Image>("Plain", {0, 0}, {200, 100});
  plain->color = {1, 0, 0, 0.8f};
  auto* bar = Element<Image>("Bar", {0, -400}, {400, 40});
  bar->fillMethod = FillMethod::Horizontal;
  bar->fillAmount = 0.25f;
  auto* dial = Element<Image>("Dial", {0, 400}, {100, 100});
  dial->fillMethod = FillMethod::Radial360;
  dial->fillAmount = 0.25f;
  Element<Image>("Hidden", {0, 0}, {10, 10})->Object().SetActive(false);
  Draw();

  ASSERT_EQ(ctx.rects.size(), 2u) << "the radial fill draws triangles, the inactive image nothing";
  // 200 x 100 units become 100 x 50 pixels about the screen centre (270, 480), hence 220..320 by
  // 455..505.
  EXPECT_EQ(ctx.rects[0].rect.min, Vec2(220, 455));
  EXPECT_EQ(ctx.rects[0].rect.max, Vec2(320, 505));
  // The image's own 0.8 times the group's 0.5.
  EXPECT_FLOAT_EQ(ctx.rects[0].color.a, 0.4f);
  // The bar's centre is 400 units below the middle, so at y = 480 - 200 = 280, and its 40 units of
  // height give 270..290.
  EXPECT_EQ(ctx.rects[1].rect.min, Vec2(170, 270));
  EXPECT_EQ(ctx.rects[1].rect.max, Vec2(220, 290)) << "a quarter of 200 pixels, from the left";
  EXPECT_FLOAT_EQ(ctx.rects[1].uvMax.x, 0.25f);

  // A quarter turn clockwise from straight down: centre (270, 680), radius 25 pixels; passes
  // the bottom-left corner and ends at the middle of the left edge.
  ASSERT_EQ(ctx.triangles.size(), 6u);
  // Vertices 1 and 2 are the outer edge of the first triangle, from straight down to the corner;
  // vertex 5 closes the second triangle on the left edge.
  EXPECT_EQ(ctx.triangles[1].position, Vec2(270, 655));
  EXPECT_EQ(ctx.triangles[2].position, Vec2(245, 655));
  EXPECT_NEAR(ctx.triangles[5].position.x, 245, 1e-3f);
  EXPECT_NEAR(ctx.triangles[5].position.y, 680, 1e-3f);

  // Without this the first drawing's rectangles would still be there and the check for empty lists
  // would fail.
  ctx = {};
  group->GetComponent<CanvasGroup>()->alpha = 0;
  Draw();
  EXPECT_TRUE(ctx.rects.empty() && ctx.triangles.empty()) << "a group at alpha 0 hides its subtree";
}

TEST_F(DrawTest, TextIsAlignedInItsRectAndCentredVertically) {
  struct Case {
    TextAlign align;
    float x;
  };
  // Rect pixels x 170..370 (400 x 100 canvas units), "abcd" at 24 px is 48 px wide.
  const Case cases[] = {{TextAlign::Left, 170}, {TextAlign::Center, 246}, {TextAlign::Right, 322}};
  for (const Case& c : cases) {
    Text* t = Element<Text>("Label", {0, 0}, {400, 100});
    t->text = "abcd";
    t->fontSize = 48;
    t->alignment = c.align;
    ctx = {};
    Draw();
    ASSERT_EQ(ctx.labels.size(), 1u);
    EXPECT_FLOAT_EQ(ctx.labels[0].px, 24);
    EXPECT_FLOAT_EQ(ctx.labels[0].baseline.x, c.x);
    // The line is 0.8 + 0.2 = 1 times 24 px high, so centred on y = 480 its top is at 492; the
    // baseline lies one ascent of 19.2 below that, at 472.8.
    EXPECT_FLOAT_EQ(ctx.labels[0].baseline.y, 480 + 12 - 0.8f * 24);
    // Switched off so that the next case, which adds its own label, again records exactly one.
    t->Object().SetActive(false);
  }
}

}  // namespace
