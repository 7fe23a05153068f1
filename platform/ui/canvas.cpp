#include "platform/ui/canvas.h"

#include <cmath>

#include "platform/scene/world.h"
#include "platform/ui/ui_system.h"

void Canvas::Reflect(Reflector& r) {
  r("referenceResolution", referenceResolution);
  r("matchWidthOrHeight", matchWidthOrHeight);
  r("sortOrder", sortOrder);
}

void Canvas::OnEnable() { UiOf(GetWorld()).AddCanvas(this); }

void Canvas::OnDisable() {
  if (UiSystem* ui = GetWorld().GetSystem<UiSystem>()) ui->RemoveCanvas(this);
}

float Canvas::ScaleFactor() const {
  const Engine& e = GetWorld().GetEngine();
  if (e.screenWidth <= 0 || e.screenHeight <= 0 || referenceResolution.x <= 0 ||
      referenceResolution.y <= 0)
    return 1;
  const float logW = std::log2(static_cast<float>(e.screenWidth) / referenceResolution.x);
  const float logH = std::log2(static_cast<float>(e.screenHeight) / referenceResolution.y);
  return std::exp2(math::Lerp(logW, logH, math::Clamp01(matchWidthOrHeight)));
}

Vec2 Canvas::Size() const {
  const Engine& e = GetWorld().GetEngine();
  return Vec2(static_cast<float>(e.screenWidth), static_cast<float>(e.screenHeight)) / ScaleFactor();
}

UiFrame Canvas::RootFrame() const {
  UiFrame f;
  f.rectSize = Size();
  return f;
}
