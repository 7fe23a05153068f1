/*
 * Hands the mesh renderer, sprite renderer, camera, light and fog types to the registry; a new
 * component type needs its own line here.
 */
#include "platform/render/render_types.h"

#include "platform/render/camera.h"
#include "platform/render/fog.h"
#include "platform/render/light.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/sprite_renderer.h"
#include "platform/scene/type_info.h"

void RegisterRenderTypes(TypeRegistry& registry) {
  registry.Add<MeshRenderer>();
  registry.Add<SpriteRenderer>();
  registry.Add<Camera>();
  registry.Add<DirectionalLight>();
  registry.Add<Fog>();
}
