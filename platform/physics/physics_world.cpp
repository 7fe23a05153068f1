#include "platform/physics/physics_world.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

#include "platform/physics/box_collider.h"
#include "platform/physics/collider.h"
#include "platform/physics/sphere_collider.h"
#include "platform/physics/collider_shape.h"
#include "platform/scene/behaviour.h"
#include "platform/scene/scene_node.h"
#include "platform/scene/scene_object.h"
#include "platform/scene/world.h"
#include "platform/scene/world_systems.h"

namespace {

struct Proxy {
  Collider* collider = nullptr;  // null: a free slot
  uint32_t joinId = 0;
  ColliderShape shape;
  Vec3 lastAnchor{0, 0, 0};
  Vec3 motion{0, 0, 0};  // swept this phase
  bool fresh = true;     // not placed by a phase yet
  bool resting = false;  // in the resting list
  bool woke = false;     // left the resting list in this phase's sync, placed already
  bool wake = false;     // resting, and to start moving in this phase's sync
  int check = -1;        // its entry in the resting checks while resting (mesh colliders)
  float restLoZ = 0;     // its entry's lo.z in the resting list while resting
};

// A resting collider whose fields are not heard when written (a mesh collider: its mesh's
// edits), compared each phase. Boxes and spheres tell their collider when a field is written.
struct RestCheck {
  const Collider* collider;
  int slot;
};

// One collider in a sweep list: its box swept over the last motion, sorted by lo.z.
struct Entry {
  Vec3 lo, hi;
  int slot;
  bool trigger;
};

// An overlapping pair; a has the smaller join id. The key orders pairs and tells them apart.
struct Pair {
  uint64_t key;
  Collider* a;
  Collider* b;
  bool operator<(const Pair& o) const { return key < o.key; }
};

// The keys of a phase's pairs, for telling new pairs from old without sorting them all: open
// addressing; a slot of an earlier generation is free, so emptying the set costs nothing.
class KeySet {
 public:
  void Reset(size_t count) {
    size_t want = 64;
    while (want < count * 2) want *= 2;
    if (slots_.size() < want) {
      slots_.assign(want, Slot{});  // grows with the most pairs ever seen
      generation_ = 0;
    }
    mask_ = slots_.size() - 1;
    ++generation_;
  }
  void Insert(uint64_t key) {
    for (size_t i = Home(key);; i = (i + 1) & mask_) {
      Slot& s = slots_[i];
      if (s.generation != generation_) {
        s = Slot{key, generation_};
        return;
      }
      if (s.key == key) return;
    }
  }
  bool Contains(uint64_t key) const {
    if (slots_.empty()) return false;
    for (size_t i = Home(key);; i = (i + 1) & mask_) {
      const Slot& s = slots_[i];
      if (s.generation != generation_) return false;
      if (s.key == key) return true;
    }
  }

 private:
  struct Slot {
    uint64_t key = 0;
    uint64_t generation = 0;
  };
  size_t Home(uint64_t key) const { return static_cast<size_t>((key * 0x9E3779B97F4A7C15ull) >> 32) & mask_; }
  std::vector<Slot> slots_;
  size_t mask_ = 0;
  uint64_t generation_ = 0;
};

// The end of a cast, also for infinite distances along an axis the cast does not move on.
Vec3 CastEnd(Vec3 o, Vec3 d, float t) {
  Vec3 e = o;
  for (int k = 0; k < 3; ++k)
    if (d[k] != 0) e[k] += d[k] * t;
  return e;
}

bool ByLoZ(const Entry& a, const Entry& b) { return a.lo.z < b.lo.z; }

// One sweep list, sorted along z, with the longest entry's length bounding a search window.
struct SweepList {
  std::vector<Entry> entries;
  float maxSizeZ = 0;

