/*
 * Fills the given registry by passing it to the render, physics, UI, camera rig and particle
 * registration functions in turn, keeping no state itself.
 */
#include "platform/level/platform_types.h"

#include "platform/camera_rig/camera_rig_types.h"
#include "platform/particles/particles_types.h"
#include "platform/physics/physics_types.h"
#include "platform/render/render_types.h"
#include "platform/scene/type_info.h"
#include "platform/ui/ui_types.h"

void RegisterPlatformTypes(TypeRegistry& registry) {
  RegisterRenderTypes(registry);
  RegisterPhysicsTypes(registry);
  RegisterUiTypes(registry);
  RegisterCameraRigTypes(registry);
  RegisterParticlesTypes(registry);
}
