#include "game/score/score_types.h"

#include "game/score/score_keeper.h"
#include "platform/scene/type_info.h"

void RegisterScoreTypes(TypeRegistry& registry) { registry.Add<ScoreKeeper>(); }
