#include "run_stats.h"

#include <algorithm>

#include "game/closets/closet.h"
#include "game/closets/dress.h"
#include "game/flow/game_manager.h"
#include "game/flow/ui_manager.h"
#include "game/gates/multiplier.h"
#include "game/ironing/ironing_dress.h"
#include "game/ironing/ironing_dump.h"
#include "game/player/player_movement.h"
#include "game/racks/outfit_manager.h"
#include "game/racks/rack_handler.h"
#include "game/racks/racks_manager.h"
#include "platform/physics/collider.h"
#include "platform/scene/scene_object.h"
#include "platform/scene/world.h"
#include "platform/ui/canvas_group.h"

namespace {
template <class T>
bool Mine(const T* p, const World& world) {
  return p && &p->GetWorld() == &world;
}
bool Shown(const CanvasGroup* g) { return g && g->Object().ActiveInHierarchy() && g->alpha > 0.9f; }
}  // namespace

void RunStats::Reset() { *this = RunStats(); }

void RunStats::Mix(const void* data, size_t size) {
  const auto* b = static_cast<const unsigned char*>(data);
  for (size_t i = 0; i < size; ++i) {
    digest ^= b[i];
    digest *= 1099511628211ull;
  }
}

void RunStats::Observe(World& world) {
  const GameManager* gm = GameManager::instance;
  const PlayerMovement* pm = PlayerMovement::instance;
  if (!Mine(gm, world) || !Mine(pm, world)) return;
  troop = std::max(troop, static_cast<int>(pm->followPlayers.size()));
  const OutfitManager* om = OutfitManager::instance;
  if (Mine(om, world)) outfitsGathered = std::max(outfitsGathered, static_cast<int>(om->collectedOutfits.size()));

  const int state = static_cast<int>(gm->gameState);
  const Vec3 p = pm->Node().Position();
  // Events seen on the objects themselves: a scan now and then, and whenever the state
  // changes, so that the observer costs the run little.
  if (frames_++ % kScanFrames == 0 || state != lastState_) Scan(world, *pm);
  lastState_ = state;
  const int counts[] = {state, troop, outfitsGathered, outfitsHung, closetsFilled(), gatesPassed()};
  Mix(&p, sizeof p);
  Mix(counts, sizeof counts);
}

void RunStats::Scan(World& world, const PlayerMovement& player) {
  const PlayerMovement* pm = &player;
  int ironed = 0;
  for (const auto& o : world.Objects()) {
    if (o->IsTemplate()) continue;
    if (const auto* c = o->GetComponent<Closet>(); c && c->released) filledClosets_.insert(c);
    if (const auto* g = o->GetComponent<Multiplier>()) {
      const auto* col = o->GetComponent<Collider>();
      if (col && !col->IsEnabled() && o->ActiveInHierarchy() && pm->Node().Position().z >= g->Node().Position().z - 1)
        passedGates_.insert(g);
    }
    if (const auto* d = o->GetComponent<IroningDress>(); d && d->transTex && HasPressedPixels(*d->transTex)) ++ironed;
  }
  garmentsIroned = std::max(garmentsIroned, ironed);

  const RacksManager* rm = RacksManager::instance;
  if (Mine(rm, world)) {
    int hung = 0;
    std::array<int, 6> byType{};
    for (const RackHandler* rack : rm->rackHandlers) {
      if (!rack) continue;
      for (const SceneNode* hanger : rack->Hangers())
        for (const SceneNode* child : hanger->Children())
          if (const auto* d = child->Object().GetComponent<Dress>()) {
            ++hung;
            const int t = static_cast<int>(d->outfitData.outfitType);
            if (t >= 0 && t < 6) ++byType[static_cast<size_t>(t)];
          }
    }
    outfitsHung = hung;
    hungByType = byType;
  }
}

std::string RunStats::Result(World& world) const {
  const UIManager* ui = UIManager::instance;
  if (!Mine(ui, world)) return "";
  if (Shown(ui->successGroup)) return "success";
  if (Shown(ui->failGroup)) return "failure";
  return "";
}