  void Insert(const Entry& e) {
    entries.insert(std::upper_bound(entries.begin(), entries.end(), e, ByLoZ), e);
    maxSizeZ = std::max(maxSizeZ, e.hi.z - e.lo.z);
  }
  bool Erase(int slot) {
    auto it = std::find_if(entries.begin(), entries.end(), [slot](const Entry& e) { return e.slot == slot; });
    if (it == entries.end()) return false;
    entries.erase(it);
    return true;
  }
  // The entries that may meet [loZ, hiZ] along z.
  std::vector<Entry>::const_iterator First(float loZ) const {
    return std::lower_bound(entries.begin(), entries.end(), loZ - maxSizeZ,
                            [](const Entry& x, float z) { return x.lo.z < z; });
  }
};

}  // namespace

// Colliders are kept in two sweep lists. A resting collider did not change in this phase and
// did not move in the one before: it is placed once and stays in a list sorted once, and its
// overlaps with other resting colliders are those of the last phase, so only pairs with a
// moving side are tested. Everything else (moved, resized, just joined, or still swept over its
// last motion) is in the moving list, sorted again each phase.
struct PhysicsWorld::Impl {
  explicit Impl(World& w) : world(&w) {}
  World* world;
  std::vector<Proxy> slots;
  std::vector<int> freeSlots;
  SweepList resting, moving;
  uint32_t nextJoinId = 0;
  std::vector<Pair> current, previous, entered;  // entered sorted by key, the others unordered
  KeySet previousKeys, currentKeys;
  std::vector<SceneNode*> movedNodes, below;  // scratch of MarkMoved
  std::vector<RestCheck> checks;
  std::vector<int> wakeSlots;  // resting colliders to start moving in the next sync, each once

  // A collider comes to rest: its nodes are watched, and its fields are heard when written (or,
  // for a mesh collider, compared each phase).
  void BeginRest(int slot, float loZ) {
    Proxy& p = At(slot);
    p.resting = true;
    p.wake = false;
    p.restLoZ = loZ;
    p.shape.WatchNodes();
    const ColliderShape::Kind kind = p.shape.kind();
    if (kind == ColliderShape::Kind::Box || kind == ColliderShape::Kind::Sphere) return;
    p.check = static_cast<int>(checks.size());
    checks.push_back({p.collider, slot});
  }
  // A resting collider starts moving in the next sync.
  void Wake(int slot) {
    Proxy& p = At(slot);
    if (!p.resting || p.wake) return;
    p.wake = true;
    wakeSlots.push_back(slot);
  }
  // Its entry in the resting list, found by its lo.z.
  void EraseResting(const Proxy& p, int slot) {
    auto& r = resting.entries;
    auto it = std::lower_bound(r.begin(), r.end(), p.restLoZ, [](const Entry& e, float z) { return e.lo.z < z; });
    for (; it != r.end() && it->lo.z == p.restLoZ && it->slot != slot; ++it) {
    }
    if (it == r.end() || it->slot != slot) {
      // Not where its lo.z says (a z that does not order, NaN): looked for in the whole list.
      it = std::find_if(r.begin(), r.end(), [slot](const Entry& e) { return e.slot == slot; });
      if (it == r.end()) return;
    }
    // The bound of the search window stays an upper bound; it is found again when the longest
    // entry leaves.
    const bool longest = it->hi.z - it->lo.z >= resting.maxSizeZ;
    r.erase(it);
    if (longest) {
      resting.maxSizeZ = 0;
      for (const Entry& e : r) resting.maxSizeZ = std::max(resting.maxSizeZ, e.hi.z - e.lo.z);
    }
  }
  void EndRest(Proxy& p) {
    p.resting = false;
    p.wake = false;
    if (p.check < 0) return;
    const size_t i = static_cast<size_t>(p.check);
    if (i + 1 != checks.size()) {
      checks[i] = checks.back();
      At(checks[i].slot).check = p.check;
    }
    checks.pop_back();
    p.check = -1;
  }

  Proxy& At(int slot) { return slots[static_cast<size_t>(slot)]; }

