/*
 * Follows the target without smoothing; with no target the node stays put.
 */
#include "game/ironing/ironing_cam.h"

#include "platform/scene/scene_node.h"

void IroningCam::OnUpdate() {
  if (!ironing) return;
  const Vec3 p = ironing->Position();
  pos = Vec3(0, p.y, p.z);
  Node().SetPosition(pos);
}
