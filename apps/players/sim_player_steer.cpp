// How a simulated player picks where to steer on the track, from what it has noticed.
#include <algorithm>
#include <cmath>

#include "game/closets/closet.h"
#include "game/gates/multiplier.h"
#include "game/player/player_movement.h"
#include "platform/physics/collider.h"
#include "platform/scene/scene_object.h"
#include "sim_player.h"

namespace {

constexpr float kTolerance = 0.3f;   // metres: a smaller change of goal is not worth a steer
constexpr float kSteerGain = 2.0f;   // full sideways speed from half a metre off the aim
constexpr float kDeadBand = 0.05f;   // metres: close enough, the thumb rests
constexpr float kAvoidAhead = 20;    // metres ahead of the runner a hazard is steered around
constexpr float kRewardAhead = 45;   // metres ahead a planner counts rewards
constexpr float kSideSpeedShare = 0.8f;  // of the runner's top sideways speed, as a player judges it
constexpr float kPlanStep = 0.25f;   // metres between the lanes a planner weighs
// The runner glides on for about a quarter of a second after the thumb stops; a player soon
// learns to stop the thumb that much early (it watches the runner's sideways speed).
constexpr float kGlide = 0.25f;

}  // namespace

void SimPlayer::Steer(World& world, InputState& state) {
  const PlayerMovement* pm = PlayerMovement::instance(world);
  const Vec3 p = pm->Node().Position();
  runner_.x = p.x;
  runner_.z = p.z;
  runner_.boundary = pm->boundaryX;
  runner_.sideSpeed = pm->horSpeed * kSideSpeedShare;
  runner_.forwardSpeed = std::max(pm->verSpeed * pm->speedMul, 0.1f);
  if (const auto* c = pm->Object().GetComponent<Collider>(); c && c->IsEnabled()) {
    runner_.halfWidth = c->WorldBounds().extents.x;
    runner_.halfDepth = c->WorldBounds().extents.z;
  }
  switch (model_.steering) {
    case Steering::Blind:
      return Blind(world, state);
    case Steering::Still:
    case Steering::None:
      state.pointerDown = false;
      return;
    default:
      break;
  }
  const float speed = seenX_ ? (runner_.x - lastX_) / dt_ : 0.0f;
  lastX_ = runner_.x;
  seenX_ = true;
  Decide(pm->ironControlled);
  if (!steering_) return;
  const float off = aim_ - (runner_.x + speed * kGlide * 0.5f);
  const float axis = std::fabs(off) < kDeadBand ? 0.0f : std::clamp(off * kSteerGain, -1.0f, 1.0f);
  // Full deflection is touchDeltaX pixels of travel in a frame: the player has learnt the feel.
  Drag(world, state, axis * pm->touchDeltaX / dt_);
}

void SimPlayer::Decide(bool onIron) {
  const float base = steering_ ? intent_ : runner_.x;
  float desired = Desire(base, onIron);
  const bool change = std::fabs(desired - base) > kTolerance;
  // Heading into a hazard it knows: where the last steer landed wants a correction.
  const bool unsafe = steering_ && !onIron && Blocked(aim_);
  if (!change && !unsafe) {
    pendingAt_ = -1;
    return;
  }
  if (change && fresh_) {
    Commit(desired);  // the reaction to what was just noticed has been waited for
    return;
  }
  // A change of mind from what it already knew (a closet moved, a gate passed, a steer that
  // fell short) takes a reaction of its own.
  if (pendingAt_ < 0) {
    pendingAt_ = now_ + Reaction();
    if (trace_)
      std::fprintf(trace_, "t=%.2f at x %.2f wants %.2f (%s); acts at %.2f\n", now_, runner_.x, desired,
                   change ? "a change of mind" : "a correction", pendingAt_);
    return;
  }
  if (now_ < pendingAt_) return;
  pendingAt_ = -1;
  if (!change) desired = Desire(aim_, onIron);
  Commit(desired);
}

void SimPlayer::Commit(float goal) {
  const float b = runner_.boundary;
  intent_ = std::clamp(goal, -b, b);
  aim_ = std::clamp(intent_ + Normal(0, model_.aimError), -b, b);
  steering_ = true;
  if (trace_)
    std::fprintf(trace_, "t=%.2f at x %.2f z %.1f steers to %.2f, lands at %.2f\n", now_, runner_.x, runner_.z, intent_,
                 aim_);
}

