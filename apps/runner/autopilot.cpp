#include "autopilot.h"

#include <algorithm>
#include <cmath>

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
#include "platform/physics/collider.h"
#include "platform/physics/physics_world.h"
#include "platform/scene/engine.h"
#include "platform/scene/scene_object.h"
#include "platform/scene/world_clock.h"
#include "platform/scene/world_objects.h"
#include "platform/scene/world_systems.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/ui_system.h"

namespace {

constexpr int kRescanFrames = 10;
constexpr float kLookAhead = 40;       // how far ahead it picks targets
constexpr float kHazardAhead = 16;     // how far ahead it dodges
constexpr float kHazardMargin = 0.9f;  // room kept from a hazard's side
constexpr float kCrossAhead = 9;       // nearer than this, a hazard is passed on the side the runner is on
constexpr float kSteerGain = 2.0f;     // axis per unit of lateral error
// How far the finger travels from where it landed before it lifts and lands again, in touch
// units: a 540-unit wide screen less 60 at each side. The same on every screen, so that the
// same frames lift the finger whatever the screen's size or shape.
constexpr float kReach = kTouchUnitsShortSide / 2 - 60;

// The centre of a UI element in touch units: its canvas rectangle times the canvas's scale, in
// screen pixels, over the pixels per touch unit.
bool ScreenCentre(const World& world, const RectTransform& rect, Vec2& out) {
  const Canvas* canvas = nullptr;
  for (const SceneNode* n = &rect.Node(); n && !canvas; n = n->Parent())
    canvas = n->Object().GetComponent<Canvas>();
  if (!canvas) return false;
  Vec2 min, size;
  rect.CanvasRect(min, size);
  out = (min + size * 0.5f) * canvas->ScaleFactor() / EngineOf(world).input.PixelsPerTouchUnit();
  return true;
}

bool Visible(const CanvasGroup* g) { return g && g->Object().ActiveInHierarchy() && g->alpha > 0.9f; }

}  // namespace

void Autopilot::Reset() {
  frame_ = 0;
  tapRelease_ = 0;
  gripX_ = 0;
  panelFrames_ = 0;
  closets_.clear();
  gates_.clear();
  hazards_.clear();
  hazardsByZ_.clear();
  hazardBounds_ = ~0ull;
  hazardsChanged_ = true;
  ironing_.clear();
  tray_.clear();
  known_ = Known{};
}

void Autopilot::Track(World& world) {
  if (known_.world != &world || known_.seen > ObjectsOf(world).size()) {
    known_ = Known{};
    known_.world = &world;
    hazardsChanged_ = true;
  }
  const auto& objects = ObjectsOf(world);
  for (; known_.seen < objects.size(); ++known_.seen) {
    SceneObject& o = *objects[known_.seen];
    if (o.IsTemplate()) continue;
    if (auto* c = o.GetComponent<Closet>()) known_.closets.push_back(c);
    if (auto* g = o.GetComponent<Multiplier>()) known_.gates.push_back({g, o.GetComponent<Collider>()});
    if (auto* h = o.GetComponent<Hazard>()) {
      Collider* c = o.GetComponent<Collider>();
      if (c) c->reportBoundsChanges = true;
      known_.hazards.push_back({h, c});
    }
    if (auto* d = o.GetComponent<IroningDress>()) known_.ironing.push_back(d);
    if (auto* t = o.GetComponent<OutfitUI>()) known_.tray.push_back(t);
  }
}

template <class T>
SceneObject& Autopilot::WithCollider<T>::Object() const {
  return behaviour->Object();
}

namespace {
template <class T>
SceneObject& ObjectOf(T* b) {
  return b->Object();
}
template <class T>
SceneObject& ObjectOf(const T& view) {
  return view.Object();
}

template <class T>
void KeepLive(const std::vector<T>& all, std::vector<T>& out) {
  out.clear();
  for (const T& b : all)
    if (ObjectOf(b).ActiveInHierarchy() && !ObjectOf(b).IsDestroyed()) out.push_back(b);
}
}  // namespace

void Autopilot::Rescan(World& world) {
  Track(world);
  KeepLive(known_.closets, closets_);
  KeepLive(known_.gates, gates_);
  KeepLive(known_.hazards, hazardScratch_);
  if (!std::equal(hazardScratch_.begin(), hazardScratch_.end(), hazards_.begin(), hazards_.end(),
                  [](const HazardView& a, const HazardView& b) { return a.behaviour == b.behaviour; })) {
    hazards_.swap(hazardScratch_);
    hazardsChanged_ = true;
  }
  KeepLive(known_.ironing, ironing_);
  KeepLive(known_.tray, tray_);
}

