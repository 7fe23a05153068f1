#pragma once
#include <vector>

#include "platform/core/math.h"
#include "platform/scene/world_system.h"

class Graphic;
class World;

// The UI event system: routes pointer presses and releases to buttons (in the input phase)
// and answers which UI elements lie under a screen point. It also lays out and draws canvases.
class UiSystem : public WorldSystem {
 public:
  explicit UiSystem(World& world);
  void RunPhase(FramePhase phase) override;
  // Every raycast target under the screen point (pixels, origin bottom left), topmost first.
  void RaycastAll(Vec2 screen, std::vector<Graphic*>& out);
  bool IsPointerOverUI(Vec2 screen);

 private:
  World& world_;
  std::vector<Graphic*> hits_;
  Graphic* pressed_ = nullptr;
};

UiSystem& UiOf(World& world);
