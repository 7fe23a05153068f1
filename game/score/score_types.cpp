/*
 * Adds the score keeper and the result panel to the registry passed in.
 */
#include "game/score/score_types.h"

#include "game/score/result_panel.h"
#include "game/score/score_keeper.h"
#include "platform/scene/type_info.h"

void RegisterScoreTypes(TypeRegistry& registry) {
  registry.Add<ScoreKeeper>();
  registry.Add<ResultPanel>();
}
