#include "game/feedback/feedback_types.h"

#include "game/feedback/death_tumble.h"
#include "game/feedback/go_cue.h"
#include "game/feedback/pop_labels.h"
#include "game/feedback/screen_fx.h"
#include "platform/scene/type_info.h"

void RegisterFeedbackTypes(TypeRegistry& registry) {
  registry.Add<DeathTumble>();
  registry.Add<GoCue>();
  registry.Add<PopLabels>();
  registry.Add<ScreenFx>();
}
