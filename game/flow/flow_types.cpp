/*
 * Adds the game manager, the UI manager and the go cue to the given type registry.
 */
#include "game/flow/flow_types.h"

#include "game/flow/game_manager.h"
#include "game/flow/go_cue.h"
#include "game/flow/ui_manager.h"
#include "platform/scene/type_info.h"

void RegisterFlowTypes(TypeRegistry& registry) {
  registry.Add<GameManager>();
  registry.Add<UIManager>();
  registry.Add<GoCue>();
}
