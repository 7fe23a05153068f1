#pragma once
#include <span>

#include "platform/core/math.h"
#include "platform/scene/component.h"

class RenderTarget;
class World;

enum class ClearMode { Color, DepthOnly, Nothing };
inline std::span<const char* const> EnumNames(ClearMode) {
  static const char* const names[] = {"Color", "DepthOnly", "Nothing"};
  return names;
}

// Draws the layers in cullingMask, into targetTexture or the screen. Cameras with a target
// draw first, then the screen cameras, each group by depth.
class Camera : public Component {
 public:
  COMPONENT_TYPE(Camera, Component)
  void Reflect(Reflector& r) override;
  void CheckLevel(LevelCheck& check) const override;

  float fieldOfView = 60;  // vertical, degrees
  bool orthographic = false;
  float orthographicSize = 5;  // half height
  float nearClip = 0.1f;
  float farClip = 500;
  ClearMode clearMode = ClearMode::Color;
  Rgba background{0.2f, 0.3f, 0.4f, 1};
  uint32_t cullingMask = 0xFFFFFFFFu;
  RenderTarget* targetTexture = nullptr;
  float depth = 0;
  bool depthTexture = false;  // also render a depth texture (depth-texture mode)
  bool enabled = true;
  // Not authored: set by whoever owns a camera with a target when drawing it would change none
  // of the target's pixels (it clears no colour and nothing it would draw is showing). The
  // renderer then skips it, so a camera waiting for its use costs nothing per frame.
  bool idle = false;

  // The first enabled camera tagged "MainCamera" that is active; nullptr if none.
  static Camera* Main(World& world);

  float Aspect() const;
  Mat4 Projection() const;
  Mat4 View() const;
  // Screen pixels (origin bottom left) <-> world. z is the distance in front of the camera
  // along its forward axis (negative behind it).
  Vec3 WorldToScreenPoint(Vec3 world) const;
  // A ray from the camera through a screen pixel: origin (on the near plane) and unit direction.
  void ScreenPointToRay(Vec2 screen, Vec3& origin, Vec3& direction) const;
  // The pixel size of what it draws into: its target texture, else the engine's screen.
  Vec2 PixelSize() const;

  void OnEnable() override;
  void OnDisable() override;
};
