#include "game/flow/flow_types.h"

#include "game/flow/game_manager.h"
#include "game/flow/ui_manager.h"
#include "game/flow/progress_bar.h"
#include "game/flow/situation_hint.h"
#include "game/flow/start_hint.h"
#include "platform/scene/type_info.h"

void RegisterFlowTypes(TypeRegistry& registry) {
  registry.Add<GameManager>();
  registry.Add<UIManager>();
  // What the screen tells a new player.
  registry.Add<StartHint>();
  registry.Add<ProgressBar>();
  registry.Add<SituationHint>();
}
