/*
 * Works a finger as a person would, one Play call per frame. Play refreshes the clock and the list
 * of track objects, then either has Perceive note what the camera shows before Steer runs, or lets
 * Racks tap a tray button and hold a press. What is noticed, and each tap or press, waits for a
 * drawn reaction time. The timers hold level time in seconds, with -1 for unset, and are compared
 * with now_. The finger's place is kept in InputState between frames, so Drag moves it on from
 * where it was.
 */
#include "sim_player.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <utility>

#include "game/closets/closet.h"
#include "game/flow/game_state.h"
#include "game/flow/ui_manager.h"
#include "game/gates/multiplier.h"
#include "game/ironing/ironing_dress.h"
#include "game/player/hazard.h"
#include "game/player/player_movement.h"
#include "game/racks/outfit_manager.h"
#include "game/racks/outfit_ui.h"
#include "game/racks/rack_handler.h"
#include "game/racks/racks_manager.h"
#include "platform/core/game_time.h"
#include "platform/physics/collider.h"
#include "platform/render/camera.h"
#include "platform/render/mesh_renderer.h"
#include "platform/scene/engine.h"
#include "platform/scene/scene_object.h"
#include "platform/scene/world_clock.h"
#include "platform/scene/world_objects.h"
#include "platform/ui/canvas.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/rect_transform.h"
#include "sight.h"

namespace {

constexpr float kEdge = 60;             // pixels from a screen side where a thumb runs out of room
constexpr float kRegripMean = 0.2f;     // seconds to lift the thumb and put it down again
constexpr float kRegripSpread = 0.05f;
constexpr int kTapFrames = 3;           // a tap holds the finger down about 0.1 s
constexpr float kBlindHoldMean = 1.0f;  // seconds a blind drag keeps its speed

// A panel still fading in doesn't count until it is almost opaque; a null group is simply not
// visible.
bool Visible(const CanvasGroup* g) { return g && g->Object().ActiveInHierarchy() && g->alpha > 0.9f; }

// The run's own stream: a different start from the game's source under the same seed.
uint64_t StreamSeed(uint64_t seed) { return seed * 0x9E3779B97F4A7C15ull + 0x5851F42D4C957F2Dull; }

}  // namespace

// The model is held by reference, so it has to outlive the player; entries of the static model
// table do.
SimPlayer::SimPlayer(const PlayerModel& model, uint64_t seed) : model_(model), seed_(seed), rng_(StreamSeed(seed)) {}

// Clearing world_ and scanned_ makes the next Track scan from the first object. The trace file is
// left set, so tracing carries on into the next level.
void SimPlayer::Reset() {
  rng_.Seed(StreamSeed(seed_));
  now_ = 0;
  reactions_ = 0;
  world_ = nullptr;
  scanned_ = 0;
  things_.clear();
  tray_.clear();
  steering_ = false;
  seenX_ = false;
  lastX_ = 0;
  intent_ = aim_ = 0;
  pendingAt_ = regripAt_ = blindUntil_ = tapAt_ = pressAt_ = -1;
  blindSpeed_ = 0;
  tapRelease_ = 0;
  tapFor_ = nullptr;
}

// Each call takes exactly two values from the stream, so adding or removing a call shifts every
// later draw of the run. The floor on u1 keeps the logarithm finite.
float SimPlayer::Normal(float mean, float spread) {
  // Box-Muller, cut at three spreads: no one reacts in no time or never.
  const float u1 = std::max(rng_.Value(), 1e-7f);
  const float u2 = rng_.Value();
  const float z = std::sqrt(-2 * std::log(u1)) * std::cos(2 * std::numbers::pi_v<float> * u2);
  return mean + spread * std::clamp(z, -3.0f, 3.0f);
}

// The newcomer's quickest draw, 0.75 - 3 x 0.20 = 0.15 s, just meets the floor; a model with a
// wider spread would be held by it.
float SimPlayer::Reaction() {
  ++reactions_;
  return std::max(Normal(model_.reactionMean, model_.reactionSpread), 0.15f);
}

// Only objects appended since the last call are examined. A different world, or a list shorter
// than what was already scanned, means a new level and starts everything over.
void SimPlayer::Track(World& world) {
  const auto& objects = ObjectsOf(world);
  if (world_ != &world || scanned_ > objects.size()) {
    Reset();
    world_ = &world;
  }
  for (; scanned_ < objects.size(); ++scanned_) {
    SceneObject& o = *objects[scanned_];
    if (o.IsTemplate()) continue;
    Thing t;
    t.object = &o;
    t.collider = o.GetComponent<Collider>();
    if (o.GetComponent<Hazard>()) {
      t.kind = Kind::Hazard;
      std::vector<MeshRenderer*> drawn;
      // Renderers are collected once; BoxOf skips the inactive ones each frame.
      o.GetComponentsInChildren<MeshRenderer>(drawn, true);
      t.drawn.assign(drawn.begin(), drawn.end());
    }
    else if ((t.closet = o.GetComponent<Closet>())) t.kind = Kind::Closet;
    else if ((t.gate = o.GetComponent<Multiplier>())) t.kind = Kind::Gate;
    else if (o.GetComponent<IroningDress>()) t.kind = Kind::Garment;
    else {
      if (auto* button = o.GetComponent<OutfitUI>()) tray_.push_back(button);
      continue;
    }
    things_.push_back(t);
  }
}

