/*
 * Turns screen pixels into canvas units for one UI root and builds the frame its children are laid
 * out in. Screen canvases derive their sizes from ScaleFactor, which first asks Turned which way
 * the reference resolution lies. Results are computed from the engine's current screen on each
 * call, so a resize or rotation needs no notification here.
 */
#include "platform/ui/canvas.h"

#include <algorithm>
#include <cmath>

#include <glm/common.hpp>

#include "platform/scene/engine.h"
#include "platform/scene/scene_object.h"
#include "platform/scene/world_clock.h"
#include "platform/scene/world_systems.h"
#include "platform/ui/ui_system.h"

void Canvas::Reflect(Reflector& r) {
  r("renderMode", renderMode);
  r("referenceResolution", referenceResolution, FieldBounds{1, 10000});
  r("screenMatchMode", screenMatchMode);
  r("matchWidthOrHeight", matchWidthOrHeight, FieldBounds{0, 1});
  r("fitSafeArea", fitSafeArea);
  r("sortOrder", sortOrder, FieldBounds{-1000, 1000});
  r("turnWithScreen", turnWithScreen);
  r("minTextPoints", minTextPoints, FieldBounds{0, 100});
  r("minTouchPoints", minTouchPoints, FieldBounds{0, 200});
}

float Canvas::MinTextPixels() const {
  return IsWorld() ? 0 : minTextPoints * EngineOf(GetWorld()).pixelsPerPoint;
}

float Canvas::MinTouchUnits() const {
  return IsWorld() ? 0 : minTouchPoints * EngineOf(GetWorld()).pixelsPerPoint / ScaleFactor();
}

void Canvas::TouchRect(Vec2& min, Vec2& size) const {
  const float least = MinTouchUnits();
  const Vec2 grown = glm::max(size, Vec2(least));
  // Shifting by half the growth keeps the centre: a width of 20 grown to 44 moves min.x by -12.
  // This needs the old size, so size is assigned last.
  min -= (grown - size) * 0.5f;
  size = grown;
}

void Canvas::OnEnable() { UiOf(GetWorld()).AddCanvas(this); }

void Canvas::OnDisable() {
  if (UiSystem* ui = GetSystem<UiSystem>(GetWorld())) ui->RemoveCanvas(this);
}

bool Canvas::Turned() const {
  if (IsWorld() || !turnWithScreen) return false;
  const Engine& e = EngineOf(GetWorld());
  // A square screen counts as not wide, so it turns only a landscape reference.
  return (e.screenWidth > e.screenHeight) != (referenceResolution.x > referenceResolution.y);
}

float Canvas::ScaleFactor() const {
  if (IsWorld()) return 1;
  const Engine& e = EngineOf(GetWorld());
  // Keeps zero out of the divisions and logarithms below, and out of callers that divide by the
  // result.
  if (e.screenWidth <= 0 || e.screenHeight <= 0 || referenceResolution.x <= 0 ||
      referenceResolution.y <= 0)
    return 1;
  Vec2 reference = referenceResolution;
  if (Turned()) reference = Vec2(reference.y, reference.x);
  const float byWidth = static_cast<float>(e.screenWidth) / reference.x;
  const float byHeight = static_cast<float>(e.screenHeight) / reference.y;
  switch (screenMatchMode) {
    case ScreenMatchMode::Expand: return std::min(byWidth, byHeight);
    case ScreenMatchMode::Shrink: return std::max(byWidth, byHeight);
    case ScreenMatchMode::MatchWidthOrHeight: break;
  }
  // Ratios 2 and 0.5 at match 0.5 have logs 1 and -1, giving scale 1; a linear blend would give
  // 1.25.
  return std::exp2(math::Lerp(std::log2(byWidth), std::log2(byHeight), math::Clamp01(matchWidthOrHeight)));
}

Vec2 Canvas::Size() const {
  // No endless recursion: RootFrame calls Size only for screen canvases.
  if (IsWorld()) return RootFrame().rectSize;
  const Engine& e = EngineOf(GetWorld());
  return Vec2(static_cast<float>(e.screenWidth), static_cast<float>(e.screenHeight)) / ScaleFactor();
}

UiFrame Canvas::RootFrame() const {
  UiFrame f;
  if (IsWorld()) {
    const RectTransform* rt = Object().GetComponent<RectTransform>();
    f.rectSize = rt ? rt->sizeDelta : referenceResolution;
    f.rectMin = -f.rectSize * (rt ? rt->pivot : Vec2(0.5f, 0.5f));
    return f;
  }
  f.rectSize = Size();
  f.turned = Turned();
  if (!fitSafeArea) return f;
  const ScreenInsets& in = EngineOf(GetWorld()).safeArea;
  const float k = 1 / ScaleFactor();
  // Insets larger than the screen (a bad report) leave an empty rectangle, never a negative one.
  f.rectMin = Vec2(std::max(0.0f, in.left), std::max(0.0f, in.bottom)) * k;
  // rectMin already holds the left and bottom insets in canvas units.
  f.rectSize = glm::max(f.rectSize - f.rectMin - Vec2(std::max(0.0f, in.right), std::max(0.0f, in.top)) * k, Vec2(0));
  return f;
}
