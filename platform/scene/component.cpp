/*
 * Reaches the world through the owning object, so object_ must already be set.
 */
#include "platform/scene/component.h"

#include "platform/scene/scene_object.h"

World& Component::GetWorld() const { return object_->GetWorld(); }
