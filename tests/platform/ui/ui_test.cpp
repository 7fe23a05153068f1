#include <gtest/gtest.h>

#include <functional>

#include "platform/level/level_loader.h"
#include "platform/level/platform_types.h"
#include "platform/scene/world.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/horizontal_layout_group.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/ui_system.h"

namespace {

// Receives the button's authored click: the level names this component's object as the target and
// "Hit" as the method, and the call arrives by name through Invoke.
class ClickCounter : public Behaviour {
 public:
  COMPONENT_TYPE(ClickCounter, Behaviour)
  bool HasMethod(std::string_view method) const override { return method == "Hit"; }
  // An unknown name returns false and leaves the count alone, so a wrongly wired listener shows up
  // as a missing hit.
  bool Invoke(std::string_view method) override {
    if (!HasMethod(method)) return false;
    ++hits;
    return true;
  }
  int hits = 0;
};

// The default screen is 540 x 960, half the reference resolution: a canvas unit is half a pixel.
// The button spans canvas x 440..640, y 910..1010 (pixels 220..320, 455..505); a cover image
// lies on top of its right half (canvas 540..640, pixels 270..320).
constexpr const char* kLevel = R"({
  "objects": [
    {"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
      {"name": "Button", "components": [
        {"type": "RectTransform", "sizeDelta": [200, 100]},
        {"type": "Image"},
        {"type": "Button", "onClick": [{"target": "/Handler", "method": "Hit"}]}],
       "children": [{"name": "Label", "components": [
         {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]},
         {"type": "Text", "text": "Go"}]}]},
      {"name": "Cover", "components": [
        {"type": "RectTransform", "anchoredPosition": [50, 0], "sizeDelta": [100, 100]},
        {"type": "Image"}]},
      {"name": "Ghost", "components": [
        {"type": "RectTransform", "anchoredPosition": [0, -400], "sizeDelta": [200, 100]},
        {"type": "Image", "raycastTarget": false}]},
      {"name": "Hidden", "components": [
        {"type": "CanvasGroup", "blocksRaycasts": false}], "children": [
        {"name": "Panel", "components": [
          {"type": "RectTransform", "anchoredPosition": [0, 400], "sizeDelta": [200, 100]},
          {"type": "Image"}]}]},
      {"name": "Off", "active": false, "components": [
        {"type": "RectTransform", "anchoredPosition": [0, 600], "sizeDelta": [200, 100]},
        {"type": "Image"}]}
    ]},
    {"name": "Handler", "components": [{"type": "ClickCounter"}]}
  ]
})";

// Each test gets a fresh engine and world, so hits and button state do not carry over from one
// test to the next. The handler pointer is borrowed from the world.
struct UiTest : testing::Test {
  Engine engine;
  World world{engine};
  ClickCounter* handler = nullptr;

  void SetUp() override {
    RegisterPlatformTypes(TypeRegistry::Get());
    // Must come before loading, because the level refers to ClickCounter by its type name.
    TypeRegistry::Get().Add<ClickCounter>();
    LevelLoader loader;
    // A fatal failure here ends SetUp, and gtest then skips the test body, so no test goes on with
    // a null handler.
    ASSERT_TRUE(loader.LoadText(world, kLevel, "ui.json", ".")) << testing::PrintToString(loader.Errors());
    handler = world.Find("/Handler")->GetComponent<ClickCounter>();
  }
  // One frame with the pointer at a pixel, held or not.
  void Frame(bool down, Vec2 pixel) {
    // Input is handed over before the tick, so the tick sees this frame's pointer. A press or
    // release is the difference between two successive calls.
    InputState s;
    s.pointerDown = down;
    s.pointer = pixel;
    engine.input.BeginFrame(s, 1.0f / 30);
    world.Tick(1.0f / 30);
  }
};

