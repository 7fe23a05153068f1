/*
 * Registers the small helper behaviours: the camera-facing billboard, the depth switch and the
 * screenshot key.
 */
#include "game/tools/tools_types.h"

#include "game/tools/cam_bill_board.h"
#include "game/tools/cam_depth.h"
#include "game/tools/cap_screen_shot.h"
#include "platform/scene/type_info.h"

void RegisterToolsTypes(TypeRegistry& registry) {
  registry.Add<CamBillBoard>();
  registry.Add<CamDepth>();
  registry.Add<CapScreenShot>();
}
