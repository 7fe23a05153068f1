#include "platform/physics/physics_world.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/physics/collider.h"
#include "platform/physics/collider_shape.h"
#include "platform/scene/world.h"

namespace {

struct Proxy {
  Collider* collider = nullptr;  // null: a free slot
  uint32_t joinId = 0;
  ColliderShape shape;
  Vec3 lastAnchor{0, 0, 0};
  Vec3 motion{0, 0, 0};  // swept this phase
  bool fresh = true;     // not placed by a phase yet
};

// One collider in the sweep order: its box swept over the last motion, sorted by lo.z.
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

// The end of a cast, also for infinite distances along an axis the cast does not move on.
Vec3 CastEnd(Vec3 o, Vec3 d, float t) {
  Vec3 e = o;
  for (int k = 0; k < 3; ++k)
    if (d[k] != 0) e[k] += d[k] * t;
  return e;
}

}  // namespace

struct PhysicsWorld::Impl {
  std::vector<Proxy> slots;
  std::vector<int> freeSlots;
  std::vector<Entry> entries;
  float maxSizeZ = 0;  // longest entry along z: bounds the search window of a query
  uint32_t nextJoinId = 0;
  std::vector<Pair> current, previous, entered;

  Proxy& Of(const Collider& c) { return slots[static_cast<size_t>(c.proxy_)]; }

  void InsertEntry(int slot) {
    const Proxy& p = slots[static_cast<size_t>(slot)];
    Entry e{p.shape.lo(), p.shape.hi(), slot, p.collider->isTrigger};
    auto at = std::upper_bound(entries.begin(), entries.end(), e.lo.z,
                               [](float z, const Entry& x) { return z < x.lo.z; });
    entries.insert(at, e);
    maxSizeZ = std::max(maxSizeZ, e.hi.z - e.lo.z);
  }

  void Sync() {
    maxSizeZ = 0;
    for (Entry& e : entries) {
      Proxy& p = slots[static_cast<size_t>(e.slot)];
      p.shape.Place(*p.collider);
      const Vec3 anchor = p.shape.anchor();
      p.motion = p.fresh ? Vec3(0) : anchor - p.lastAnchor;
      if (glm::dot(p.motion, p.motion) > kMaxSweep * kMaxSweep) p.motion = Vec3(0);
      p.lastAnchor = anchor;
      p.fresh = false;
      e.lo = glm::min(p.shape.lo(), p.shape.lo() - p.motion);
      e.hi = glm::max(p.shape.hi(), p.shape.hi() - p.motion);
      e.trigger = p.collider->isTrigger;
      p.collider->worldBounds_ = Bounds::FromMinMax(p.shape.lo(), p.shape.hi());
      maxSizeZ = std::max(maxSizeZ, e.hi.z - e.lo.z);
    }
    // Insertion sort: the order changes little from one frame to the next.
    for (size_t i = 1; i < entries.size(); ++i) {
      if (entries[i - 1].lo.z <= entries[i].lo.z) continue;
      const Entry e = entries[i];
      size_t j = i;
      for (; j > 0 && entries[j - 1].lo.z > e.lo.z; --j) entries[j] = entries[j - 1];
      entries[j] = e;
    }
  }

  void FindPairs() {
    current.clear();
    const size_t n = entries.size();
    for (size_t i = 0; i < n; ++i) {
      const Entry& ei = entries[i];
      for (size_t j = i + 1; j < n && entries[j].lo.z <= ei.hi.z; ++j) {
        const Entry& ej = entries[j];
        if (!ei.trigger && !ej.trigger) continue;
        if (!collision::BoxesOverlap(ei.lo, ei.hi, ej.lo, ej.hi)) continue;
        const Proxy& a = slots[static_cast<size_t>(ei.slot)];
        const Proxy& b = slots[static_cast<size_t>(ej.slot)];
        if (&a.collider->Object() == &b.collider->Object()) continue;
        if (!a.shape.Overlaps(b.shape, a.motion - b.motion)) continue;
        current.push_back(a.joinId < b.joinId ? Pair{Key(a.joinId, b.joinId), a.collider, b.collider}
                                              : Pair{Key(b.joinId, a.joinId), b.collider, a.collider});
      }
    }
    std::sort(current.begin(), current.end());
    entered.clear();
    std::set_difference(current.begin(), current.end(), previous.begin(), previous.end(),
                        std::back_inserter(entered));
    previous.swap(current);
  }

  static uint64_t Key(uint32_t first, uint32_t second) {
    return (static_cast<uint64_t>(first) << 32) | second;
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
      auto* b = dynamic_cast<Behaviour*>(o.Components()[i].get());
      if (!b) continue;
      if (!Live(p)) return;
      b->OnTriggerEnter(other);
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

  // Calls f(proxy) for each collider whose box may meet [lo, hi] and whose layer is in mask,
  // in sweep order.
  template <class F>
  void Candidates(Vec3 lo, Vec3 hi, PhysicsLayers mask, F&& f) {
    auto first = std::lower_bound(entries.begin(), entries.end(), lo.z - maxSizeZ,
                                  [](const Entry& x, float z) { return x.lo.z < z; });
    for (auto it = first; it != entries.end() && it->lo.z <= hi.z; ++it) {
      if (!collision::BoxesOverlap(lo, hi, it->lo, it->hi)) continue;
      Proxy& p = slots[static_cast<size_t>(it->slot)];
      if (!mask.Contains(p.collider->Object().layer)) continue;
      f(p);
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

PhysicsWorld::PhysicsWorld(World&) : impl_(new Impl) {
  impl_->entries.reserve(256);
  impl_->slots.reserve(256);
  impl_->freeSlots.reserve(256);
  // Overlapping pairs: a troop of closets side by side, each touching its neighbours.
  for (auto* pairs : {&impl_->current, &impl_->previous, &impl_->entered}) pairs->reserve(256);
}

PhysicsWorld::~PhysicsWorld() {
  // Colliders outlive the system at the world's end; leave them without a handle.
  for (Proxy& p : impl_->slots)
    if (p.collider) p.collider->proxy_ = -1;
  delete impl_;
}

size_t PhysicsWorld::ColliderCount() const { return impl_->entries.size(); }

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
  p.motion = Vec3(0);
  p.shape.Bind(c);
  p.shape.Place(c);
  p.lastAnchor = p.shape.anchor();
  c.proxy_ = slot;
  c.joinId_ = p.joinId;
  c.worldBounds_ = Bounds::FromMinMax(p.shape.lo(), p.shape.hi());
  m.InsertEntry(slot);
}

void PhysicsWorld::Remove(Collider& c) {
  if (c.proxy_ < 0) return;
  Impl& m = *impl_;
  const int slot = c.proxy_;
  auto it = std::find_if(m.entries.begin(), m.entries.end(), [slot](const Entry& e) { return e.slot == slot; });
  if (it != m.entries.end()) m.entries.erase(it);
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

PhysicsWorld& PhysicsOf(World& world) { return world.GetOrAddSystem<PhysicsWorld>(); }
