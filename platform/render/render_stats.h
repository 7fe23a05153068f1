#pragma once

// What the last frame cost the GPU interface.
struct RenderStats {
  int drawCalls = 0;  // every glDraw* of the frame: scene batches, shadow, sky, overlays
  int triangles = 0;
  int objects = 0;    // meshes and sprites drawn after culling (shadow casters aside)
  int culled = 0;     // meshes outside their camera's view
  int shadowDraws = 0;   // of drawCalls: into the shadow map
  int overlayDraws = 0;  // of drawCalls: UI, labels, particles, gizmos
};