float SimPlayer::Desire(float base, bool onIron) {
  if (onIron) {
    // Over the next garment under the iron.
    float best = 1e9f, x = base;
    for (const Thing& t : things_) {
      if (t.kind != Kind::Garment || !Considered(t)) continue;
      const Vec3 g = t.object->Node().Position();
      const float ahead = g.z - runner_.z;
      if (ahead > 0.5f && ahead < best) best = ahead, x = g.x;
    }
    return x;
  }
  switch (model_.steering) {
    case Steering::Avoid: {
      const Thing* t = ChaseTarget();
      return Avoid(t ? t->box.center.x : base);
    }
    case Steering::Chase: {
      const Thing* t = ChaseTarget();
      if (t) {
        const float x = t->box.center.x;
        if (PathRisk(x, 0) == 0) return Avoid(x);
      }
      return Avoid(base);
    }
    case Steering::Plan:
      return Plan();
    default:
      return base;
  }
}

const SimPlayer::Thing* SimPlayer::ChaseTarget() const {
  // The nearest closet or gate ahead it means to go for; of gates side by side, the higher
  // rate. Only a newcomer goes for a gate whatever it shows.
  const Thing* best = nullptr;
  float bestAhead = 1e9f, bestRate = -1e9f;
  for (const Thing& t : things_) {
    if (t.kind != Kind::Closet && t.kind != Kind::Gate) continue;
    if (!t.chase || !Considered(t)) continue;
    const float ahead = t.box.center.z - runner_.z;
    if (ahead <= 1) continue;
    const float rate = t.gate ? t.gate->curRate : 0;
    if (t.gate && rate < 0 && model_.steering != Steering::Avoid) continue;
    if (ahead < bestAhead - 1 || (std::fabs(ahead - bestAhead) <= 1 && rate > bestRate)) {
      best = &t;
      bestAhead = ahead;
      bestRate = rate;
    }
  }
  return best;
}

bool SimPlayer::Blocked(float x) const {
  for (const Thing& t : things_) {
    if (t.kind != Kind::Hazard || !Considered(t)) continue;
    const Bounds b = t.box;
    if (b.Max().z + runner_.halfDepth < runner_.z || b.Min().z - runner_.z > kAvoidAhead) continue;
    const float room = runner_.halfWidth + model_.safetyMargin;
    if (x > b.Min().x - room && x < b.Max().x + room) return true;
  }
  return false;
}

float SimPlayer::Avoid(float want) const {
  // To a free side of each hazard close ahead in turn, nearest first; a side it can still
  // reach before the hazard over one it cannot, then the one nearer the runner.
  float doneZ = -1e9f;
  for (int pass = 0; pass < 4; ++pass) {
    const Thing* next = nullptr;
    float nextZ = 1e9f;
    for (const Thing& t : things_) {
      if (t.kind != Kind::Hazard || !Considered(t)) continue;
      const Bounds b = t.box;
      if (b.Max().z + runner_.halfDepth < runner_.z || b.Min().z - runner_.z > kAvoidAhead) continue;
      if (b.Min().z > doneZ && b.Min().z < nextZ) next = &t, nextZ = b.Min().z;
    }
    if (!next) break;
    doneZ = nextZ;
    const Bounds b = next->box;
    const float room = runner_.halfWidth + model_.safetyMargin;
    const float lo = b.Min().x - room, hi = b.Max().x + room;
    if (want <= lo || want >= hi) continue;
    const bool leftFree = lo >= -runner_.boundary, rightFree = hi <= runner_.boundary;
    if (!leftFree && !rightFree) continue;
    const float time = std::max(b.Min().z - runner_.halfDepth - runner_.z, 0.0f) / runner_.forwardSpeed;
    auto reach = [&](float s) { return std::fabs(s - runner_.x) <= runner_.sideSpeed * time; };
    auto cost = [&](float s) { return std::fabs(s - runner_.x) + (reach(s) ? 0.0f : 100.0f); };
    if (!rightFree) want = lo;
    else if (!leftFree) want = hi;
    else want = cost(lo) <= cost(hi) ? lo : hi;
  }
  return want;
}

