#include "game/hud/hud_types.h"

#include "game/hud/progress_bar.h"
#include "game/hud/situation_hint.h"
#include "game/hud/start_hint.h"
#include "platform/scene/type_info.h"

void RegisterHudTypes(TypeRegistry& registry) {
  // What the screen tells a new player.
  registry.Add<StartHint>();
  registry.Add<ProgressBar>();
  registry.Add<SituationHint>();
}