  uint64_t reportedBoundsChanges = 0;
  void SetBounds(Collider& c, const ColliderShape& shape) {
    c.worldBounds_ = Bounds::FromMinMax(shape.lo(), shape.hi());
    if (c.reportBoundsChanges) ++reportedBoundsChanges;
  }

  void Fill(Entry& e, int slot) {
    const Proxy& p = At(slot);
    const Vec3 lo = p.shape.lo(), hi = p.shape.hi();
    e.lo = glm::min(lo, lo - p.motion);
    e.hi = glm::max(hi, hi - p.motion);
    e.slot = slot;
    e.trigger = p.collider->isTrigger;
  }
  Entry EntryOf(int slot) {
    Entry e;
    Fill(e, slot);
    return e;
  }

  // Places a collider for this phase; true when it changed.
  bool Place(Proxy& p) {
    const bool changed = p.shape.Place(*p.collider);
    const Vec3 anchor = p.shape.anchor();
    p.motion = p.fresh ? Vec3(0) : anchor - p.lastAnchor;
    if (glm::dot(p.motion, p.motion) > kMaxSweep * kMaxSweep) p.motion = Vec3(0);
    p.lastAnchor = anchor;
    p.fresh = false;
    if (changed) SetBounds(*p.collider, p.shape);
    return changed;
  }

  // Resting colliders on the watched nodes that changed, and below them, are marked moved.
  void MarkMoved() {
    world->TakeMovedNodes(movedNodes);
    for (SceneNode* n : movedNodes) {
      below.clear();
      below.push_back(n);  // its watch ended when it changed
      while (!below.empty()) {
        SceneNode* x = below.back();
        below.pop_back();
        for (const auto& comp : x->Object().Components()) {
          if (!comp->Type().IsA(Collider::StaticType())) continue;
          const auto* c = static_cast<const Collider*>(comp.get());
          if (c->proxy_ >= 0) Wake(c->proxy_);
        }
        // Every node between a resting collider and a watched ancestor is watched, or changed
        // itself and is on the list.
        for (SceneNode* child : x->Children())
          if (child->EndWatch()) below.push_back(child);
      }
    }
  }

  void Sync() {
    MarkMoved();
    // Resting colliders that changed start moving; the rest are not visited. Their nodes are
    // watched and the fields of boxes and spheres heard, so only mesh colliders are compared.
    for (const RestCheck& k : checks)
      if (!At(k.slot).shape.SameFieldsAsPlaced(*k.collider)) Wake(k.slot);
    if (!wakeSlots.empty()) {
      auto& r = resting.entries;
      if (wakeSlots.size() * 16 >= r.size()) {
        // Many: in one pass over the list, in its order.
        size_t keep = 0;
        for (size_t i = 0; i < r.size(); ++i) {
          Proxy& p = At(r[i].slot);
          if (!p.wake) {
            if (keep != i) r[keep] = r[i];
            ++keep;
            continue;
          }
          Place(p);
          EndRest(p);
          p.woke = true;
          moving.entries.push_back(r[i]);  // its box is set below
        }
        r.resize(keep);
        resting.maxSizeZ = 0;
        for (const Entry& e : r) resting.maxSizeZ = std::max(resting.maxSizeZ, e.hi.z - e.lo.z);
      } else {
        // A few: each found by its place in the list (pairs and hits do not depend on the order
        // of the moving list, which is sorted below).
        for (const int slot : wakeSlots) {
          Proxy& p = At(slot);
          if (!p.wake) continue;  // left the world since
          EraseResting(p, slot);
          Place(p);
          EndRest(p);
          p.woke = true;
          moving.entries.push_back(Entry{Vec3(0), Vec3(0), slot, false});  // its box is set below
        }
      }
      wakeSlots.clear();
    }

    size_t keep = 0;
    // Moving colliders that neither changed now nor moved in the last phase come to rest.
    moving.maxSizeZ = 0;
    for (size_t i = 0; i < moving.entries.size(); ++i) {
      const int slot = moving.entries[i].slot;
      Proxy& p = At(slot);
      if (p.woke) {
        p.woke = false;
      } else {
        const bool wasStill = !p.fresh && glm::dot(p.motion, p.motion) == 0.0f;
        if (!Place(p) && wasStill) {
          const Entry e = EntryOf(slot);
          BeginRest(slot, e.lo.z);
          resting.Insert(e);
          continue;
        }
      }
      Entry& e = moving.entries[keep++];  // written in place: keep <= i
      Fill(e, slot);
      moving.maxSizeZ = std::max(moving.maxSizeZ, e.hi.z - e.lo.z);
    }
    moving.entries.resize(keep);
    // Insertion sort: the order changes little from one frame to the next.
    auto& m = moving.entries;
    for (size_t i = 1; i < m.size(); ++i) {
      if (m[i - 1].lo.z <= m[i].lo.z) continue;
      const Entry e = m[i];
      size_t j = i;
      for (; j > 0 && m[j - 1].lo.z > e.lo.z; --j) m[j] = m[j - 1];
      m[j] = e;
    }
  }

