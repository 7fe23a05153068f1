/*
 * Holds the one process-wide type registry, built on the first Get call.
 */
#include "platform/scene/type_info.h"

TypeRegistry& TypeRegistry::Get() {
  static TypeRegistry registry;
  return registry;
}
