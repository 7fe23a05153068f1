#pragma once
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "platform/core/math.h"

class Camera;
class RenderContext;
class RenderSystem;
class RenderTarget;
class Texture;
class GlRenderer;
struct RenderStats;

// The GPU: draws a world's cameras and overlays with OpenGL 3.3 core or GLES 3.0 (one shader
// source, its version line chosen at run time). It needs a current GL context for its whole
// life; the Engine points to it (Engine::gpu) while it lives. Meshes and textures are uploaded
// when their version changes; a frame allocates nothing once every asset has been seen.
class GpuDevice {
 public:
  // Null (with the reason in error) when the current context lacks what is needed.
  static std::unique_ptr<GpuDevice> Create(std::string& error);
  ~GpuDevice();
  GpuDevice(const GpuDevice&) = delete;
  GpuDevice& operator=(const GpuDevice&) = delete;

  bool IsGles() const;
  // What the screen is this frame: the context's default framebuffer, or (offscreen, for a
  // headless context) a colour + depth buffer of this size that the device owns.
  void SetScreen(int width, int height, bool offscreen);
  int ScreenWidth() const;
  int ScreenHeight() const;

  // Draws the cameras in the given order, each followed by the overlays' AfterCamera, then
  // the overlays' AfterCameras and the gizmos (when shown) on the screen. RenderSystem calls it.
  // Cameras with a target always draw (the game reads them); the screen's cameras and overlays
  // only when the screen is wanted or a screenshot is queued. With targets false only the
  // screen is drawn (a picture of the frame that is over, targets left as they are).
  void Render(RenderSystem& system, std::span<Camera* const> order, bool targets = true);

  // The GPU contents of a render target into its CPU pixels (false if it was never drawn).
  bool ReadBack(RenderTarget& target);
  // The screen as RGBA8, bottom row first, resized to the screen.
  bool ReadScreen(Texture& out);
  // Copies a texture into a render target, stretched to fill it.
  bool Blit(const Texture& source, RenderTarget& target);
  // Draw calls, triangles and objects of the last Render.
  const RenderStats& Stats() const;
  // Compiles every variant of the scene shader now, rather than as draws first need them;
  // false with the first error (a check for tests: a start compiles only what it draws).
  bool BuildEveryShader(std::string& error);
  // Frees every GPU copy (after a level went away); what is drawn again is uploaded again.
  void ReleaseResources();

  // Files asked for by Screenshot::Capture, written after the next frame is drawn.
  void QueueScreenshot(std::string path);
  // Writes the queued screenshots from the screen as it is now; the number written.
  int WriteQueuedScreenshots();

  // Debug shapes of the behaviours (OnDrawGizmos), drawn over the main camera's picture.
  bool showGizmos = false;
  // Whether the CPU should draw the small targets it knows how to (the ironing's paint) instead
  // of this device: true on a software rasteriser (llvmpipe, SwiftShader), where a draw through
  // the driver (binning, threads, a finish to read it back) costs far more than the few
  // thousand pixels a brush stamp changes. The target's pixels are then uploaded only when a
  // drawn picture shows them. Tests clear it to exercise the GPU's own drawing.
  bool cpuDrawsTargets = false;
  // Whether anything shows or reads this frame's screen. A headless main loop clears it for
  // frames nobody looks at, so they cost only what the game itself reads (paint targets).
  bool screenWanted = true;

 private:
  GpuDevice() = default;
  std::unique_ptr<GlRenderer> gl_;
  std::vector<std::string> shots_;
};