  void Test(const Entry& ei, const Entry& ej) {
    if (!ei.trigger && !ej.trigger) return;
    if (!collision::BoxesOverlap(ei.lo, ei.hi, ej.lo, ej.hi)) return;
    const Proxy& a = At(ei.slot);
    const Proxy& b = At(ej.slot);
    if (a.collider->group != 0 && a.collider->group == b.collider->group) return;
    if (&a.collider->Object() == &b.collider->Object()) return;
    if (!a.shape.Overlaps(b.shape, a.motion - b.motion)) return;
    current.push_back(a.joinId < b.joinId ? Pair{Key(a.joinId, b.joinId), a.collider, b.collider}
                                          : Pair{Key(b.joinId, a.joinId), b.collider, a.collider});
  }

  static constexpr int kCursorSteps = 8;
  void FindPairs() {
    current.clear();
    // Pairs of two resting colliders overlap as they did.
    for (const Pair& p : previous)
      if (Resting(*p.a, static_cast<uint32_t>(p.key >> 32)) && Resting(*p.b, static_cast<uint32_t>(p.key)))
        current.push_back(p);
    const Entry* m = moving.entries.data();
    const Entry* const mEnd = m + moving.entries.size();
    const Entry* const rEnd = resting.entries.data() + resting.entries.size();
    // The moving list is sorted by lo.z, so each one's window into the resting list starts no
    // earlier than the one before's: a few steps on from there, or a search when far.
    const Entry* start = resting.entries.data();
    for (const Entry* ei = m; ei != mEnd; ++ei) {
      for (const Entry* ej = ei + 1; ej != mEnd && ej->lo.z <= ei->hi.z; ++ej) Test(*ei, *ej);
      const float from = ei->lo.z - resting.maxSizeZ;
      int steps = 0;
      while (start != rEnd && start->lo.z < from && ++steps <= kCursorSteps) ++start;
      if (steps > kCursorSteps) start = &*resting.First(ei->lo.z);
      for (const Entry* it = start; it != rEnd && it->lo.z <= ei->hi.z; ++it) Test(*ei, *it);
    }
    entered.clear();
    for (const Pair& p : current)
      if (!previousKeys.Contains(p.key)) entered.push_back(p);
    std::sort(entered.begin(), entered.end());
    currentKeys.Reset(current.size());
    for (const Pair& p : current) currentKeys.Insert(p.key);
    std::swap(previousKeys, currentKeys);
    previous.swap(current);
  }

  static uint64_t Key(uint32_t first, uint32_t second) {
    return (static_cast<uint64_t>(first) << 32) | second;
  }

  bool Resting(const Collider& c, uint32_t joinId) {
    return c.proxy_ >= 0 && c.joinId_ == joinId && At(c.proxy_).resting;
  }

  static bool StillIn(const Collider& c, uint32_t joinId) {
    return c.proxy_ >= 0 && c.joinId_ == joinId && c.Object().ActiveInHierarchy();
  }

