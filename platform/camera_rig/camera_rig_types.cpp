#include "platform/camera_rig/camera_rig_types.h"

#include "platform/scene/type_info.h"

void RegisterCameraRigTypes(TypeRegistry& registry) { (void)registry; }
