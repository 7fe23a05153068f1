#include "game/checks/track_fairness.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "game/closets/closet.h"
#include "game/flow/game_manager.h"
#include "game/gates/multiplier.h"
#include "game/ironing/interaction_area.h"
#include "game/player/hazard.h"
#include "game/racks/end_area.h"
#include "game/track/hazard_placer.h"
#include "game/track/spawn_controller.h"
#include "game/player/player_movement.h"
#include "platform/render/material.h"
#include "platform/render/mesh_renderer.h"
#include "platform/physics/box_collider.h"
#include "platform/scene/scene_object.h"
#include "platform/scene/world_objects.h"

namespace {

// The free stretch a runner needs between hazards side by side, the room along z that makes
// hazards count as side by side beyond the runner's own depth, and the step of the positions
// tried within a drawn range.
constexpr float kWayThrough = 0.5f;
constexpr float kSteerRoom = 2.0f;
constexpr float kWallStep = 0.1f;
constexpr size_t kMaxRow = 3;
// The contrast a hazard's colour keeps from the track's, the floor that WCAG sets for the parts
// of a picture one must see.
constexpr float kMinContrast = 3.0f;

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

// Where a hazard may stand: its centre's z window and x ranges, and its half size.
struct Spot {
  const SceneObject* object;
  float zLo, zHi;
  float xRanges[2][2];
  int ranges;
  float halfWidth, halfDepth;
};

Spot SpotOf(const SceneObject& h) {
  Spot s{&h, 0, 0, {{0, 0}, {0, 0}}, 1, 0, HalfDepth(h)};
  const auto* box = h.GetComponent<BoxCollider>();
  s.halfWidth = box ? 0.5f * box->size.get().x * std::fabs(h.Node().LossyScale().x) : 0.0f;
  if (const auto* placer = h.GetComponent<HazardPlacer>()) {
    s.zLo = placer->MinZ();
    s.zHi = placer->MaxZ();
    s.xRanges[0][0] = placer->minX;
    s.xRanges[0][1] = placer->maxX;
    if (placer->mirror) {
      s.xRanges[1][0] = -placer->maxX;
      s.xRanges[1][1] = -placer->minX;
      s.ranges = 2;
    }
  } else {
    const Vec3 p = h.Node().Position();
    s.zLo = s.zHi = p.z;
    s.xRanges[0][0] = s.xRanges[0][1] = p.x;
  }
  return s;
}

void SightWarnings(const Spot& h, const std::vector<Blind>& blinds, float sight, std::vector<std::string>& out) {
  // The nearest the draw may put it past each blind decides; the closest blind wins.
  const Blind* worst = nullptr;
  float worstGap = 0, worstZ = 0;
  for (const Blind& b : blinds) {
    if (!(h.zHi > b.z)) continue;
    const float z = std::max(h.zLo, std::nextafter(b.z, b.z + 1));
    const float gap = z - h.halfDepth - (b.z + b.reach);
    if (gap >= sight) continue;
    if (!worst || gap < worstGap) {
      worst = &b;
      worstGap = gap;
      worstZ = z;
    }
  }
  if (!worst) return;
  out.push_back(h.object->Path() + ": a hazard at z " + Number(worstZ) + " only " + Number(std::max(0.0f, worstGap)) +
                " past " + worst->what + " (z " + Number(worst->z) + ", reaching " + Number(worst->z + worst->reach) +
                "); hazardSightDis asks for " + Number(sight));
}

// The runner the hazards are laid out against: its half size and how far it may steer.
struct RunnerRoom {
  float halfWidth = 0, halfDepth = 0, boundaryX = 0;
};

bool FindRunner(const World& world, RunnerRoom& room) {
  for (const auto& o : ObjectsOf(world)) {
    if (o->IsTemplate()) continue;
    const auto* pm = o->GetComponent<PlayerMovement>();
    if (!pm) continue;
    const auto* box = o->GetComponent<BoxCollider>();
    const Vec3 scale = glm::abs(o->Node().LossyScale());
    room.halfWidth = box ? 0.5f * box->size.get().x * scale.x : 0.0f;
    room.halfDepth = box ? 0.5f * box->size.get().z * scale.z : 0.0f;
    room.boundaryX = pm->boundaryX;
    return true;
  }
  return false;
}

// Whether some lateral stretch at least kWayThrough wide is left for the runner's centre past
// hazards standing at these x.
bool HasWayThrough(const std::vector<const Spot*>& row, const float* xs, const RunnerRoom& room) {
  std::vector<std::pair<float, float>> blocked;
  for (size_t i = 0; i < row.size(); ++i) {
    const float half = row[i]->halfWidth + room.halfWidth;
    blocked.push_back({xs[i] - half, xs[i] + half});
  }
  std::sort(blocked.begin(), blocked.end());
  float free = -room.boundaryX;
  for (const auto& [lo, hi] : blocked) {
    if (lo - free >= kWayThrough) return true;
    free = std::max(free, hi);
  }
  return room.boundaryX - free >= kWayThrough;
}

// Hazards close enough along z to be passed at once: every placement the draws allow must
// leave a way through. Positions are tried in steps of kWallStep within each range.
void WallWarnings(const std::vector<Spot>& spots, const RunnerRoom& room, std::vector<std::string>& out) {
  std::vector<size_t> order(spots.size());
  for (size_t i = 0; i < order.size(); ++i) order[i] = i;
  std::sort(order.begin(), order.end(), [&](size_t a, size_t b) { return spots[a].zLo < spots[b].zLo; });
  for (size_t start = 0; start < order.size();) {
    // A row: hazards whose z windows come within the runner's depth and the room to steer.
    std::vector<const Spot*> row{&spots[order[start]]};
    float reach = spots[order[start]].zHi + spots[order[start]].halfDepth;
    size_t next = start + 1;
    for (; next < order.size(); ++next) {
      const Spot& s = spots[order[next]];
      if (s.zLo - s.halfDepth - reach > 2 * room.halfDepth + kSteerRoom) break;
      row.push_back(&s);
      reach = std::max(reach, s.zHi + s.halfDepth);
    }
    start = next;
    if (row.size() > kMaxRow) {
      out.push_back(row[0]->object->Path() + ": " + std::to_string(row.size()) +
                    " hazards side by side, more than the " + std::to_string(kMaxRow) + " whose placements are checked");
      continue;
    }
    // Every combination of sampled positions.
    std::vector<std::vector<float>> choices;
    for (const Spot* s : row) {
      std::vector<float> xs;
      for (int r = 0; r < s->ranges; ++r) {
        const float lo = s->xRanges[r][0], hi = s->xRanges[r][1];
        for (float x = lo; x < hi; x += kWallStep) xs.push_back(x);
        xs.push_back(hi);
      }
      choices.push_back(xs);
    }
    std::vector<size_t> pick(row.size(), 0);
    std::vector<float> xs(row.size());
    for (bool more = true; more;) {
      for (size_t i = 0; i < row.size(); ++i) xs[i] = choices[i][pick[i]];
      if (!HasWayThrough(row, xs.data(), room)) {
        std::string names;
        for (size_t i = 0; i < row.size(); ++i) names += (i ? ", " : "") + row[i]->object->Path() + " at x " + Number(xs[i]);
        out.push_back(row[0]->object->Path() + ": the draws may close the track near z " + Number(row[0]->zLo) +
                      " (" + names + "): no way through " + Number(kWayThrough) + " wide for a runner " +
                      Number(2 * room.halfWidth) + " wide within boundaryX " + Number(room.boundaryX));
        break;
      }
      more = false;
      for (size_t i = 0; i < row.size() && !more; ++i) {
        if (++pick[i] < choices[i].size()) more = true;
        else pick[i] = 0;
      }
    }
  }
}

// WCAG's relative luminance of an sRGB colour.
float Luminance(const Rgba& c) {
  auto lin = [](float v) { return v <= 0.04045f ? v / 12.92f : std::pow((v + 0.055f) / 1.055f, 2.4f); };
  return 0.2126f * lin(c.r) + 0.7152f * lin(c.g) + 0.0722f * lin(c.b);
}

}  // namespace

