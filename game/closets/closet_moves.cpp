/*
 * Moves a closet by tasks that run over many frames: the hop to the side platform, the glide to a
 * rack and the way into or out of a portal. They share released and pos with OnUpdate, which
 * writes pos to the node once released is true. The hop and the portal exit therefore store the
 * final place in pos before they set released.
 */
#include "game/closets/closet.h"

#include <cmath>

#include "game/flow/game_manager.h"
#include "game/motion/core_tweens.h"
#include "game/player/player_movement.h"
#include "game/track/spawn_controller.h"
#include "platform/core/easing_curve.h"
#include "platform/core/game_time.h"
#include "platform/physics/collider.h"
#include "platform/scene/scene_object.h"
#include "platform/scene/world_clock.h"

namespace {
// The hop onto the side platform: 3 forward, up to 4 high, about a third of a second.
constexpr float kHopForward = 3;
constexpr float kHopSpeed = 3;
constexpr float kHopHeight = 4;
constexpr float kRackSpeed = 4;
constexpr float kPortalReach = 0.1f;

// Without a curve, progress is linear and not clamped.
float Evaluate(const EasingCurve* curve, float t) { return curve ? curve->Evaluate(t) : t; }
}  // namespace

FrameTask Closet::MoveSideWays() {
  const GameManager* gm = GameManager::instance(*this);
  const Vec3 here = Node().Position();
  float sideX = here.x;
  if (gm && gm->sideTrackContainer)
    if (const auto* side = gm->sideTrackContainer->Object().GetComponent<SpawnController>())
      sideX = side->initialOffset.x;
  const EasingCurve* curve = gm ? gm->popCurve : nullptr;
  co_await MoveObjectXYZ(&Node(), Vec3(sideX, here.y, here.z + kHopForward), kHopSpeed, curve,
                         curve, curve, Vec3(0, kHopHeight, 0), Vec3(0, 0, 0), nullptr);
  SetColliderEnabled(true);
  if (PlayerMovement* runner = PlayerMovement::instance(*this)) runner->AddModel(this);
  pos = Node().Position();
  released = true;
}

FrameTask Closet::MoveObjectXYZ(SceneNode* obj, Vec3 final, float speed,
                                const EasingCurve* moveCurveX, const EasingCurve* moveCurveY,
                                const EasingCurve* moveCurveZ, Vec3 height, Vec3 offset,
                                SceneNode* endObj) {
  if (!obj) co_return;
  const World& world = obj->Object().GetWorld();
  const Vec3 initial = obj->Position();
  const EasingCurve* curves[3] = {moveCurveX, moveCurveY, moveCurveZ};
  float t = 0;
  while (true) {
    // Tested each frame, as endObj may be destroyed during the wait; final then keeps the last
    // value it followed.
    if (endObj && !endObj->Object().IsDestroyed()) final = endObj->Position() + offset;
    t += TimeOf(world).deltaTime * speed;
    Vec3 next;
    for (int a = 0; a < 3; ++a) {
      const float c = Evaluate(curves[a], t);
      // The arc uses the unclamped curve value, the approach the clamped one.
      const float target = final[a] + std::sin(c * math::kPi) * height[a];
      next[a] = initial[a] + (target - initial[a]) * math::Clamp01(c);
    }
    obj->SetPosition(next);
    co_await EndOfFrame{};
    if (t >= 1) {
      // Removes what the arc leaves over: t can pass 1, and a curve need not end at 1.
      obj->SetPosition(final);
      co_return;
    }
  }
}

void Closet::MoveToRack(Vec3 rackPos) {
  // While released is true, OnUpdate would write pos back over the move each frame.
  released = false;
  SetColliderEnabled(false);
  const GameManager* gm = GameManager::instance(*this);
  StartTask(ExtensionMethod::MoveObject(&Node(), rackPos, Node().Rotation(), kRackSpeed, true,
                                        gm ? gm->popCurve : nullptr, false));
}

FrameTask Closet::MoveToPortal(bool moveIn, Vec3 reachPt) {
  if (moveIn) {
    released = false;
    SetColliderEnabled(false);
  } else {
    Object().SetActive(true);
  }
  while (true) {
    const float step = sideTrackSpeed * TimeOf(GetWorld()).deltaTime;
    Node().SetPosition(math::MoveTowards(Node().Position(), reachPt, step));
    co_await EndOfFrame{};
    if (glm::distance(Node().Position(), reachPt) < kPortalReach) break;
  }
  if (moveIn) {
    Object().SetActive(false);
    co_return;
  }
  // Out of the portal the closet runs on, but it does not join the troop.
  pos = reachPt;
  // Closes the gap of less than 0.1 that the loop accepts.
  Node().SetPosition(pos);
  released = true;
  SetColliderEnabled(true);
}
