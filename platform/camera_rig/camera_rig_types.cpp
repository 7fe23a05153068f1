/*
 * Hands the rig's component classes to the type registry one by one; a new component of this
 * module needs its own line here.
 */
#include "platform/camera_rig/camera_rig_types.h"

#include "platform/camera_rig/camera_brain.h"
#include "platform/camera_rig/screen_framing.h"
#include "platform/camera_rig/third_person_follow.h"
#include "platform/camera_rig/virtual_camera.h"
#include "platform/scene/type_info.h"

void RegisterCameraRigTypes(TypeRegistry& registry) {
  registry.Add<VirtualCamera>();
  registry.Add<ThirdPersonFollow>();
  registry.Add<CameraBrain>();
  registry.Add<ScreenFraming>();
}
