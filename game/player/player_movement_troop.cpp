#include "game/player/player_movement.h"

// Minimal bodies of the troop operations; the troop code replaces this file.
void PlayerMovement::AddModel(Closet* girlMove) { followPlayers.push_back(girlMove); }
void PlayerMovement::FollowPlayer() {}
void PlayerMovement::Die() {}
void PlayerMovement::Damage() {}
void PlayerMovement::ShakeIt() {}