float TrackFairness::Contrast(const Rgba& a, const Rgba& b) {
  const float la = Luminance(a), lb = Luminance(b);
  return (std::max(la, lb) + 0.05f) / (std::min(la, lb) + 0.05f);
}

std::vector<TrackFairness::Pair> TrackFairness::HazardContrasts(const World& world) {
  std::vector<Pair> pairs;
  std::vector<std::pair<std::string, Rgba>> tracks;
  // The track is what the end area's platform spawner lays.
  for (const auto& o : ObjectsOf(world)) {
    const auto* end = o->IsTemplate() ? nullptr : o->GetComponent<EndArea>();
    if (!end || !end->platformSpawner) continue;
    for (const SceneObject* piece : end->platformSpawner->spawnItem) {
      const auto* mr = piece ? piece->GetComponent<MeshRenderer>() : nullptr;
      if (mr && mr->SharedMaterial()) tracks.push_back({piece->Path(), mr->SharedMaterial()->color});
    }
  }
  for (const auto& o : ObjectsOf(world)) {
    if (o->IsTemplate() || o->IsDestroyed() || !o->GetComponent<Hazard>()) continue;
    const auto* mr = o->GetComponent<MeshRenderer>();
    if (!mr || !mr->SharedMaterial()) continue;
    for (const auto& [path, colour] : tracks)
      pairs.push_back({o->Path(), path, Contrast(mr->SharedMaterial()->color, colour)});
  }
  return pairs;
}

std::vector<std::string> TrackFairness::Check(const World& world) {
  std::vector<std::string> warnings;
  const GameManager* gm = nullptr;
  for (const auto& o : ObjectsOf(world))
    if (!o->IsTemplate() && !gm) gm = o->GetComponent<GameManager>();
  if (!gm) return warnings;

  std::vector<Blind> blinds;
  std::vector<Spot> hazards;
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
    if (o->GetComponent<Hazard>()) hazards.push_back(SpotOf(*o));
  }

  if (gm->hazardSightDis > 0)
    for (const Spot& h : hazards) SightWarnings(h, blinds, gm->hazardSightDis, warnings);
  RunnerRoom room;
  if (FindRunner(world, room)) WallWarnings(hazards, room, warnings);
  for (const Pair& p : HazardContrasts(world))
    if (p.contrast < kMinContrast)
      warnings.push_back(p.hazard + ": its colour stands out from the track " + p.track + " by a contrast of only " +
                         Number(p.contrast) + ":1; at least " + Number(kMinContrast) + ":1 reads at a glance");
  return warnings;
}