void Autopilot::Play(World& world, InputState& state) {
  if (frame_++ % kRescanFrames == 0) Rescan(world);
  if (tapRelease_ > 0) {
    // The second half of a tap: lift the finger where it pressed.
    state.pointerDown = false;
    --tapRelease_;
    return;
  }
  const GameState* runState = GameStateOf(world);
  PlayerMovement* pm = PlayerMovement::instance(world);
  if (!runState || !pm) return;
  const UIManager* ui = UIManager::instance(world);
  if (ui && (Visible(ui->successGroup) || Visible(ui->failGroup)))
    return Panel(world, state);
  switch (*runState) {
    case GameState::Playing: {
      const Vec3 p = pm->Node().Position();
      return Steer(world, state, p.x, p.z, pm->boundaryX, pm->touchDeltaX, pm->ironControlled);
    }
    case GameState::FillRack:
      return Finish(world, state);
    default:
      state.pointerDown = false;
      return;
  }
}

void Autopilot::Steer(World& world, InputState& state, float runnerX, float runnerZ, float boundaryX,
                      float touchDeltaX, bool onIron) {
  float goal = runnerX;
  float bestZ = kLookAhead;
  auto consider = [&](float x, float z) {
    const float ahead = z - runnerZ;
    if (ahead > 0.5f && ahead < bestZ) {
      bestZ = ahead;
      goal = x;
    }
  };
  if (onIron) {
    // Over the garments laid under the iron, the next one first.
    for (IroningDress* d : ironing_) consider(d->Node().Position().x, d->Node().Position().z);
  } else {
    for (Closet* c : closets_)
      if (!c->released) consider(c->Node().Position().x, c->Node().Position().z);
    // Of gates side by side, the one showing the higher rate.
    float gateZ = kLookAhead, gateX = runnerX, gateRate = -1e9f;
    for (const Gate& gate : gates_) {
      const Multiplier* g = gate.behaviour;
      if (gate.collider && !gate.collider->IsEnabled()) continue;  // already passed
      const Vec3 p = g->Node().Position();
      const float ahead = p.z - runnerZ;
      if (ahead <= 0.5f || ahead > kLookAhead) continue;
      if (ahead < gateZ - 1 || (std::fabs(ahead - gateZ) <= 1 && g->curRate > gateRate)) {
        gateZ = ahead;
        gateX = p.x;
        gateRate = g->curRate;
      }
    }
    if (gateZ < bestZ) {
      bestZ = gateZ;
      goal = gateX;
    }
    // Away from the hazards close ahead: to the nearer free side of each in turn.
    SortHazards(world);
    HazardsNear(runnerZ, runnerZ + kHazardAhead);
    for (const int i : near_) {
      const HazardView& h = hazards_[static_cast<size_t>(i)];
      const Bounds& b = h.collider->WorldBounds();
      const float ahead = b.Min().z - runnerZ;
      if (b.Max().z < runnerZ || ahead > kHazardAhead) continue;
      const float lo = b.Min().x - kHazardMargin, hi = b.Max().x + kHazardMargin;
      const float left = lo, right = hi;
      const bool leftFree = left >= -boundaryX, rightFree = right <= boundaryX;
      // Close to the hazard there is no time to cross in front of it: a goal beyond it on the
      // other side waits, and the runner keeps to its own side.
      const bool close = ahead < kCrossAhead;
      const float middle = 0.5f * (lo + hi);
      if (close && runnerX < middle && goal > left && leftFree) goal = left;
      else if (close && runnerX >= middle && goal < right && rightFree) goal = right;
      else if (goal > lo && goal < hi) {
        const float from = close ? runnerX : goal;
        if (leftFree && (!rightFree || from - left < right - from)) goal = left;
        else goal = rightFree ? right : goal;
      }
    }
  }
  goal = std::clamp(goal, -boundaryX, boundaryX);
  const float axis = std::clamp((goal - runnerX) * kSteerGain, -1.0f, 1.0f);
  const Engine& e = EngineOf(world);
  const float units = e.input.PixelsPerTouchUnit();
  const float width = static_cast<float>(e.screenWidth) / units;
  const float height = static_cast<float>(e.screenHeight) / units;
  if (!state.pointerDown) {
    // Put the finger down on the lower screen, half a short side from its left edge: the middle
    // of a phone held upright. The same place on every screen, so that its moves add up to the
    // same floats (a finger further right would round them otherwise).
    state.pointerDown = true;
    state.pointer = {std::min(kTouchUnitsShortSide, width) * 0.5f, height * 0.25f};
    gripX_ = state.pointer.x;
    return;
  }
  const float next = state.pointer.x + axis * touchDeltaX;
  // From where it landed: a screen that turns or resizes meanwhile lifts it no sooner.
  if (std::fabs(next - gripX_) > kReach) {
    state.pointerDown = false;  // lift, and grip again in the middle next frame
    return;
  }
  state.pointer.x = next;
}