  static bool Live(const Pair& p) {
    return StillIn(*p.a, static_cast<uint32_t>(p.key >> 32)) && StillIn(*p.b, static_cast<uint32_t>(p.key));
  }

  // The behaviours of self's object hear of other, while the pair lasts.
  static void Notify(Collider& self, Collider& other, const Pair& p) {
    SceneObject& o = self.Object();
    for (size_t i = 0; i < o.Components().size(); ++i) {
      Component* c = o.Components()[i].get();
      if (!c->Type().IsA(Behaviour::StaticType())) continue;
      if (!Live(p)) return;
      static_cast<Behaviour*>(c)->OnTriggerEnter(other);
    }
  }

  void Report() {
    // Handlers may add and remove colliders; entered is not touched by that.
    for (const Pair& p : entered) {
      if (!Live(p)) continue;
      Notify(*p.a, *p.b, p);
      Notify(*p.b, *p.a, p);
    }
    entered.clear();
  }

  // Calls f(proxy) for each collider whose box may meet [lo, hi] and whose layer is in mask:
  // the resting ones in sweep order, then the moving ones.
  template <class F>
  void Candidates(Vec3 lo, Vec3 hi, PhysicsLayers mask, F&& f) {
    for (const SweepList* list : {&resting, &moving}) {
      for (auto it = list->First(lo.z); it != list->entries.end() && it->lo.z <= hi.z; ++it) {
        if (!collision::BoxesOverlap(lo, hi, it->lo, it->hi)) continue;
        Proxy& p = At(it->slot);
        if (!mask.Contains(p.collider->Object().layer)) continue;
        f(p);
      }
    }
  }

  // The nearest hit among the candidates of [lo, hi]: cast(proxy, limit, hit) tests one shape
  // up to limit. Ties go to the collider that joined first.
  template <class Cast>
  bool Nearest(Vec3 lo, Vec3 hi, PhysicsLayers mask, float maxT, RaycastHit* hit, Cast&& cast) {
    RaycastHit best;
    uint32_t bestId = 0;
    bool found = false;
    Candidates(lo, hi, mask, [&](Proxy& p) {
      RaycastHit h;
      if (!cast(p, found ? best.distance : maxT, h)) return;
      if (found && (h.distance > best.distance || (h.distance == best.distance && p.joinId > bestId))) return;
      best = h;
      best.collider = p.collider;
      bestId = p.joinId;
      found = true;
    });
    if (found && hit) *hit = best;
    return found;
  }
};

PhysicsWorld::PhysicsWorld(World& world) : impl_(new Impl(world)) {
  impl_->movedNodes.reserve(256);
  impl_->below.reserve(64);
  impl_->resting.entries.reserve(256);
  impl_->checks.reserve(64);
  impl_->wakeSlots.reserve(256);
  impl_->moving.entries.reserve(256);
  impl_->slots.reserve(256);
  impl_->freeSlots.reserve(256);
  // Overlapping pairs: a troop of closets side by side, each touching its neighbours.
  for (auto* pairs : {&impl_->current, &impl_->previous, &impl_->entered}) pairs->reserve(256);
  for (KeySet* keys : {&impl_->previousKeys, &impl_->currentKeys}) keys->Reset(256);
}

PhysicsWorld::~PhysicsWorld() {
  // Colliders outlive the system at the world's end; leave them without a handle.
  for (Proxy& p : impl_->slots)
    if (p.collider) p.collider->proxy_ = -1;
  delete impl_;
}

uint64_t PhysicsWorld::ReportedBoundsChanges() const { return impl_->reportedBoundsChanges; }

size_t PhysicsWorld::ColliderCount() const { return impl_->resting.entries.size() + impl_->moving.entries.size(); }

void PhysicsWorld::RunPhase(FramePhase phase) {
  if (phase != FramePhase::Physics) return;
  queries_.NewFrame();
  impl_->Sync();
  impl_->FindPairs();
  impl_->Report();
}

