#include "game/track/track_fairness.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "game/closets/closet.h"
#include "game/flow/game_manager.h"
#include "game/gates/multiplier.h"
#include "game/ironing/interaction_area.h"
#include "game/player/hazard.h"
#include "game/track/spawn_controller.h"
#include "platform/physics/box_collider.h"
#include "platform/scene/scene_object.h"
#include "platform/scene/world_objects.h"

namespace {

// Something that hides the track behind it or turns the view away, from z to reach.
struct Blind {
  float z;
  float reach;
  std::string what;
};

// Half the depth of the object's box collider along z, in world units; 0 without one.
float HalfDepth(const SceneObject& o) {
  const auto* box = o.GetComponent<BoxCollider>();
  return box ? 0.5f * box->size.get().z * std::fabs(o.Node().LossyScale().z) : 0.0f;
}

// How far past its own z a gate or closet can end up: its half depth, plus the forward move
// a hit may start (a gate draws whether it moves, so its move always counts).
bool Reach(const SceneObject& o, float& reach) {
  if (const auto* c = o.GetComponent<Closet>()) {
    reach = HalfDepth(o) + (c->isMoveZ ? std::max(0.0f, c->maxZMove) : 0.0f);
    return true;
  }
  if (const auto* g = o.GetComponent<Multiplier>()) {
    reach = HalfDepth(o) + std::max(0.0f, g->maxZMove);
    return true;
  }
  return false;
}

std::string Number(float v) {
  char text[32];
  std::snprintf(text, sizeof text, "%g", std::round(v * 10) / 10.0);
  return text;
}

void SpawnedBlinds(const SpawnController& spawner, std::vector<Blind>& out) {
  std::vector<float> sets;
  spawner.PlannedSetZ(sets);
  if (sets.empty()) return;
  // Any slot may get any template of any family: count the one that reaches furthest.
  float reach = -1;
  for (const ObstaclesList& family : spawner.obsList)
    for (const SceneObject* tmpl : family.obsList) {
      float r = 0;
      if (tmpl && Reach(*tmpl, r)) reach = std::max(reach, r);
    }
  if (reach < 0) return;
  const std::string what = "a gate or closet placed by " + spawner.Object().Path();
  for (float base : sets)
    for (const SceneNode* slot : spawner.obsContainer[0]->Children())
      out.push_back({base + slot->LocalPosition().z, reach, what});
}

}  // namespace

std::vector<std::string> TrackFairness::Check(const World& world) {
  std::vector<std::string> warnings;
  const GameManager* gm = nullptr;
  for (const auto& o : ObjectsOf(world))
    if (!o->IsTemplate() && !gm) gm = o->GetComponent<GameManager>();
  if (!gm || !(gm->hazardSightDis > 0)) return warnings;

  std::vector<Blind> blinds;
  std::vector<const SceneObject*> hazards;
  for (const auto& o : ObjectsOf(world)) {
    if (o->IsTemplate() || o->IsDestroyed()) continue;
    float reach = 0;
    if (Reach(*o, reach)) blinds.push_back({o->Node().Position().z, reach, "a gate or closet " + o->Path()});
    if (const auto* spawner = o->GetComponent<SpawnController>()) SpawnedBlinds(*spawner, blinds);
    if (const auto* area = o->GetComponent<InteractionArea>()) {
      // The view cuts to the station's camera at the entry box and back at the exit box.
      const float half = std::fabs(area->playerChkSize.z);
      for (const Vec3& local : {area->playerEntryPt, area->playerExitPt}) {
        const float z = o->Node().TransformPoint(local).z;
        blinds.push_back({z, half, "the camera cut at " + o->Path()});
      }
    }
    if (o->GetComponent<Hazard>()) hazards.push_back(o.get());
  }

  for (const SceneObject* h : hazards) {
    const float z = h->Node().Position().z;
    const float nearZ = z - HalfDepth(*h);
    // The closest blind the hazard stands behind decides.
    const Blind* worst = nullptr;
    float worstGap = 0;
    for (const Blind& b : blinds) {
      const float gap = nearZ - (b.z + b.reach);
      if (!(z > b.z) || gap >= gm->hazardSightDis) continue;
      if (!worst || gap < worstGap) {
        worst = &b;
        worstGap = gap;
      }
    }
    if (!worst) continue;
    warnings.push_back(h->Path() + ": a hazard at z " + Number(z) + " only " + Number(std::max(0.0f, worstGap)) +
                       " past " + worst->what + " (z " + Number(worst->z) + ", reaching " +
                       Number(worst->z + worst->reach) + "); hazardSightDis asks for " + Number(gm->hazardSightDis));
  }
  return warnings;
}
