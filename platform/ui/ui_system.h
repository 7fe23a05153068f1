#pragma once
#include <cstdint>
#include <vector>

#include "platform/core/math.h"
#include "platform/scene/world_system.h"
#include "platform/ui/ui_renderer.h"

class Button;
class Canvas;
class Graphic;
class SceneObject;
class Text;
class World;
struct UiFrame;

// The UI event system: routes pointer presses and releases to buttons (in the input phase,
// after the input snapshot) and answers which UI elements of the screen canvases lie under a
// screen point (world canvases and scene labels are never hit). Layout groups are applied
// before a pointer test and before drawing when something they read changed since the last
// pass (see MarkLayoutDirty): a steady frame lays nothing out. Its renderer draws the screen canvases over
// every camera's picture and the world canvases and scene labels into the cameras' pictures.
//
// Order: canvases by sortOrder, equal orders in activation order; inside a canvas, a node
// before its children, siblings in their order. Later means drawn on top.
class UiSystem : public WorldSystem {
 public:
  explicit UiSystem(World& world);
  void RunPhase(FramePhase phase) override;
  // Every raycast target under the screen point (pixels, origin bottom left), topmost first.
  // Only active elements count; a CanvasGroup with blocksRaycasts off hides its subtree.
  void RaycastAll(Vec2 screen, std::vector<Graphic*>& out);
  bool IsPointerOverUI(Vec2 screen);
  // The button that a press at the screen point reaches: the one on the topmost hit or on its
  // nearest ancestor; nullptr if the topmost hit has none.
  Button* ButtonAt(Vec2 screen);

  void AddCanvas(Canvas* canvas);
  void RemoveCanvas(Canvas* canvas);
  // Active canvases in drawing order (screen and world ones).
  const std::vector<Canvas*>& Canvases() const { return canvases_; }
  // Active texts with no canvas above them (see Text), in activation order.
  void AddSceneLabel(Text* text);
  void RemoveSceneLabel(Text* text);
  const std::vector<Text*>& SceneLabels() const { return labels_; }
  // Applies every active layout group when the layout is dirty or the screen's size or safe
  // area changed since the last pass; otherwise does nothing.
  void Layout();
  // What a layout group reads changed: a rect's size, anchors or pivot (the RectTransform
  // setters call this), an element's activity (their OnEnable / OnDisable), a canvas come or
  // gone, or anything else code changed by hand (a field written directly, a reparented
  // element that stayed active).
  void MarkLayoutDirty() { layoutDirty_ = true; }
  // Layout passes run so far, for tests of the above.
  uint64_t LayoutPasses() const { return layoutPasses_; }
  Button* Pressed() const { return pressed_; }

 private:
  void RoutePointer();
  void LayoutTree(SceneObject& o);
  // A button's rect counts at least its canvas's least touch size.
  void CollectHits(SceneObject& o, const UiFrame& parent, Vec2 point, const Canvas& root);

  World& world_;
  std::vector<Canvas*> canvases_;
  std::vector<Text*> labels_;
  std::vector<Graphic*> hits_;       // answers of the internal tests
  std::vector<Graphic*> collected_;  // scratch: hits in drawing order
  Button* pressed_ = nullptr;
  bool layoutDirty_ = true;
  uint64_t layoutPasses_ = 0;
  // The screen the last pass laid out for.
  int laidOutWidth_ = 0, laidOutHeight_ = 0;
  float laidOutInsets_[4] = {0, 0, 0, 0};  // left, right, top, bottom
  UiRenderer renderer_{*this};
};

UiSystem& UiOf(World& world);
// Marks the world's UI layout dirty, if the world has a UI.
void MarkUiLayoutDirty(const World& world);
