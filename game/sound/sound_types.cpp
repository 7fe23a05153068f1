/*
 * Makes the sound board known to the level's type registry.
 */
#include "game/sound/sound_types.h"

#include "game/sound/sound_board.h"
#include "platform/scene/type_info.h"

void RegisterSoundTypes(TypeRegistry& registry) { registry.Add<SoundBoard>(); }
