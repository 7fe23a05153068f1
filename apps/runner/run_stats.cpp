/*
 * Gathers a run's figures by looking at the game's objects after each frame, and folds the
 * runner's position and the figures into a running digest. Observe drives everything: it updates
 * the cheap maxima itself, calls Scan for the costly counts, then mixes the result. Scan first
 * lets Track extend the watch lists, then moves closets and gates from those lists into the
 * counted sets. Result stands apart and reads only the UI panels.
 */
#include "run_stats.h"

#include <algorithm>

#include "game/closets/closet.h"
#include "game/outfits/dress.h"
#include "game/flow/game_state.h"
#include "game/flow/ui_manager.h"
#include "game/gates/multiplier.h"
#include "game/ironing/ironing_dress.h"
#include "game/ironing/ironing_dump.h"
#include "game/player/player_movement.h"
#include "game/racks/outfit_manager.h"
#include "game/racks/rack_handler.h"
#include "game/racks/racks_manager.h"
#include "platform/physics/collider.h"
#include "platform/render/texture.h"
#include "platform/scene/scene_object.h"
#include "platform/scene/world_objects.h"
#include "platform/ui/canvas_group.h"

namespace {
// A panel still fading in does not count: its alpha must exceed 0.9 and its object must be active.
// Null gives false.
bool Shown(const CanvasGroup* g) { return g && g->Object().ActiveInHierarchy() && g->alpha > 0.9f; }
}  // namespace

// Also forgets the watched world and sets lastState_ back to -1, so the next Observe scans at once
// and Track starts from the first object.
void RunStats::Reset() { *this = RunStats(); }

// Xor before multiply, byte by byte, so the digest depends on the order of the calls as well as on
// the data.
void RunStats::Mix(const void* data, size_t size) {
  const auto* b = static_cast<const unsigned char*>(data);
  for (size_t i = 0; i < size; ++i) {
    digest ^= b[i];
    digest *= 1099511628211ull;
  }
}

void RunStats::Observe(World& world) {
  const GameState* runState = GameStateOf(world);
  const PlayerMovement* pm = PlayerMovement::instance(world);
  // Such a frame leaves the digest and the scan counter untouched.
  if (!runState || !pm) return;
  // A high-water mark: losing followers later does not lower it.
  troop = std::max(troop, static_cast<int>(pm->followPlayers.size()));
  const OutfitManager* om = OutfitManager::instance(world);
  if (om) outfitsGathered = std::max(outfitsGathered, static_cast<int>(om->collectedOutfits.size()));

  const int state = static_cast<int>(*runState);
  const Vec3 p = pm->Node().Position();
  // Events seen on the objects themselves: a scan now and then, and whenever the state
  // changes, so that the observer costs the run little.
  if (frames_++ % kScanFrames == 0 || state != lastState_) Scan(world, *pm);
  lastState_ = state;
  // The pressed coverage too: a run that presses nothing (or elsewhere) is another run.
  const int counts[] = {state, troop, outfitsGathered, outfitsHung, closetsFilled(), gatesPassed(), garmentsIroned,
                        pressedPixels};
  // The raw bytes go in, so the smallest difference in position changes the digest.
  Mix(&p, sizeof p);
  Mix(counts, sizeof counts);
}

void RunStats::Track(const World& world) {
  // Another world, or a list shorter than what was already seen, makes the stored pointers stale,
  // so the lists are rebuilt from the start.
  if (world_ != &world || seen_ > ObjectsOf(world).size()) {
    world_ = &world;
    seen_ = 0;
    closets_.clear();
    gates_.clear();
    garments_.clear();
  }
  const auto& objects = ObjectsOf(world);
  // Continues where the last call stopped: with 40 seen and 55 objects now, only indices 40 to 54
  // are looked at.
  for (; seen_ < objects.size(); ++seen_) {
    const SceneObject& o = *objects[seen_];
    if (o.IsTemplate()) continue;
    if (const auto* c = o.GetComponent<Closet>()) closets_.push_back(c);
    if (const auto* g = o.GetComponent<Multiplier>()) gates_.push_back(g);
    if (const auto* d = o.GetComponent<IroningDress>()) garments_.push_back({d});
  }
}

int RunStats::Pressed(size_t i) {
  Garment& g = garments_[i];
  const Texture* tex = g.dress->transTex;
  if (!tex) return 0;
  // The pointer check catches a swapped texture, the version check one rewritten in place;
  // otherwise the cached count stands.
  if (tex != g.tex || tex->Version() != g.version) {
    g.tex = tex;
    g.version = tex->Version();
    g.pressed = PressedPixels(*tex);
  }
  return g.pressed;
}

void RunStats::Scan(World& world, const PlayerMovement& player) {
  Track(world);
  // Once counted, a closet or gate stays counted: drop it from the watch.
  for (size_t i = 0; i < closets_.size();) {
    if (closets_[i]->released) {
      filledClosets_.insert(closets_[i]);
      // The last entry fills the gap, and i stays put because that entry has not been checked yet.
      closets_[i] = closets_.back();
      closets_.pop_back();
    } else {
      ++i;
    }
  }
  const float runnerZ = player.Node().Position().z;
  for (size_t i = 0; i < gates_.size();) {
    const Multiplier* g = gates_[i];
    const auto* col = g->Object().GetComponent<Collider>();
    // A disabled collider alone is not enough: the runner must also be at most one unit short of
    // the gate. For a gate at z 50 that means from 49 on.
    if (col && !col->IsEnabled() && g->Object().ActiveInHierarchy() && runnerZ >= g->Node().Position().z - 1) {
      passedGates_.insert(g);
      gates_[i] = gates_.back();
      gates_.pop_back();
    } else {
      ++i;
    }
  }
  int ironed = 0, pixels = 0;
  for (size_t i = 0; i < garments_.size(); ++i) {
    const int n = Pressed(i);
    // One pressed pixel is enough to count a garment as ironed.
    ironed += n > 0 ? 1 : 0;
    pixels += n;
  }
  garmentsIroned = std::max(garmentsIroned, ironed);
  pressedPixels = pixels;

  const RacksManager* rm = RacksManager::instance(world);
  if (rm) {
    int hung = 0;
    std::array<int, 6> byType{};
    for (const RackHandler* rack : rm->rackHandlers) {
      if (!rack) continue;
      for (const SceneNode* hanger : rack->Hangers())
        for (const SceneNode* child : hanger->Children())
          if (const auto* d = child->Object().GetComponent<Dress>()) {
            ++hung;
            const int t = static_cast<int>(d->outfitData.outfitType);
            // A type outside 0 to 5 still counts in hung, so the figures by type may add up to
            // less than the total.
            if (t >= 0 && t < 6) ++byType[static_cast<size_t>(t)];
          }
    }
    // Current values, not maxima: a dress taken off a rack lowers them.
    outfitsHung = hung;
    hungByType = byType;
  }
}

std::string RunStats::Result(World& world) const {
  const UIManager* ui = UIManager::instance(world);
  if (!ui) return "";
  if (Shown(ui->successGroup)) return "success";
  if (Shown(ui->failGroup)) return "failure";
  return "";
}