TEST_F(UiTest, ClickIsPressAndReleaseOverTheSameButton) {
  struct Case {
    const char* name;
    Vec2 press, release;
    int clicks;
  };
  // In the first case both points lie in the part of the button left of the cover, pixels
  // 220..270, so moving while held still counts as a click.
  const Case cases[] = {
      {"press and release on the button", {240, 480}, {230, 470}, 1},
      {"press on the label child reaches the button", {250, 500}, {250, 500}, 1},
      {"press that leaves the button", {240, 480}, {100, 100}, 0},
      {"release over the button after a press elsewhere", {100, 100}, {240, 480}, 0},
      {"press on the image drawn over the button", {300, 480}, {300, 480}, 0},
  };
  for (const Case& c : cases) {
    handler->hits = 0;
    // Starts with the pointer up, so that the next frame is a fresh press.
    Frame(false, c.press);
    Frame(true, c.press);
    // Moves the pointer while it is still held, which separates the place of the press from the
    // place of the release.
    Frame(true, c.release);
    EXPECT_EQ(handler->hits, 0) << c.name << ": no click before the release";
    Frame(false, c.release);
    // A second frame with the pointer up shows that one release gives one click and not one per
    // frame.
    Frame(false, c.release);
    EXPECT_EQ(handler->hits, c.clicks) << c.name;
  }
}

TEST_F(UiTest, CodeListenersRunAfterAuthoredOnesAndNotWhenNotInteractable) {
  auto* button = world.Find("/Canvas/Button")->GetComponent<Button>();
  std::vector<int> order;
  // Records the hit count at the moment the listener runs: 1 if the authored listener went first,
  // 0 if it had not run yet.
  button->AddListener([&] { order.push_back(handler->hits); });
  Frame(true, {240, 480});
  Frame(false, {240, 480});
  EXPECT_EQ(order, (std::vector<int>{1}));  // the authored listener had already run

  button->interactable = false;
  Frame(true, {240, 480});
  Frame(false, {240, 480});
  // Still the single hit from the first click; the press and release on the disabled button added
  // none.
  EXPECT_EQ(handler->hits, 1);
}

TEST_F(UiTest, PointerOverUiOnlyOverActiveRaycastTargets) {
  struct Case {
    const char* name;
    Vec2 pixel;
    bool over;
  };
  // Canvas offsets are halved to get pixels: the image at y -400 is centred on 480 - 200 = 280,
  // the one at 400 on 680 and the one at 600 on 780. The button's lower left corner (220, 455)
  // counts as inside.
  const Case cases[] = {
      {"button image", {240, 480}, true},
      {"edge of the button", {220, 455}, true},
      {"just outside the button", {219, 455}, false},
      {"3D view", {100, 100}, false},
      {"image that takes no ray casts", {270, 280}, false},
      {"image under a group that blocks no ray casts", {270, 680}, false},
      {"inactive image", {270, 780}, false},
  };
  UiSystem& ui = UiOf(world);
  for (const Case& c : cases) EXPECT_EQ(ui.IsPointerOverUI(c.pixel), c.over) << c.name;

  std::vector<Graphic*> hits;
  // Hits come back front to back, the reverse of drawing order: the cover is a later sibling of
  // the button, and the label is the button's child and so lies over it.
  ui.RaycastAll({300, 480}, hits);
  ASSERT_EQ(hits.size(), 3u);  // cover, label, button image
  EXPECT_EQ(&hits[0]->Object(), world.Find("/Canvas/Cover"));
  EXPECT_EQ(&hits[1]->Object(), world.Find("/Canvas/Button/Label"));
  EXPECT_EQ(&hits[2]->Object(), world.Find("/Canvas/Button"));
}

TEST_F(UiTest, ClonedButtonIsClickableAndKeepsItsAuthoredListener) {
  SceneObject* clone = world.Clone(*world.Find("/Canvas/Button"), &world.Find("/Canvas")->Node());
  // Moves the copy away from the original, to a centre of 480 - 400 = 80 pixels, so the click
  // below can only come from the copy. Its listener still has to reach the one handler outside the
  // cloned subtree.
  clone->GetComponent<RectTransform>()->anchoredPosition = {0, -800};  // pixels y 55..105
  Frame(true, {240, 80});
  Frame(false, {240, 80});
  EXPECT_EQ(handler->hits, 1);
}

