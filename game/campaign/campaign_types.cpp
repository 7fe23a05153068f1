/*
 * Adds the campaign's two component types to the registry that the caller passes in.
 */
#include "game/campaign/campaign_types.h"

#include "game/campaign/level_label.h"
#include "game/campaign/level_select.h"
#include "platform/scene/type_info.h"

void RegisterCampaignTypes(TypeRegistry& registry) {
  registry.Add<LevelLabel>();
  registry.Add<LevelSelect>();
}
