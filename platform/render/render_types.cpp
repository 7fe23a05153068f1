#include "platform/render/render_types.h"

#include "platform/scene/type_info.h"

void RegisterRenderTypes(TypeRegistry& registry) { (void)registry; }
