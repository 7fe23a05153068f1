#include "game/closets/closets_types.h"

#include "game/closets/suitcase.h"
#include "platform/scene/type_info.h"

void RegisterClosetsTypes(TypeRegistry& registry) {
  registry.Add<Suitcase>();
}
