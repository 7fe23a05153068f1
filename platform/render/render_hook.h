#pragma once

class Camera;
class RenderContext;

// A module that draws on top of the scene (particles, UI). Hooks are called only when a GPU
// device exists; they draw through the RenderContext (see gpu_device.h).
class RenderHook {
 public:
  virtual ~RenderHook() = default;
  // After a camera drew its scene, with that camera's view and projection current and its
  // target bound: world-space billboards, particles.
  virtual void AfterCamera(RenderContext& /*ctx*/, const Camera& /*camera*/) {}
  // After every camera, on the screen, in pixels with the origin at the bottom left: UI.
  virtual void AfterCameras(RenderContext& /*ctx*/) {}
};