bool SimPlayer::Live(const Thing& t) const {
  if (!t.object->ActiveInHierarchy() || t.object->IsDestroyed()) return false;
  switch (t.kind) {
    case Kind::Closet: return !t.closet->released;
    case Kind::Gate: return !t.collider || t.collider->IsEnabled();  // a passed gate switches off
    default: return true;
  }
}

// Falls back in steps: active drawn parts, then the collider, then a small box at the object's
// position. Only hazards have drawn parts listed, so the other kinds start at the collider.
Bounds SimPlayer::BoxOf(const Thing& t) {
  bool any = false;
  Bounds box;
  for (const MeshRenderer* r : t.drawn) {
    if (!r->Object().ActiveInHierarchy()) continue;
    // The first box is assigned, not merged, or the default box would count towards the union.
    if (any) box.Encapsulate(r->WorldBounds());
    else box = r->WorldBounds(), any = true;
  }
  if (any) return box;
  return t.collider ? t.collider->WorldBounds() : Bounds{t.object->Node().Position(), Vec3(0.5f)};
}

void SimPlayer::Perceive(World& world) {
  const Camera* camera = Camera::Main(world);
  fresh_ = false;
  for (Thing& t : things_) {
    if (!Live(t)) {
      // Forgetting it here means a pooled object that returns has to be noticed afresh, with a new
      // reaction time.
      t.seenAt = -1;
      continue;
    }
    t.box = BoxOf(t);
    // A known thing stays known after leaving the view. The window below is one frame wide: with
    // frames at 1.98 and 2.01, a reactAt of 2.00 sets fresh_ only at 2.01.
    if (t.seenAt >= 0) {
      // The frame its reaction time runs out it is acted on at once: the time was that choice.
      if (t.reactAt <= now_ && t.reactAt > now_ - dt_) fresh_ = true;
      continue;
    }
    const Bounds& box = t.box;
    if (!camera || !Sight::Sees(*camera, box, model_.sightDistance)) continue;
    t.seenAt = now_;
    t.reactAt = now_ + Reaction();
    t.seenAhead = box.Min().z - PlayerMovement::instance(world)->Node().Position().z;
    if (trace_)
      std::fprintf(trace_, "t=%.2f sees %s x %.2f..%.2f, %.1f m ahead; acts at %.2f\n", now_, t.object->name.c_str(),
                   box.Min().x, box.Max().x, t.seenAhead, t.reactAt);
    // The choice is made once, on noticing. A value is drawn only for chances strictly between 0
    // and 1, so the casual and skilled models, at 1, use none here.
    t.chase = t.kind != Kind::Hazard && model_.chaseChance > 0 &&
              (model_.chaseChance >= 1 || rng_.Value() < model_.chaseChance);
  }
}

float SimPlayer::NoticedAhead(const SceneObject& object) const {
  for (const Thing& t : things_)
    if (t.object == &object) return t.seenAt >= 0 ? t.seenAhead : -1;
  return -1;
}

void SimPlayer::Play(World& world, InputState& state) {
  if (model_.steering == Steering::None) {
    state.pointerDown = false;
    return;
  }
  const GameTime& time = TimeOf(std::as_const(world));
  Track(world);
  now_ = time.timeSinceLevelLoad;
  // A zero delta would stop the finger and empty the window that sets fresh_, so a thirtieth of a
  // second stands in.
  dt_ = time.deltaTime > 0 ? time.deltaTime : 1.0f / 30;
  // Tap sets the counter to 3: the next two calls leave the finger down and the third lifts it.
  // Nothing else may move the finger meanwhile.
  if (tapRelease_ > 0) {
    if (--tapRelease_ == 0) state.pointerDown = false;
    return;
  }
  const GameState* runState = GameStateOf(world);
  const PlayerMovement* pm = PlayerMovement::instance(world);
  if (!runState || !pm) return;
  const UIManager* ui = UIManager::instance(world);
  if (ui && (Visible(ui->successGroup) || Visible(ui->failGroup))) {
    state.pointerDown = false;
    return;
  }
  switch (*runState) {
    case GameState::Playing:
      Perceive(world);
      return Steer(world, state);
    case GameState::FillRack:
      return Racks(world, state);
    default:
      state.pointerDown = false;
      return;
  }
}