void Autopilot::SortHazards(World& world) {
  const PhysicsWorld* physics = GetSystem<PhysicsWorld>(world);
  const uint64_t changes = physics ? physics->ReportedBoundsChanges() : 0;
  if (!hazardsChanged_ && changes == hazardBounds_) return;
  hazardsChanged_ = false;
  hazardBounds_ = changes;
  hazardsByZ_.clear();
  hazardDepth_ = 0;
  for (size_t i = 0; i < hazards_.size(); ++i) {
    if (!hazards_[i].collider) continue;
    const Bounds& b = hazards_[i].collider->WorldBounds();
    hazardsByZ_.push_back({b.Min().z, static_cast<int>(i)});
    hazardDepth_ = std::max(hazardDepth_, b.Max().z - b.Min().z);
  }
  std::sort(hazardsByZ_.begin(), hazardsByZ_.end(),
            [](const HazardAt& a, const HazardAt& b) { return a.loZ < b.loZ || (a.loZ == b.loZ && a.index < b.index); });
}

void Autopilot::HazardsNear(float lo, float hi) {
  near_.clear();
  // A unit of slack each way: the caller tests each one's bounds exactly.
  const float from = lo - hazardDepth_ - 1, to = hi + 1;
  auto it = std::lower_bound(hazardsByZ_.begin(), hazardsByZ_.end(), from,
                             [](const HazardAt& h, float z) { return h.loZ < z; });
  for (; it != hazardsByZ_.end() && it->loZ <= to; ++it) near_.push_back(it->index);
  // In the live list's order, as they are dodged one after another.
  std::sort(near_.begin(), near_.end());
}

void Autopilot::Finish(World& world, InputState& state) {
  RacksManager* rm = RacksManager::instance(world);
  OutfitManager* om = OutfitManager::instance(world);
  if (!rm || !om || rm->IsRackTransition() || rm->IsRacksCompleted() ||
      rm->CurRackInd() >= static_cast<int>(rm->rackHandlers.size())) {
    state.pointerDown = false;
    return;
  }
  const RackHandler* rack = rm->rackHandlers[static_cast<size_t>(rm->CurRackInd())];
  // The button of a type this rack takes that still has outfits.
  OutfitUI* want = nullptr;
  for (OutfitUI* t : tray_) {
    if (!t->Object().ActiveInHierarchy() || !rack || !rack->Accepts(t->curType)) continue;
    bool left = false;
    for (const auto& group : om->sortedOutfits)
      if (!group.empty() && group.front() && group.front()->outfitType == t->curType) left = true;
    if (left) {
      want = t;
      break;
    }
  }
  if (!want) {
    state.pointerDown = false;
    return;
  }
  if (om->selOutfitUI != want) {
    if (state.pointerDown) {
      state.pointerDown = false;  // let go of the scene before tapping the tray
      return;
    }
    if (auto* rect = want->Object().GetComponent<RectTransform>()) Tap(world, *rect, state);
    return;
  }
  // Hold a press on the scene, high on the screen, away from the tray.
  const Engine& e = EngineOf(world);
  const float units = e.input.PixelsPerTouchUnit();
  state.pointerDown = true;
  state.pointer = Vec2(static_cast<float>(e.screenWidth) * 0.5f, static_cast<float>(e.screenHeight) * 0.6f) / units;
}

void Autopilot::Panel(World& world, InputState& state) {
  state.pointerDown = false;
  const UIManager* ui = UIManager::instance(world);
  if (!reloadAtEnd_ || !ui) return;
  // Either panel's button plays again: a watched autopilot goes on round after round.
  CanvasGroup* panel = Visible(ui->successGroup) ? ui->successGroup : ui->failGroup;
  if (!Visible(panel) || panelFrames_++ < panelWaitFrames_) return;
  if (const auto* button = panel->Object().GetComponentInChildren<Button>(false))
    if (auto* rect = button->Object().GetComponent<RectTransform>()) Tap(world, *rect, state);
}

bool Autopilot::Tap(World& world, const RectTransform& rect, InputState& state) {
  Vec2 at;
  if (!ScreenCentre(world, rect, at)) return false;
  state.pointerDown = true;
  state.pointer = at;
  tapRelease_ = 1;
  return true;
}