TEST(UiLayout, CanvasScalesFromItsReferenceResolution) {
  using M = ScreenMatchMode;
  struct Case {
    int width, height;
    M mode;
    float match, scale;
    bool turn = true;  // turnWithScreen
  };
  const Case cases[] = {
      {1080, 1920, M::MatchWidthOrHeight, 0.5f, 1},
      {540, 960, M::MatchWidthOrHeight, 0.5f, 0.5f},
      {1080, 960, M::MatchWidthOrHeight, 0, 1, false},
      {1080, 960, M::MatchWidthOrHeight, 1, 0.5f, false},
      {1080, 960, M::MatchWidthOrHeight, 0.5f, 0.70710677f, false},
      // Expand matches the width on a screen narrower than 9:16, the height on a wider one.
      {390, 844, M::Expand, 0, 390.0f / 1080},
      {768, 1024, M::Expand, 0, 1024.0f / 1920},
      {390, 844, M::Shrink, 0, 844.0f / 1920},
      // A screen on its side turns the reference resolution with it (1920x1080): the same
      // scale as the phone held upright.
      {844, 390, M::Expand, 0, 390.0f / 1080},
      {844, 390, M::Shrink, 0, 844.0f / 1920},
      {1920, 1080, M::MatchWidthOrHeight, 0.5f, 1},
      {844, 390, M::Expand, 0, 390.0f / 1920, false},
      {844, 390, M::Shrink, 0, 844.0f / 1080, false},
  };
  for (const Case& c : cases) {
    Engine engine;
    engine.screenWidth = c.width;
    engine.screenHeight = c.height;
    World world{engine};
    auto* canvas = world.AddComponent<Canvas>(*world.CreateObject("Canvas"));
    canvas->screenMatchMode = c.mode;
    canvas->matchWidthOrHeight = c.match;
    canvas->turnWithScreen = c.turn;
    EXPECT_NEAR(canvas->ScaleFactor(), c.scale, 1e-5f) << c.width << "x" << c.height << " " << c.match;
    EXPECT_NEAR(canvas->Size().x, c.width / c.scale, 1e-2f);
  }
}

// A tray of six buttons and a centred panel button, laid out as the game's are, on the phone
// screens players have, with and without a notch and a home bar: the tray across the bottom of
// an upright phone, a column of rows at the right side of a turned one.
constexpr const char* kPhoneLevel = R"({
  "objects": [
    {"name": "Canvas", "components": [{"type": "Canvas", "screenMatchMode": "Expand", "fitSafeArea": true}],
     "children": [
      {"name": "Tray", "components": [
        {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 0], "pivot": [0.5, 0],
         "anchoredPosition": [0, 40], "sizeDelta": [-60, 240]},
        {"type": "TurnedRect", "anchorMin": [1, 0.5], "anchorMax": [1, 0.5], "pivot": [1, 0.5],
         "anchoredPosition": [-30, 0], "sizeDelta": [350, 620]}], "children": [
        {"name": "Row", "components": [
          {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [-30, -20]},
          {"type": "HorizontalLayoutGroup", "spacing": 12, "wrap": true}], "children": [
          {"name": "B0", "components": [{"type": "RectTransform", "sizeDelta": [150, 180]}, {"type": "Image"}, {"type": "Button"}]},
          {"name": "B1", "components": [{"type": "RectTransform", "sizeDelta": [150, 180]}, {"type": "Image"}, {"type": "Button"}]},
          {"name": "B2", "components": [{"type": "RectTransform", "sizeDelta": [150, 180]}, {"type": "Image"}, {"type": "Button"}]},
          {"name": "B3", "components": [{"type": "RectTransform", "sizeDelta": [150, 180]}, {"type": "Image"}, {"type": "Button"}]},
          {"name": "B4", "components": [{"type": "RectTransform", "sizeDelta": [150, 180]}, {"type": "Image"}, {"type": "Button"}]},
          {"name": "B5", "components": [{"type": "RectTransform", "sizeDelta": [150, 180]}, {"type": "Image"}, {"type": "Button"}]}
        ]}]},
      {"name": "Next", "components": [
        {"type": "RectTransform", "anchoredPosition": [0, -300], "sizeDelta": [560, 180]},
        {"type": "Image"}, {"type": "Button"}]}
    ]}
  ]
})";

