#include "platform/scene/component.h"

#include "platform/scene/scene_object.h"

SceneNode& Component::Node() const { return object_->Node(); }
World& Component::GetWorld() const { return object_->GetWorld(); }