void SimPlayer::Drag(World& world, InputState& state, float fingerSpeed) {
  const Engine& e = EngineOf(world);
  const float width = static_cast<float>(e.screenWidth), height = static_cast<float>(e.screenHeight);
  if (!state.pointerDown) {
    // A finger that is up comes down only when there is movement to make and the regrip time is
    // over; movement starts on the following call.
    if (fingerSpeed == 0 || (regripAt_ >= 0 && now_ < regripAt_)) return;
    regripAt_ = -1;
    state.pointerDown = true;
    state.pointer = {width * 0.5f + Normal(0, 30), height * 0.25f};
    return;
  }
  const float limit = model_.dragSpeed * width;
  // On a screen 1080 pixels wide the newcomer's limit is 0.9 x 1080 = 972 pixels a second, or
  // about 32 in a frame of 1/30 s.
  const float next = state.pointer.x + std::clamp(fingerSpeed, -limit, limit) * dt_;
  if (next < kEdge || next > width - kEdge) {
    state.pointerDown = false;
    regripAt_ = now_ + std::max(Normal(kRegripMean, kRegripSpread), 0.08f);
    return;
  }
  state.pointer.x = next;
}

void SimPlayer::Blind(World& world, InputState& state) {
  // It drags at random and never looks: a new speed (or a rest) now and then.
  if (now_ >= blindUntil_) {
    blindUntil_ = now_ + std::max(Normal(kBlindHoldMean, kBlindHoldMean * 0.5f), 0.2f);
    const float width = static_cast<float>(EngineOf(world).screenWidth);
    // Three draws in ten are a rest; otherwise the speed is anywhere up to the model's limit, left
    // or right.
    blindSpeed_ = rng_.Value() < 0.3f ? 0 : rng_.Range(-1.0f, 1.0f) * model_.dragSpeed * width;
  }
  Drag(world, state, blindSpeed_);
}

void SimPlayer::Tap(const RectTransform& rect, InputState& state) {
  const Canvas* canvas = nullptr;
  // The nearest canvas up the tree supplies the scale from canvas units to screen pixels; without
  // one no tap is made.
  for (const SceneNode* n = &rect.Node(); n && !canvas; n = n->Parent()) canvas = n->Object().GetComponent<Canvas>();
  if (!canvas) return;
  Vec2 min, size;
  rect.CanvasRect(min, size);
  // A thumb lands within a few pixels of a button's centre.
  const Vec2 at = (min + size * 0.5f) * canvas->ScaleFactor() + Vec2(Normal(0, 4), Normal(0, 4));
  state.pointerDown = true;
  state.pointer = at;
  tapRelease_ = kTapFrames;
}

void SimPlayer::Racks(World& world, InputState& state) {
  RacksManager* rm = RacksManager::instance(world);
  OutfitManager* om = OutfitManager::instance(world);
  if (!rm || !om || rm->IsRackTransition() || rm->IsRacksCompleted() ||
      rm->CurRackInd() >= static_cast<int>(rm->rackHandlers.size())) {
    state.pointerDown = false;
    pressAt_ = -1;
    return;
  }
  const RackHandler* rack = rm->rackHandlers[static_cast<size_t>(rm->CurRackInd())];
  // As the rack hint teaches: the button of the type this rack takes (one that has outfits left).
  const OutfitUI* want = nullptr;
  for (const OutfitUI* t : tray_) {
    if (!t->Object().ActiveInHierarchy() || !rack || !rack->Accepts(t->curType)) continue;
    // Among the outfit groups only the front one's type is compared, and the first button in tray
    // order with a match wins.
    for (const auto& group : om->sortedOutfits)
      if (!group.empty() && group.front() && group.front()->outfitType == t->curType) want = t;
    if (want) break;
  }
  if (!want) {
    state.pointerDown = false;
    pressAt_ = -1;
    return;
  }
  if (om->selOutfitUI != want) {
    pressAt_ = -1;
    if (state.pointerDown) {
      state.pointerDown = false;  // the thumb leaves the scene before it taps the tray
      return;
    }
    // tapFor_ remembers the button the delay was drawn for; without it every frame would draw a
    // new one and push the tap back.
    if (tapFor_ != want) {
      tapFor_ = want;
      tapAt_ = now_ + Reaction();
    }
    if (now_ < tapAt_) return;
    // Clearing this makes a tap that failed to select the button be tried again after a fresh
    // reaction.
    tapFor_ = nullptr;
    if (auto* rect = want->Object().GetComponent<RectTransform>()) Tap(*rect, state);
    return;
  }
  // Then a press held on the scene, high on the screen, away from the tray.
  if (pressAt_ < 0) pressAt_ = now_ + Reaction();
  // pressAt_ stays set while the button remains selected, so the press is held frame after frame;
  // the branches above reset it.
  if (now_ < pressAt_) return;
  const Engine& e = EngineOf(world);
  state.pointerDown = true;
  state.pointer = {e.screenWidth * 0.5f, e.screenHeight * 0.6f};
}