void PhysicsWorld::Add(Collider& c) {
  if (c.proxy_ >= 0) return;
  Impl& m = *impl_;
  int slot;
  if (!m.freeSlots.empty()) {
    slot = m.freeSlots.back();
    m.freeSlots.pop_back();
  } else {
    slot = static_cast<int>(m.slots.size());
    m.slots.emplace_back();
  }
  Proxy& p = m.slots[static_cast<size_t>(slot)];
  p.collider = &c;
  p.joinId = ++m.nextJoinId;
  p.fresh = true;
  p.resting = false;
  p.wake = false;
  p.check = -1;
  p.motion = Vec3(0);
  p.shape.Bind(c);
  p.shape.Place(c);
  p.lastAnchor = p.shape.anchor();
  c.proxy_ = slot;
  c.joinId_ = p.joinId;
  m.SetBounds(c, p.shape);
  m.moving.Insert(m.EntryOf(slot));
}

void PhysicsWorld::Remove(Collider& c) {
  if (c.proxy_ < 0) return;
  Impl& m = *impl_;
  const int slot = c.proxy_;
  Proxy& p = m.At(slot);
  if (p.resting) {
    m.EraseResting(p, slot);
    m.EndRest(p);
  } else {
    m.moving.Erase(slot);
  }
  m.slots[static_cast<size_t>(slot)].collider = nullptr;
  m.freeSlots.push_back(slot);
  c.proxy_ = -1;
}

bool PhysicsWorld::SphereCast(Vec3 origin, float radius, Vec3 direction, float maxDistance,
                              PhysicsLayers mask, RaycastHit* hit) {
  const float len = glm::length(direction);
  const Vec3 d = len > 1e-12f ? direction / len : Vec3(0, 0, 1);
  const float maxT = len > 1e-12f && maxDistance > 0 ? maxDistance : 0.0f;
  radius = std::fabs(radius);
  const Vec3 end = CastEnd(origin, d, maxT);
  RaycastHit local;
  RaycastHit* out = hit ? hit : &local;
  const bool found = impl_->Nearest(glm::min(origin, end) - radius, glm::max(origin, end) + radius, mask, maxT, out,
                        [&](Proxy& p, float limit, RaycastHit& h) { return p.shape.SphereCast(origin, radius, d, limit, h); });
  queries_.Record(origin, d, radius, maxT, found ? out->distance : -1.0f);
  return found;
}

bool PhysicsWorld::Raycast(Vec3 origin, Vec3 direction, float maxDistance, PhysicsLayers mask,
                           RaycastHit* hit) {
  const float len = glm::length(direction);
  if (len <= 1e-12f) return false;
  const Vec3 d = direction / len;
  const float maxT = maxDistance > 0 ? maxDistance : 0.0f;
  const Vec3 end = CastEnd(origin, d, maxT);
  RaycastHit local;
  RaycastHit* out = hit ? hit : &local;
  const bool found = impl_->Nearest(glm::min(origin, end), glm::max(origin, end), mask, maxT, out,
                        [&](Proxy& p, float limit, RaycastHit& h) { return p.shape.Raycast(origin, d, limit, h); });
  queries_.Record(origin, d, 0.0f, maxT, found ? out->distance : -1.0f);
  return found;
}

void PhysicsWorld::OverlapBox(Vec3 center, Vec3 halfExtents, PhysicsLayers mask,
                              std::vector<Collider*>& out) {
  out.clear();
  collision::Obb box;
  box.center = center;
  box.half = glm::abs(halfExtents);
  impl_->Candidates(center - box.half, center + box.half, mask, [&](Proxy& p) {
    if (p.shape.Overlaps(box)) out.push_back(p.collider);
  });
  std::sort(out.begin(), out.end(), [](const Collider* a, const Collider* b) { return a->joinId_ < b->joinId_; });
}

void PhysicsWorld::FieldsWritten(Collider& c) {
  if (c.proxy_ >= 0) impl_->Wake(c.proxy_);
}

PhysicsWorld& PhysicsOf(World& world) { return GetOrAddSystem<PhysicsWorld>(world); }