float SimPlayer::PathRisk(float to, float extra) const {
  // A straight steer from the runner to `to` at the sideways speed it judges, then straight on:
  // how far into the room it keeps beside a hazard (plus extra) it would come at worst, in
  // metres; 0 when clear. Only hazards near enough to matter before it could steer again count.
  const float horizon = (2 * runner_.boundary / runner_.sideSpeed + model_.reactionMean) * runner_.forwardSpeed + 4;
  auto xAt = [&](float t) {
    const float d = std::clamp(to - runner_.x, -runner_.sideSpeed * t, runner_.sideSpeed * t);
    return runner_.x + d;
  };
  float risk = 0;
  for (const Thing& t : things_) {
    if (t.kind != Kind::Hazard || !Considered(t)) continue;
    const Bounds b = t.box;
    if (b.Min().z - runner_.z > horizon) continue;
    const float t1 = (b.Max().z + runner_.halfDepth - runner_.z) / runner_.forwardSpeed;
    if (t1 < 0) continue;
    const float t0 = std::max((b.Min().z - runner_.halfDepth - runner_.z) / runner_.forwardSpeed, 0.0f);
    const float xa = std::min(xAt(t0), xAt(t1)), xb = std::max(xAt(t0), xAt(t1));
    const float room = runner_.halfWidth + model_.safetyMargin + extra;
    const float lo = b.Min().x - room, hi = b.Max().x + room;
    if (xb <= lo || xa >= hi) continue;
    const float mid = (lo + hi) / 2;
    auto depth = [&](float x) { return std::max(0.0f, std::min(x - lo, hi - x)); };
    risk = std::max(risk, xa <= mid && xb >= mid ? (hi - lo) / 2 : std::max(depth(xa), depth(xb)));
  }
  return risk;
}

float SimPlayer::Plan() const {
  // Lanes across the track and the centres of the closets and gates it knows, weighed: the
  // closets it lines up with (better near their middle) and the + gates it runs through before
  // the next look, nearer ones more.
  float bestX = runner_.x, best = -1e18f;
  auto weigh = [&](float c) {
    float value = -0.05f * std::fabs(c - runner_.x) - 0.02f * std::fabs(c - intent_);
    // Unsafe lanes lose to every safe one, and among themselves the one least deep in wins (a
    // way out); of safe lanes, one that a steer's usual error keeps clear is worth a reward.
    if (const float risk = PathRisk(c, 0); risk > 0) value -= 1000 + 1000 * risk;
    else if (PathRisk(c, 2 * model_.aimError) > 0) value -= 20;
    for (const Thing& t : things_) {
      if ((t.kind != Kind::Closet && t.kind != Kind::Gate) || !Considered(t)) continue;
      const Bounds b = t.box;
      const float ahead = b.center.z - runner_.z;
      if (ahead <= 1 || ahead > kRewardAhead) continue;
      const float time = ahead / runner_.forwardSpeed;
      const float x = runner_.x + std::clamp(c - runner_.x, -runner_.sideSpeed * time, runner_.sideSpeed * time);
      const float near = 1 / (1 + ahead / 15);
      const float off = std::fabs(x - b.center.x);
      if (t.kind == Kind::Closet) {
        if (off <= b.extents.x) value += 10 * near * (1 - 0.5f * off / std::max(b.extents.x, 0.1f));
      } else if (off <= b.extents.x + runner_.halfWidth * 0.5f) {
        value += (t.gate->curRate >= 0 ? 6 + std::min(t.gate->curRate, 10.0f) : -20) * near;
      }
    }
    if (value > best) best = value, bestX = c;
  };
  const int lanes = static_cast<int>(std::floor(2 * runner_.boundary / kPlanStep + 1e-3f));
  for (int i = 0; i <= lanes; ++i) weigh(-runner_.boundary + i * kPlanStep);
  for (const Thing& t : things_)
    if ((t.kind == Kind::Closet || t.kind == Kind::Gate) && Considered(t))
      weigh(std::clamp(t.box.center.x, -runner_.boundary, runner_.boundary));
  weigh(intent_);
  return bestX;
}
