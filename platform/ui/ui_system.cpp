#include "platform/ui/ui_system.h"

#include <algorithm>

#include "platform/render/render_system.h"
#include "platform/scene/engine.h"
#include "platform/scene/scene_object.h"
#include "platform/scene/world_clock.h"
#include "platform/scene/world_systems.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/graphic.h"
#include "platform/ui/horizontal_layout_group.h"
#include "platform/ui/rect_transform.h"

UiSystem::UiSystem(World& world) : world_(world) {
  hits_.reserve(32);
  labels_.reserve(64);
  canvases_.reserve(64);  // world canvases over pooled objects come and go in play
  collected_.reserve(32);
  // The render system outlives no world; it is never asked to draw after this system is gone.
  GetOrAddSystem<RenderSystem>(world).AddOverlay(&renderer_);
}

UiSystem& UiOf(World& world) { return GetOrAddSystem<UiSystem>(world); }

void MarkUiLayoutDirty(const World& world) {
  if (UiSystem* ui = GetSystem<UiSystem>(world)) ui->MarkLayoutDirty();
}

void UiSystem::RunPhase(FramePhase phase) {
  if (phase == FramePhase::Input) RoutePointer();
  // Also without a GPU, so that placements read by code or dumped are those of the layout.
  if (phase == FramePhase::Render) Layout();
}

void UiSystem::AddCanvas(Canvas* canvas) {
  if (std::find(canvases_.begin(), canvases_.end(), canvas) != canvases_.end()) return;
  // After every canvas of the same or a lower order: equal orders keep activation order.
  auto at = std::upper_bound(canvases_.begin(), canvases_.end(), canvas,
                             [](const Canvas* a, const Canvas* b) { return a->sortOrder < b->sortOrder; });
  canvases_.insert(at, canvas);
  layoutDirty_ = true;
}

void UiSystem::RemoveCanvas(Canvas* canvas) {
  auto it = std::find(canvases_.begin(), canvases_.end(), canvas);
  if (it != canvases_.end()) canvases_.erase(it);
  layoutDirty_ = true;
}

void UiSystem::AddSceneLabel(Text* text) {
  if (std::find(labels_.begin(), labels_.end(), text) == labels_.end()) labels_.push_back(text);
}

void UiSystem::RemoveSceneLabel(Text* text) {
  auto it = std::find(labels_.begin(), labels_.end(), text);
  if (it != labels_.end()) labels_.erase(it);
}

void UiSystem::Layout() {
  // The screen is the root of every screen canvas's rect: a turned phone or a new safe area
  // changes every row's width.
  const Engine& e = EngineOf(world_);
  const float insets[4] = {e.safeArea.left, e.safeArea.right, e.safeArea.top, e.safeArea.bottom};
  if (e.screenWidth != laidOutWidth_ || e.screenHeight != laidOutHeight_ ||
      !std::equal(insets, insets + 4, laidOutInsets_))
    layoutDirty_ = true;
  if (!layoutDirty_) return;
  // Cleared first: the groups write their children's placement without marking it again.
  layoutDirty_ = false;
  ++layoutPasses_;
  laidOutWidth_ = e.screenWidth;
  laidOutHeight_ = e.screenHeight;
  std::copy(insets, insets + 4, laidOutInsets_);
  for (Canvas* c : canvases_) LayoutTree(c->Object());
}

void UiSystem::LayoutTree(SceneObject& o) {
  // A parent is laid out before its children, so nested rows see their final size.
  if (auto* h = o.GetComponent<HorizontalLayoutGroup>()) h->Apply();
  for (SceneNode* child : o.Node().Children())
    if (child->Object().ActiveInHierarchy()) LayoutTree(child->Object());
}

void UiSystem::CollectHits(SceneObject& o, const UiFrame& parent, Vec2 point, const Canvas& root) {
  if (const CanvasGroup* g = o.GetComponent<CanvasGroup>(); g && !g->blocksRaycasts) return;
  const RectTransform* rt = o.GetComponent<RectTransform>();
  const Canvas* canvas = o.GetComponent<Canvas>();
  const UiFrame frame = canvas ? canvas->RootFrame() : rt ? rt->FrameIn(parent) : parent;
  Vec2 min, size;
  frame.CanvasRect(min, size);
  if (o.GetComponent<Button>()) root.TouchRect(min, size);
  const bool inside =
      point.x >= min.x && point.x <= min.x + size.x && point.y >= min.y && point.y <= min.y + size.y;
  if (inside) {
    for (const auto& c : o.Components()) {
      auto* graphic = ComponentCast<Graphic>(c.get());
      if (graphic && graphic->raycastTarget) collected_.push_back(graphic);
    }
  }
  for (SceneNode* child : o.Node().Children())
    if (child->Object().ActiveInHierarchy()) CollectHits(child->Object(), frame, point, root);
}

void UiSystem::RaycastAll(Vec2 screen, std::vector<Graphic*>& out) {
  Layout();
  collected_.clear();
  for (Canvas* c : canvases_)
    if (!c->IsWorld()) CollectHits(c->Object(), c->RootFrame(), c->ScreenToCanvas(screen), *c);
  // Collected in drawing order; the last drawn is the topmost.
  out.assign(collected_.rbegin(), collected_.rend());
}

bool UiSystem::IsPointerOverUI(Vec2 screen) {
  RaycastAll(screen, hits_);
  return !hits_.empty();
}

Button* UiSystem::ButtonAt(Vec2 screen) {
  RaycastAll(screen, hits_);
  if (hits_.empty()) return nullptr;
  for (const SceneNode* n = &hits_.front()->Node(); n; n = n->Parent()) {
    const SceneObject& o = n->Object();
    if (auto* b = o.GetComponent<Button>()) return b;
    if (o.GetComponent<Canvas>()) break;
  }
  return nullptr;
}

void UiSystem::RoutePointer() {
  const Input& input = EngineOf(world_).input;
  if (input.GetMouseButtonDown(0)) pressed_ = ButtonAt(input.MousePosition());
  if (!input.GetMouseButtonUp(0)) return;
  Button* pressed = pressed_;
  pressed_ = nullptr;
  // A click: released over the button that took the press.
  if (!pressed || !pressed->interactable || !pressed->Object().ActiveInHierarchy()) return;
  if (ButtonAt(input.MousePosition()) == pressed) pressed->Click();
}
