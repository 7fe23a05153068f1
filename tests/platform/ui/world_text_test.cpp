// UI placed in the scene: world canvases and labels without a canvas, drawn on the headless
// GPU into the cameras' pictures, and kept out of the UI ray casts.
#include <gtest/gtest.h>

#include "../render/gpu_fixture.h"
#include "platform/render/font_atlas.h"
#include "platform/scene/world.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"
#include "platform/ui/ui_system.h"

namespace {

// The camera sits at the origin looking along +z; at z = 5 a metre is about 11 pixels.
class WorldUiTest : public GpuTest {
 protected:
  static constexpr int kLayer = 5;
  Camera* camera = nullptr;

  void SetUp() override {
    GpuTest::SetUp();
    if (IsSkipped()) return;
    camera = MakeCamera("Cam");
  }

  // A 2 m square world canvas (200 units at scale 0.01): red left half, green right.
  SceneObject* MakePanel(float yaw, float z = 5) {
    SceneObject* root = world->CreateObject("Panel");
    root->layer = kLayer;
    root->Node().SetPosition({0, 0, z});
    root->Node().SetLocalEulerAngles({0, yaw, 0});
    root->Node().SetLocalScale({0.01f, 0.01f, 0.01f});
    world->AddComponent<Canvas>(*root)->renderMode = RenderMode::WorldSpace;
    world->AddComponent<RectTransform>(*root)->sizeDelta = {200, 200};
    auto half = [&](const char* name, float from, Rgba color) {
      SceneObject* o = world->CreateObject(name, &root->Node());
      auto* rt = world->AddComponent<RectTransform>(*o);
      rt->anchorMin = {from, 0};
      rt->anchorMax = {from + 0.5f, 1};
      rt->sizeDelta = {0, 0};
      world->AddComponent<Image>(*o)->color = color;
    };
    half("Left", 0, {1, 0, 0, 1});
    half("Right", 0.5f, {0, 1, 0, 1});
    Activate(root);
    return root;
  }
};

TEST_F(WorldUiTest, CanvasDrawsOnItsNodesPlaneReadAlongItsForward) {
  struct Case {
    float yaw;
    Rgba left, right;
  };
  // Turned round, the panel is seen from behind: mirrored.
  const Case cases[] = {{0, {1, 0, 0, 1}, {0, 1, 0, 1}}, {180, {0, 1, 0, 1}, {1, 0, 0, 1}}};
  for (const Case& c : cases) {
    SceneObject* panel = MakePanel(c.yaw);
    world->Tick(1.0f / 30);
    Texture s;
    ASSERT_TRUE(gpu->ReadScreen(s));
    EXPECT_TRUE(Near(s.GetPixel(kW / 2 - 6, kH / 2), c.left)) << "yaw " << c.yaw;
    EXPECT_TRUE(Near(s.GetPixel(kW / 2 + 6, kH / 2), c.right)) << "yaw " << c.yaw;
    // 2 m at 5 m spans about 22 pixels: nothing beyond, and nothing drawn in screen pixels.
    EXPECT_TRUE(Near(s.GetPixel(kW / 2, kH / 2 + 16), {0, 0, 0, 1}));
    EXPECT_TRUE(Near(s.GetPixel(2, 2), {0, 0, 0, 1}));
    world->Destroy(*panel);
    world->Tick(1.0f / 30);
  }
}

TEST_F(WorldUiTest, CanvasesAreDepthTestedSortedAndMaskedByTheCamera) {
  // Panels write no depth: the nearer one, made first, must still be drawn over the farther.
  MakePanel(180, 4.5f);  // green on the left
  MakePanel(0, 5);
  // A wall at z = 3 over the upper half of the view.
  MakeCube({0, 1, 3}, MakeMaterial({0, 0, 1, 1}, "unlit"), {4, 2, 0.2f});
  world->Tick(1.0f / 30);
  EXPECT_TRUE(Near(ScreenPixel(kW / 2 - 6, kH / 2 + 6), {0, 0, 1, 1})) << "behind the wall";
  EXPECT_TRUE(Near(ScreenPixel(kW / 2 - 6, kH / 2 - 6), {0, 1, 0, 1})) << "the nearer panel, below the wall";

  camera->cullingMask = ~(1u << kLayer);
  world->Tick(1.0f / 30);
  EXPECT_TRUE(Near(ScreenPixel(kW / 2 - 6, kH / 2 - 6), {0, 0, 0, 1})) << "a camera not seeing the layer";
}

TEST_F(WorldUiTest, LabelWithoutCanvasDrawsAtItsNodeInWorldUnits) {
  if (!FontAtlas::Default()) GTEST_SKIP() << "no default font";
  struct Case {
    TextAlign align;
    bool leftOfNode, rightOfNode;
  };
  const Case cases[] = {
      {TextAlign::Center, true, true}, {TextAlign::Left, false, true}, {TextAlign::Right, true, false}};
  SceneObject* o = Object("Label", {0, 0, 5});
  Text* label = world->AddComponent<Text>(*o);
  label->text = "HHH";
  label->fontSize = 1;  // a metre high: about 11 pixels
  Activate(o);
  for (const Case& c : cases) {
    label->alignment = c.align;
    world->Tick(1.0f / 30);
    Texture s;
    ASSERT_TRUE(gpu->ReadScreen(s));
    int left = 0, right = 0, far = 0;
    for (int y = 0; y < kH; ++y)
      for (int x = 0; x < kW; ++x) {
        if (s.GetPixel(x, y).r < 0.5f) continue;
        if (y < kH / 2 - 8 || y > kH / 2 + 8) ++far;
        if (x < kW / 2 - 1) ++left;
        if (x > kW / 2 + 1) ++right;
      }
    EXPECT_EQ(far, 0) << "vertically centred on the node, a metre high";
    EXPECT_EQ(left > 10, c.leftOfNode) << static_cast<int>(c.align) << ": " << left;
    EXPECT_EQ(right > 10, c.rightOfNode) << static_cast<int>(c.align) << ": " << right;
  }
}

TEST_F(WorldUiTest, ALabelOnTopShowsThroughTheModelItStandsInAndOthersDoNot) {
  if (!FontAtlas::Default()) GTEST_SKIP() << "no default font";
  // A blue box round the label's node, as a wardrobe round its pop.
  MakeCube({0, 0, 5}, MakeMaterial({0, 0, 1, 1}, "unlit"), {3, 3, 3});
  SceneObject* o = Object("Label", {0, 0, 5});
  Text* label = world->AddComponent<Text>(*o);
  label->text = "HHH";
  label->fontSize = 1;
  Activate(o);
  for (const bool onTop : {false, true}) {
    label->onTop = onTop;
    world->Tick(1.0f / 30);
    Texture s;
    ASSERT_TRUE(gpu->ReadScreen(s));
    int white = 0;
    for (int y = kH / 2 - 8; y <= kH / 2 + 8; ++y)
      for (int x = kW / 2 - 12; x <= kW / 2 + 12; ++x) white += s.GetPixel(x, y).r > 0.5f ? 1 : 0;
    EXPECT_EQ(white > 10, onTop) << "onTop " << onTop << ": " << white << " pixels of the label";
    EXPECT_TRUE(Near(s.GetPixel(kW / 2, kH / 2 + 14), {0, 0, 1, 1})) << "the box around it";
  }
}

TEST(WorldUi, OnlyLabelsOutsideCanvasesAreSceneLabelsAndWorldCanvasesAreNeverHit) {
  Engine engine;
  engine.screenWidth = 540;
  engine.screenHeight = 960;
  World world(engine);
  UiSystem& ui = UiOf(world);

  SceneObject* screen = world.CreateObject("Screen");
  world.AddComponent<Canvas>(*screen);
  SceneObject* hud = world.CreateObject("Hud", &screen->Node());
  world.AddComponent<RectTransform>(*hud)->sizeDelta = {100, 100};  // canvas units at the centre
  world.AddComponent<Image>(*hud);
  Text* inCanvas = world.AddComponent<Text>(*hud);

  // Its frame, read as the screen's, would cover the bottom-left corner.
  SceneObject* panel = world.CreateObject("Panel");
  world.AddComponent<Canvas>(*panel)->renderMode = RenderMode::WorldSpace;
  SceneObject* face = world.CreateObject("Face", &panel->Node());
  auto* rt = world.AddComponent<RectTransform>(*face);
  rt->anchorMin = {0, 0};
  rt->anchorMax = {1, 1};
  world.AddComponent<Image>(*face);
  world.AddComponent<Button>(*face);

  SceneObject* loose = world.CreateObject("Loose");
  Text* label = world.AddComponent<Text>(*loose);
  world.Activate(*screen);
  world.Activate(*panel);
  world.Activate(*loose);

  EXPECT_TRUE(ui.IsPointerOverUI({270, 480}));
  EXPECT_FALSE(ui.IsPointerOverUI({20, 20}));
  EXPECT_EQ(ui.ButtonAt({20, 20}), nullptr);

  ASSERT_EQ(ui.SceneLabels().size(), 1u);
  EXPECT_EQ(ui.SceneLabels()[0], label);
  EXPECT_TRUE(inCanvas->InCanvas());
  loose->SetActive(false);
  EXPECT_TRUE(ui.SceneLabels().empty()) << "an inactive label is dropped";
}

}  // namespace