TEST(UiLayout, ExpandedCanvasKeepsEveryButtonInsideThePhoneScreensSafeArea) {
  struct Case {
    int width, height;
    ScreenInsets insets;
  };
  const Case cases[] = {
      {360, 800, {}},  {390, 844, {}}, {412, 915, {}}, {768, 1024, {}}, {844, 390, {}},
      {1170, 2532, {0, 0, 141, 102}},  // a notch and a home bar at 3 pixels a point
      {2532, 1170, {141, 141, 0, 63}},  // the same phone turned
  };
  RegisterPlatformTypes(TypeRegistry::Get());
  for (const Case& c : cases) {
    const std::string what = std::to_string(c.width) + "x" + std::to_string(c.height);
    Engine engine;
    engine.screenWidth = c.width;
    engine.screenHeight = c.height;
    engine.safeArea = c.insets;
    World world{engine};
    LevelLoader loader;
    ASSERT_TRUE(loader.LoadText(world, kPhoneLevel, "phone.json", ".")) << testing::PrintToString(loader.Errors());
    world.Tick(1 / 30.0f);
    UiSystem& ui = UiOf(world);
    const float scale = world.Find("/Canvas")->GetComponent<Canvas>()->ScaleFactor();
    Vec2 trayMin, traySize;
    world.Find("/Canvas/Tray")->GetComponent<RectTransform>()->CanvasRect(trayMin, traySize);
    const bool turned = c.width > c.height;
    for (const char* path : {"/Canvas/Tray/Row/B0", "/Canvas/Tray/Row/B5", "/Canvas/Next"}) {
      SceneObject* o = world.Find(path);
      Vec2 min, size;
      o->GetComponent<RectTransform>()->CanvasRect(min, size);
      if (o->Node().Parent()->Object().name == "Row") {
        for (int axis : {0, 1}) {
          EXPECT_GE(min[axis], trayMin[axis]) << what << " " << path << " sticks out of the tray";
          EXPECT_LE(min[axis] + size[axis], trayMin[axis] + traySize[axis]) << what << " " << path << " sticks out of the tray";
        }
        // Across the bottom upright; at the side, clear of the bottom, turned.
        const Vec2 centre = (min + size * 0.5f) * scale;
        if (turned) {
          EXPECT_GT(centre.x, 0.75f * static_cast<float>(c.width)) << what << " " << path;
          EXPECT_GT(min.y * scale, 0.15f * static_cast<float>(c.height)) << what << " " << path;
        } else {
          EXPECT_LT(centre.y, 0.2f * static_cast<float>(c.height)) << what << " " << path;
        }
      }
      min *= scale;
      size *= scale;
      EXPECT_GE(min.x, c.insets.left - 1e-3f) << what << " " << path;
      EXPECT_GE(min.y, c.insets.bottom - 1e-3f) << what << " " << path;
      EXPECT_LE(min.x + size.x, c.width - c.insets.right + 1e-3f) << what << " " << path;
      EXPECT_LE(min.y + size.y, c.height - c.insets.top + 1e-3f) << what << " " << path;
      // Presses find the button where it is drawn.
      EXPECT_EQ(ui.ButtonAt(min + size * 0.5f), o->GetComponent<Button>()) << what << " " << path;
    }
  }
}

TEST(UiLayout, SafeAreaInsetsLargerThanTheScreenLeaveAnEmptyCanvas) {
  Engine engine;
  engine.screenWidth = 100;
  engine.screenHeight = 200;
  // Opposite insets add up to more than the screen: 80 + 80 against a width of 100, and 150 + 150
  // against a height of 200.
  engine.safeArea = {80, 80, 150, 150};
  World world{engine};
  auto* canvas = world.AddComponent<Canvas>(*world.CreateObject("Canvas"));
  canvas->fitSafeArea = true;
  const UiFrame f = canvas->RootFrame();
  // The size stops at zero instead of going negative, where plain subtraction would give -60 by
  // -100.
  EXPECT_EQ(f.rectSize, Vec2(0, 0));
}

