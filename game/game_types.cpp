/*
 * Fills the global type registry by calling the register function of the platform and then that of
 * each game area. A component type added to an area belongs in that area's own function; a new
 * area needs its include and its call here.
 */
#include "game/game_types.h"

#include "game/campaign/campaign_types.h"
#include "game/closets/closets_types.h"
#include "game/feedback/feedback_types.h"
#include "game/flow/flow_types.h"
#include "game/gates/gates_types.h"
#include "game/hud/hud_types.h"
#include "game/ironing/ironing_types.h"
#include "game/motion/motion_types.h"
#include "game/player/player_types.h"
#include "game/racks/racks_types.h"
#include "game/score/score_types.h"
#include "game/sound/sound_types.h"
#include "game/tools/tools_types.h"
#include "game/track/track_types.h"
#include "platform/level/platform_types.h"
#include "platform/scene/type_info.h"

void RegisterGameTypes() {
  // The same registry that GameManager::CheckLevel asks for "Closet" by name, so registration has
  // to come before the level checks.
  TypeRegistry& r = TypeRegistry::Get();
  RegisterPlatformTypes(r);
  RegisterFlowTypes(r);
  RegisterPlayerTypes(r);
  RegisterClosetsTypes(r);
  RegisterGatesTypes(r);
  RegisterTrackTypes(r);
  RegisterIroningTypes(r);
  RegisterRacksTypes(r);
  RegisterMotionTypes(r);
  RegisterToolsTypes(r);
  RegisterSoundTypes(r);
  RegisterFeedbackTypes(r);
  RegisterScoreTypes(r);
  RegisterHudTypes(r);
  RegisterCampaignTypes(r);
}
