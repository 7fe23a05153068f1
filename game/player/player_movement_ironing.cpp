#include "game/flow/game_manager.h"
#include "game/motion/core_tweens.h"
#include "game/player/piping_station.h"
#include "game/player/player_movement.h"
#include "platform/scene/scene_object.h"

namespace {
// The slide onto the iron takes a quarter of a second.
constexpr float kSlideSpeed = 4.0f;
}

FrameTask PlayerMovement::MoveToPiping(PipingStation* ironing, bool switchOn) {
  ironControlled = switchOn;
  // The body is hidden for the whole stay at the station.
  if (!bodyParts.empty()) ShowBody(!switchOn);
  else if (SceneNode* body = Node().GetChild(0)) body->Object().SetActive(!switchOn);
  if (switchOn) {
    if (!ironing) co_return;
    const GameManager* gm = GameManager::instance(*this);
    const EasingCurve* curve = gm ? gm->popCurve : nullptr;
    co_await ExtensionMethod::MoveObject(&Node(), ironing->StationNode().Position(), Node().Rotation(),
                                         kSlideSpeed, true, curve, false);
    ironing->MoveStarted();
    co_return;
  }
  // Its own forward motion resumes from where the iron left it.
  pos = Node().Position();
  if (ironing) ironing->MoveEnded();
}