// The screen equals the reference resolution, so the scale is 1 and the expected numbers are plain
// canvas units. The rectangles are read without a tick, straight after the fields are set.
TEST(UiLayout, RectFollowsAnchorsPivotAndParentScale) {
  Engine engine;
  engine.screenWidth = 1080;
  engine.screenHeight = 1920;
  World world{engine};
  SceneObject* root = world.CreateObject("Canvas");
  world.AddComponent<Canvas>(*root);
  SceneObject* panel = world.CreateObject("Panel", &root->Node());
  auto* p = world.AddComponent<RectTransform>(*panel);
  p->anchorMin = {0, 0};
  p->anchorMax = {1, 1};
  // With anchors on opposite corners sizeDelta is added to the parent's size: 1080 - 80 = 1000 and
  // 1920 - 120 = 1800.
  p->sizeDelta = {-80, -120};  // stretched, inset by 40 and 60
  SceneObject* corner = world.CreateObject("Corner", &panel->Node());
  auto* c = world.AddComponent<RectTransform>(*corner);
  c->anchorMin = c->anchorMax = {1, 1};
  // The pivot is the corner's own top right, so the offset runs from the panel's top right (1040,
  // 1860) to that point, and the size extends left and down from it.
  c->pivot = {1, 1};
  c->anchoredPosition = {-10, -20};
  c->sizeDelta = {100, 50};

  Vec2 min, size;
  p->CanvasRect(min, size);
  EXPECT_EQ(min, Vec2(40, 60));
  EXPECT_EQ(size, Vec2(1000, 1800));
  c->CanvasRect(min, size);
  EXPECT_EQ(min, Vec2(1040 - 10 - 100, 1860 - 20 - 50));
  EXPECT_EQ(size, Vec2(100, 50));

  // Scaling the panel about its centre (540, 960) scales the child's offsets and size too.
  panel->Node().SetLocalScale({0.5f, 0.5f, 1});
  c->CanvasRect(min, size);
  // The unscaled corner (930, 1790) moves halfway towards the panel's centre, to (735, 1375).
  EXPECT_EQ(min, Vec2(540 + (930 - 540) * 0.5f, 960 + (1790 - 960) * 0.5f));
  EXPECT_EQ(size, Vec2(50, 25));
}

TEST(UiLayout, HorizontalLayoutCentresActiveChildrenInARow) {
  Engine engine;
  engine.screenWidth = 1080;
  engine.screenHeight = 1920;
  World world{engine};
  SceneObject* root = world.CreateObject("Canvas");
  world.AddComponent<Canvas>(*root);
  SceneObject* row = world.CreateObject("Row", &root->Node());
  world.AddComponent<RectTransform>(*row)->sizeDelta = {500, 200};  // canvas x 290..790
  auto* layout = world.AddComponent<HorizontalLayoutGroup>(*row);
  layout->spacing = 10;
  std::vector<RectTransform*> items;
  for (int i = 0; i < 4; ++i) {
    SceneObject* o = world.CreateObject("Item", &row->Node());
    items.push_back(world.AddComponent<RectTransform>(*o));
    items.back()->sizeDelta = {100, 80};
  }
  // Switched off before the first layout, so it should take neither width nor a gap.
  items[1]->Object().SetActive(false);
  world.Activate(*root);
  world.Tick(0.1f);

  // Three active items of 100 with two gaps of 10: 320 wide, from 290 + 90 = 380.
  const float expected[] = {380, 0, 490, 600};
  // Item 1 is inactive and skipped; the 0 at its index only keeps the others lined up with their
  // numbers.
  for (int i : {0, 2, 3}) {
    Vec2 min, size;
    items[static_cast<size_t>(i)]->CanvasRect(min, size);
    EXPECT_FLOAT_EQ(min.x, expected[i]) << i;
    EXPECT_FLOAT_EQ(min.y, 960 - 40) << i;
  }
}

// Seven items of 100 with gaps of 10 in a row 340 wide with wrap: rows of three, three and one,
// each centred, the block of rows centred in the rect's height.
TEST(UiLayout, WrappedRowFlowsIntoCentredRows) {
  Engine engine;
  engine.screenWidth = 1080;
  engine.screenHeight = 1920;
  World world{engine};
  SceneObject* root = world.CreateObject("Canvas");
  world.AddComponent<Canvas>(*root);
  SceneObject* row = world.CreateObject("Row", &root->Node());
  world.AddComponent<RectTransform>(*row)->sizeDelta = {340, 600};  // canvas x 370..710, y 660..1260
  auto* layout = world.AddComponent<HorizontalLayoutGroup>(*row);
  layout->spacing = 10;
  layout->wrap = true;
  std::vector<RectTransform*> items;
  for (int i = 0; i < 8; ++i) {
    SceneObject* o = world.CreateObject("Item", &row->Node());
    items.push_back(world.AddComponent<RectTransform>(*o));
    items.back()->sizeDelta = {100, i == 4 ? 120.0f : 80.0f};  // the second row is 120 high
  }
  items[3]->Object().SetActive(false);
  world.Activate(*root);
  world.Tick(0.1f);

  // Rows 80, 120, 80 high with two gaps: 300, from 960 + 150 = 1110 down.
  struct Expect {
    int item;
    float left, bottom;
  };
  const Expect expected[] = {
      {0, 370 + 10, 1110 - 80},       {1, 370 + 120, 1110 - 80},        {2, 370 + 230, 1110 - 80},
      {4, 370 + 10, 1020 - 60 - 60},  {5, 370 + 120, 1020 - 60 - 40},   {6, 370 + 230, 1020 - 60 - 40},
      {7, 370 + 120, 890 - 80},
  };
  for (const Expect& e : expected) {
    Vec2 min, size;
    items[static_cast<size_t>(e.item)]->CanvasRect(min, size);
    EXPECT_FLOAT_EQ(min.x, e.left) << e.item;
    EXPECT_FLOAT_EQ(min.y, e.bottom) << e.item;
  }
}

