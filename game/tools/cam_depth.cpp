/*
 * Switches on the main camera's depth texture once, at start.
 */
#include "game/tools/cam_depth.h"

#include "platform/render/camera.h"

void CamDepth::OnStart() {
  if (Camera* camera = Camera::Main(GetWorld())) camera->depthTexture = true;
}
