#include "platform/ui/ui_types.h"

#include "platform/scene/type_info.h"
#include "platform/ui/canvas_group.h"

void RegisterUiTypes(TypeRegistry& registry) { registry.Add<CanvasGroup>(); }