// A row of four items; the layout is redone only when something it reads changed, and a
// change shows in the placement at the next frame.
TEST(UiLayout, RowIsLaidOutAgainOnlyWhenSomethingItReadsChanged) {
  Engine engine;
  engine.screenWidth = 1080;
  engine.screenHeight = 1920;
  World world{engine};
  SceneObject* root = world.CreateObject("Canvas");
  // Fitting the safe area makes the canvas depend on the insets, which the safe area case below
  // needs.
  world.AddComponent<Canvas>(*root)->fitSafeArea = true;
  SceneObject* row = world.CreateObject("Row", &root->Node());
  world.AddComponent<RectTransform>(*row)->sizeDelta = {500, 200};  // canvas x 290..790
  world.AddComponent<HorizontalLayoutGroup>(*row)->spacing = 10;
  std::vector<RectTransform*> items;
  for (int i = 0; i < 4; ++i) {
    SceneObject* o = world.CreateObject("Item", &row->Node());
    items.push_back(world.AddComponent<RectTransform>(*o));
    items.back()->sizeDelta = {100, 80};
  }
  world.Activate(*root);
  UiSystem& ui = UiOf(world);
  auto frame = [&](bool down) {
    InputState s;
    s.pointerDown = down;
    s.pointer = {540, 960};  // over the row: presses test the pointer, which lays out if dirty
    engine.input.BeginFrame(s, 1.0f / 30);
    world.Tick(1.0f / 30);
  };
  // Left edge of an item in canvas units, as last placed.
  auto left = [&](size_t i) {
    Vec2 min, size;
    items[i]->CanvasRect(min, size);
    return min.x;
  };
  // Does the first layout, so the counts below start from a settled row.
  frame(false);
  EXPECT_FLOAT_EQ(left(0), 290 + 35);  // 4 x 100 + 3 x 10 = 430, centred in 500

  struct Case {
    const char* what;
    std::function<void()> change;
    float item3Left;  // where the last item is after the change
  };
  // The cases build on one another. Growing item 0 to 160 makes the row 160 + 300 + 30 = 490 wide,
  // with 5 units left on each side, so item 3 starts at 685. Without item 1 it is 380 wide with 60
  // on each side, and item 3 starts at 630. An item moved by hand is put back at 685. A value of
  // -1 leaves the placement unchecked and only counts the layout.
  const Case cases[] = {
      {"a child grows", [&] { items[0]->SetSizeDelta({160, 80}); }, 290 + 5 + 160 + 10 + 100 + 10 + 100 + 10},
      {"a child is switched off", [&] { items[1]->Object().SetActive(false); }, 290 + 60 + 160 + 10 + 100 + 10},
      {"a child is switched on", [&] { items[1]->Object().SetActive(true); }, 290 + 5 + 160 + 10 + 100 + 10 + 100 + 10},
      {"a child is moved by hand", [&] { items[3]->SetAnchoredPosition({0, 0}); }, 290 + 5 + 160 + 10 + 100 + 10 + 100 + 10},
      {"the screen turns", [&] { std::swap(engine.screenWidth, engine.screenHeight); }, -1},
      {"the safe area changes", [&] { engine.safeArea = {0, 0, 90, 30}; }, -1},
      {"the row is marked by hand", [&] { ui.MarkLayoutDirty(); }, -1},
  };
  for (const Case& c : cases) {
    const uint64_t before = ui.LayoutPasses();
    // The press in the middle makes the UI test the pointer, which would redo the layout if it
    // were still marked dirty.
    for (bool down : {false, true, false}) frame(down);
    EXPECT_EQ(ui.LayoutPasses(), before) << "steady frames before: " << c.what;
    c.change();
    frame(false);
    // Exactly one more pass: the change is picked up by the next frame, and the row is not laid
    // out twice for it.
    EXPECT_EQ(ui.LayoutPasses(), before + 1) << c.what;
    if (c.item3Left >= 0) {
      EXPECT_FLOAT_EQ(left(3), c.item3Left) << c.what;
    }
  }
  // A size set to what it is changes nothing.
  const uint64_t before = ui.LayoutPasses();
  // Setting the same value must not mark the layout dirty, or code that writes sizes every frame
  // would force a pass every frame.
  items[0]->SetSizeDelta(items[0]->sizeDelta);
  frame(false);
  EXPECT_EQ(ui.LayoutPasses(), before);
}

