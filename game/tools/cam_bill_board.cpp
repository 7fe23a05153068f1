#include "game/tools/cam_bill_board.h"

#include "platform/render/camera.h"
#include "platform/scene/scene_object.h"

void CamBillBoard::OnUpdate() {
  const Camera* camera = Camera::Main(GetWorld());
  if (!camera) return;
  const Vec3 cam = camera->Node().Position();
  const Vec3 own = Node().Position();
  dir = Vec3(cam.x - own.x, 0, cam.z - own.z);
  // Straight below or above the camera dir is zero, and the look rotation gives the identity.
  Node().SetRotation(math::LookRotation(dir, Vec3(0, 1, 0)));
}
