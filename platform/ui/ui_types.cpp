#include "platform/ui/ui_types.h"

#include "platform/scene/type_info.h"

void RegisterUiTypes(TypeRegistry& registry) { (void)registry; }