// Only ancestors and the object itself count. The panel has no group and passes the outer alpha on
// unchanged; the side image is a sibling of the inner group, so the 0.4 does not touch it.
TEST(UiAlpha, GroupAlphaMultipliesDownTheTree) {
  Engine engine;
  World world{engine};
  SceneObject* root = world.CreateObject("Canvas");
  world.AddComponent<Canvas>(*root);
  SceneObject* outer = world.CreateObject("Outer", &root->Node());
  auto* outerGroup = world.AddComponent<CanvasGroup>(*outer);
  outerGroup->alpha = 0.5f;
  SceneObject* panel = world.CreateObject("Panel", &outer->Node());
  SceneObject* inner = world.CreateObject("Inner", &panel->Node());
  world.AddComponent<CanvasGroup>(*inner)->alpha = 0.4f;
  auto* deep = world.AddComponent<Image>(*world.CreateObject("Deep", &inner->Node()));
  deep->color.a = 0.5f;
  auto* side = world.AddComponent<Image>(*world.CreateObject("Side", &panel->Node()));
  auto* self = world.AddComponent<Image>(*inner);  // the group's own object counts too

  // Outer group 0.5, inner group 0.4 and the image's own 0.5 give 0.1.
  EXPECT_FLOAT_EQ(deep->EffectiveAlpha(), 0.5f * 0.4f * 0.5f);
  EXPECT_FLOAT_EQ(side->EffectiveAlpha(), 0.5f);
  EXPECT_FLOAT_EQ(self->EffectiveAlpha(), 0.5f * 0.4f);
  // The next read has to show the new alpha at once, with no tick in between.
  outerGroup->alpha = 0;
  EXPECT_FLOAT_EQ(deep->EffectiveAlpha(), 0);
}

}  // namespace

namespace {

// A phone's least touch size: a button drawn smaller than 44 points square takes touches over
// 44 about its centre, in points whatever the pixel ratio; a larger one keeps its own rect.
TEST(UiLayout, ASmallButtonTakesTouchesOverTheLeastTouchSize) {
  struct Case {
    float pixelsPerPoint;
    Vec2 buttonUnits;  // on a 1080x1920 canvas shown on 540x960 pixels: half a pixel a unit
    float reachX;      // pixels from the centre that still hit, along x
  };
  const Case cases[] = {
      {1, {40, 40}, 22},     // 20 px drawn, 44 px of touch
      {2, {40, 40}, 44},     // 44 points are 88 px at 2x
      {1, {200, 40}, 50},    // wide enough already: its own 100 px
  };
  for (const Case& c : cases) {
    Engine engine;
    engine.pixelsPerPoint = c.pixelsPerPoint;
    World world{engine};
    SceneObject* root = world.CreateObject("Canvas");
    world.AddComponent<Canvas>(*root);
    SceneObject* b = world.CreateObject("Button", &root->Node());
    auto* rt = world.AddComponent<RectTransform>(*b);
    rt->sizeDelta = c.buttonUnits;
    world.AddComponent<Image>(*b);
    auto* button = world.AddComponent<Button>(*b);
    world.Activate(*root);
    UiSystem& ui = UiOf(world);
    const Vec2 centre(270, 480);
    const std::string what = std::to_string(c.pixelsPerPoint) + " px/pt";
    EXPECT_EQ(ui.ButtonAt(centre + Vec2(c.reachX - 0.5f, 0)), button) << what;
    EXPECT_EQ(ui.ButtonAt(centre + Vec2(c.reachX + 0.5f, 0)), nullptr) << what;
    EXPECT_EQ(ui.ButtonAt(centre - Vec2(0, 21.5f * c.pixelsPerPoint)), button) << what;
  }
}

}  // namespace
