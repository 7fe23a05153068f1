#pragma once
#include <vector>

#include "platform/scene/world_system.h"

class IroningController;
class World;

// The ironing's paint camera drawn on the CPU when there is no GPU, so that a garment is
// pressed the same with or without one. Before the cameras draw, for each iron whose paint camera
// is active, the target's pixels get what the GPU would draw there: the camera's clear, the
// seeding background quad with its texture, then the brush sprite blended over it. Pixels whose
// centre lies inside a quad are covered (a quad's far edges excluded), textures are sampled at
// the pixel centre, and colours are rounded to bytes as the GPU writes them. It draws in
// place of a software GPU too (GpuDevice::cpuDrawsTargets), for which it is far cheaper; with
// another GPU it does nothing. With or without one, a paint camera with nothing to draw (no
// colour cleared, neither quad showing) is set idle for the frame, so the station costs
// nothing while it is not in use.
class PaintRaster : public WorldSystem {
 public:
  explicit PaintRaster(World& world);
  void RunPhase(FramePhase phase) override;

  // Called by an iron at its start; an iron is drawn while its object exists.
  void Watch(IroningController& iron);
  // One frame of the iron's paint camera into its target, whatever the GPU.
  static void Draw(const IroningController& iron);
  // Whether that frame would change any pixel of the target.
  static bool Draws(const IroningController& iron);

 private:
  // Whether the paint is drawn here this frame rather than by the GPU.
  bool OnCpu() const;
  World& world_;
  std::vector<IroningController*> irons_;
};
