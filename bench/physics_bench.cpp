// The physics phase on a track: static trigger volumes and solids in five lanes along +z, and
// moving trigger boxes and solid spheres flying down the lanes, with the game's queries every
// frame (one sphere cast ahead, three rays down, one box overlap). The same scene runs through
// Bullet's btCollisionWorld as a peer reference when Bullet is available; both must report the
// same entries.
//
// The layout keeps every contact unambiguous for a discrete and a swept detector alike: all
// positions lie on a 0.05 grid with surfaces never closer than 0.05 to touching, each mover
// stays inside a lane, and a mover's step (0.3 per frame, 9 units per second) is shorter than any
// overlap it passes through.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <map>
#include <memory>
#include <utility>
#include <vector>

#include "platform/core/random.h"
#include "platform/physics/collider.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/sphere_collider.h"
#include "platform/physics/physics_world.h"
#include "platform/scene/world.h"

#ifdef HAVE_BULLET
#include <btBulletCollisionCommon.h>
#endif

namespace {

constexpr int kLanes = 5;
constexpr float kGrid = 0.05f;
constexpr int kStep = 6;  // grid units per frame
constexpr int kStaticLayer = 1;
constexpr int kMoverLayer = 2;

struct Body {
  int z0;  // grid units; statics on even, movers on odd units
  float x;
  Vec3 half;
  bool sphere;
  bool trigger;
  bool moving;
};

struct Scene {
  int statics;
  int movers;
  int length;  // grid units, even
  std::vector<Body> bodies;
};

float LaneX(int lane) { return (lane - kLanes / 2) * 1.5f; }

Scene MakeScene(int statics, int movers, float length) {
  Scene s{statics, movers, static_cast<int>(length / kGrid) / 2 * 2, {}};
  Random rng(7);
  const int perLaneStatic = statics / kLanes, perLaneMover = movers / kLanes;
  for (int lane = 0; lane < kLanes; ++lane) {
    const int spacing = s.length / perLaneStatic / 2 * 2;
    for (int i = 0; i < perLaneStatic; ++i) {
      Body b;
      b.z0 = 40 + i * spacing + 2 * rng.Range(0, 4);
      b.x = LaneX(lane);
      b.sphere = i % 5 == 4;
      b.half = b.sphere ? Vec3(0.5f) : Vec3(0.5f, 0.5f, 0.1f * static_cast<float>(rng.Range(1, 6)));
      b.trigger = i % 2 == 0;
      b.moving = false;
      s.bodies.push_back(b);
    }
  }
  for (int lane = 0; lane < kLanes; ++lane) {
    const int spacing = s.length / perLaneMover / 2 * 2;
    for (int i = 0; i < perLaneMover; ++i) {
      Body b;
      b.z0 = i * spacing + 1 + 2 * rng.Range(0, 4);
      b.x = LaneX(lane);
      b.sphere = i % 2 == 1;
      b.half = Vec3(0.3f);
      b.trigger = !b.sphere;
      b.moving = true;
      s.bodies.push_back(b);
    }
  }
  return s;
}

// Where a body is in a frame, computed afresh so that no rounding accumulates.
Vec3 PositionAt(const Scene& s, const Body& b, int frame) {
  int z = b.z0;
  if (b.moving) z = (b.z0 + frame * kStep) % s.length;
  return Vec3(b.x, 0, static_cast<float>(z) * kGrid);
}

// The queries' places move along the track with the frame, as the runner does.
Vec3 RunnerAt(const Scene& s, int frame) {
  return Vec3(LaneX(frame % kLanes), 0, static_cast<float>((frame * 4) % s.length) * kGrid);
}

using PairCounts = std::map<std::pair<int, int>, int>;

// --- ours ------------------------------------------------------------------------------------

class EnterTally : public Behaviour {
 public:
  COMPONENT_TYPE(EnterTally, Behaviour)
  void OnTriggerEnter(Collider& other) override {
    const int j = static_cast<EnterTally*>(other.Object().Components()[1].get())->index;
    if (index < j && out) out->emplace_back(index, j);
  }
  int index = 0;
  std::vector<std::pair<int, int>>* out = nullptr;
};

class Ours {
 public:
  explicit Ours(const Scene& s) : scene_(s) {
    entered_.reserve(4096);
    hits_.reserve(256);
    for (size_t i = 0; i < s.bodies.size(); ++i) {
      const Body& b = s.bodies[i];
      SceneObject* o = world_.CreateObject("b");
      o->layer = b.moving ? kMoverLayer : kStaticLayer;
      o->Node().SetLocalPosition(PositionAt(s, b, 0));
      Collider* c;
      if (b.sphere) {
        auto* sc = world_.AddComponent<SphereCollider>(*o);
        sc->radius = b.half.x;
        c = sc;
      } else {
        auto* bc = world_.AddComponent<BoxCollider>(*o);
        bc->size = b.half * 2.0f;
        c = bc;
      }
      c->isTrigger = b.trigger;
      auto* tally = world_.AddComponent<EnterTally>(*o);
      tally->index = static_cast<int>(i);
      tally->out = &entered_;
      if (b.moving) movers_.push_back({&o->Node(), &b});
      world_.Activate(*o);
    }
    physics_ = &PhysicsOf(world_);
  }

  void Frame(int frame) {
    for (auto& [node, body] : movers_) node->SetLocalPosition(PositionAt(scene_, *body, frame));
    physics_->RunPhase(FramePhase::Physics);
    const Vec3 runner = RunnerAt(scene_, frame);
    RaycastHit hit;
    found_ += physics_->SphereCast(runner, 0.2f, Vec3(0, 0, 1), 11, PhysicsLayers{1u << kStaticLayer}, &hit);
    for (int i = -1; i <= 1; ++i)
      found_ += physics_->Raycast(runner + Vec3(0, 2, i), Vec3(0, -1, 0), 2.5f, PhysicsLayers{1u << kStaticLayer}, &hit);
    physics_->OverlapBox(runner + Vec3(0, 0, 3), Vec3(1, 1, 1), PhysicsLayers{1u << kMoverLayer}, hits_);
    found_ += static_cast<int>(hits_.size());
  }

  std::vector<std::pair<int, int>>& Entered() { return entered_; }
  long Found() const { return found_; }

 private:
  const Scene& scene_;
  Engine engine_;
  World world_{engine_};
  PhysicsWorld* physics_ = nullptr;
  std::vector<std::pair<SceneNode*, const Body*>> movers_;
  std::vector<std::pair<int, int>> entered_;
  std::vector<Collider*> hits_;
  long found_ = 0;
};

// --- Bullet ----------------------------------------------------------------------------------

#ifdef HAVE_BULLET
constexpr int kTriggerBit = 1, kStaticBit = 2;

// Pairs with a trigger, not both static: the pairs the game's triggers need.
struct TriggerPairFilter : btOverlapFilterCallback {
  bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override {
    const int f0 = static_cast<btCollisionObject*>(p0->m_clientObject)->getUserIndex2();
    const int f1 = static_cast<btCollisionObject*>(p1->m_clientObject)->getUserIndex2();
    return ((f0 | f1) & kTriggerBit) && !((f0 & f1) & kStaticBit);
  }
};

// Ray and sweep callbacks that keep only the query's layers.
struct LayerRay : btCollisionWorld::ClosestRayResultCallback {
  LayerRay(const btVector3& a, const btVector3& b, int mask) : ClosestRayResultCallback(a, b) {
    m_collisionFilterMask = mask;
  }
  bool needsCollision(btBroadphaseProxy* p) const override {
    return (static_cast<btCollisionObject*>(p->m_clientObject)->getUserIndex3() & m_collisionFilterMask) != 0;
  }
};
struct LayerSweep : btCollisionWorld::ClosestConvexResultCallback {
  LayerSweep(const btVector3& a, const btVector3& b, int mask) : ClosestConvexResultCallback(a, b) {
    m_collisionFilterMask = mask;
  }
  bool needsCollision(btBroadphaseProxy* p) const override {
    return (static_cast<btCollisionObject*>(p->m_clientObject)->getUserIndex3() & m_collisionFilterMask) != 0;
  }
};
struct LayerContacts : btCollisionWorld::ContactResultCallback {
  explicit LayerContacts(int mask) { m_collisionFilterMask = mask; }
  bool needsCollision(btBroadphaseProxy* p) const override {
    return (static_cast<btCollisionObject*>(p->m_clientObject)->getUserIndex3() & m_collisionFilterMask) != 0;
  }
  btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper*, int, int,
                           const btCollisionObjectWrapper*, int, int) override {
    if (cp.getDistance() <= 0) ++count;
    return 0;
  }
  int count = 0;
};

btVector3 Bt(Vec3 v) { return btVector3(v.x, v.y, v.z); }

class Bullet {
 public:
  explicit Bullet(const Scene& s) : scene_(s) {
    probe_.setCollisionShape(&probeBox_);
    world_.setForceUpdateAllAabbs(false);
    world_.getPairCache()->setOverlapFilterCallback(&filter_);
    current_.reserve(4096);
    previous_.reserve(4096);
    entered_.reserve(4096);
    for (size_t i = 0; i < s.bodies.size(); ++i) {
      const Body& b = s.bodies[i];
      shapes_.push_back(b.sphere ? std::unique_ptr<btCollisionShape>(new btSphereShape(b.half.x))
                                 : std::unique_ptr<btCollisionShape>(new btBoxShape(Bt(b.half))));
      auto o = std::make_unique<btCollisionObject>();
      o->setCollisionShape(shapes_.back().get());
      o->setWorldTransform(btTransform(btQuaternion::getIdentity(), Bt(PositionAt(s, b, 0))));
      o->setUserIndex(static_cast<int>(i));
      o->setUserIndex2((b.trigger ? kTriggerBit : 0) | (b.moving ? 0 : kStaticBit));
      o->setUserIndex3(1 << (b.moving ? kMoverLayer : kStaticLayer));
      if (b.moving) {
        o->setCollisionFlags(btCollisionObject::CF_KINEMATIC_OBJECT);
        o->setActivationState(DISABLE_DEACTIVATION);
        movers_.push_back({o.get(), &b});
      } else {
        o->setCollisionFlags(btCollisionObject::CF_STATIC_OBJECT);
        o->setActivationState(ISLAND_SLEEPING);
      }
      world_.addCollisionObject(o.get());
      objects_.push_back(std::move(o));
    }
  }
  ~Bullet() {
    for (auto& o : objects_) world_.removeCollisionObject(o.get());
  }

  void Frame(int frame) {
    for (auto& [o, body] : movers_)
      o->getWorldTransform().setOrigin(Bt(PositionAt(scene_, *body, frame)));
    world_.performDiscreteCollisionDetection();
    current_.clear();
    btDispatcher* d = world_.getDispatcher();
    for (int m = 0, n = d->getNumManifolds(); m < n; ++m) {
      const btPersistentManifold* pm = d->getManifoldByIndexInternal(m);
      bool touching = false;
      for (int c = 0; c < pm->getNumContacts() && !touching; ++c) touching = pm->getContactPoint(c).getDistance() <= 0;
      if (!touching) continue;
      const int a = pm->getBody0()->getUserIndex(), b = pm->getBody1()->getUserIndex();
      current_.emplace_back(std::min(a, b), std::max(a, b));
    }
    std::sort(current_.begin(), current_.end());
    std::set_difference(current_.begin(), current_.end(), previous_.begin(), previous_.end(),
                        std::back_inserter(entered_));
    previous_.swap(current_);

    const Vec3 runner = RunnerAt(scene_, frame);
    const btTransform from(btQuaternion::getIdentity(), Bt(runner));
    const btTransform to(btQuaternion::getIdentity(), Bt(runner + Vec3(0, 0, 11)));
    LayerSweep sweep(from.getOrigin(), to.getOrigin(), 1 << kStaticLayer);
    world_.convexSweepTest(&castSphere_, from, to, sweep);
    found_ += sweep.hasHit();
    for (int i = -1; i <= 1; ++i) {
      const btVector3 a = Bt(runner + Vec3(0, 2, i)), b = Bt(runner + Vec3(0, -0.5f, i));
      LayerRay ray(a, b, 1 << kStaticLayer);
      world_.rayTest(a, b, ray);
      found_ += ray.hasHit();
    }
    probe_.setWorldTransform(btTransform(btQuaternion::getIdentity(), Bt(runner + Vec3(0, 0, 3))));
    LayerContacts contacts(1 << kMoverLayer);
    world_.contactTest(&probe_, contacts);
    found_ += contacts.count;
  }

  std::vector<std::pair<int, int>>& Entered() { return entered_; }

 private:
  const Scene& scene_;
  btDefaultCollisionConfiguration config_;
  btCollisionDispatcher dispatcher_{&config_};
  btDbvtBroadphase broadphase_;
  btCollisionWorld world_{&dispatcher_, &broadphase_, &config_};
  TriggerPairFilter filter_;
  btSphereShape castSphere_{0.2f};
  btBoxShape probeBox_{btVector3(1, 1, 1)};
  btCollisionObject probe_;
  std::vector<std::unique_ptr<btCollisionShape>> shapes_;
  std::vector<std::unique_ptr<btCollisionObject>> objects_;
  std::vector<std::pair<btCollisionObject*, const Body*>> movers_;
  std::vector<std::pair<int, int>> current_, previous_, entered_;
  long found_ = 0;
};
#endif

// --- runs ------------------------------------------------------------------------------------

struct Config {
  int statics, movers;
  float length;
};
const Config kConfigs[] = {{250, 50, 200}, {500, 1000, 600}};

constexpr int kWarmup = 60;

template <class Engine>
void RunFrames(benchmark::State& state, const Config& cfg) {
  const Scene scene = MakeScene(cfg.statics, cfg.movers, cfg.length);
  Engine engine(scene);
  int frame = 0;
  for (; frame < kWarmup; ++frame) engine.Frame(frame);
  for (auto _ : state) {
    engine.Frame(frame++);
    if (engine.Entered().size() > 3000) engine.Entered().clear();
  }
  state.counters["colliders"] = static_cast<double>(scene.bodies.size());
  state.counters["moving"] = static_cast<double>(cfg.movers);
}

void BM_PhysicsOurs(benchmark::State& state) { RunFrames<Ours>(state, kConfigs[state.range(0)]); }
BENCHMARK(BM_PhysicsOurs)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);
#ifdef HAVE_BULLET
void BM_PhysicsBullet(benchmark::State& state) { RunFrames<Bullet>(state, kConfigs[state.range(0)]); }
BENCHMARK(BM_PhysicsBullet)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);
#endif

// Runs frames, returning the seconds per frame and the count of entries of each pair.
template <class Engine>
double Measure(const Scene& scene, int frames, PairCounts& counts) {
  Engine engine(scene);
  for (int f = 0; f < kWarmup; ++f) engine.Frame(f);
  engine.Entered().clear();
  const auto start = std::chrono::steady_clock::now();
  for (int f = kWarmup; f < kWarmup + frames; ++f) {
    engine.Frame(f);
    for (auto& p : engine.Entered()) ++counts[p];
    engine.Entered().clear();
  }
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() / frames;
}

int Compare() {
  int failures = 0;
  for (const Config& cfg : kConfigs) {
    const Scene scene = MakeScene(cfg.statics, cfg.movers, cfg.length);
    const int frames = 1000;
    PairCounts ours;
    const double tOurs = Measure<Ours>(scene, frames, ours);
    long entries = 0;
    for (auto& [pair, n] : ours) entries += n;
    std::printf("scene: %zu colliders, %d moving, %d frames\n", scene.bodies.size(), cfg.movers, frames);
#ifdef HAVE_BULLET
    PairCounts bullet;
    const double tBullet = Measure<Bullet>(scene, frames, bullet);
    const bool same = ours == bullet;
    failures += same ? 0 : 1;
    std::printf("  ours %.1f us/frame, bullet %.1f us/frame, entries %ld, same entries as bullet: %s\n",
                tOurs * 1e6, tBullet * 1e6, entries, same ? "yes" : "NO");
    std::printf("ours/bullet: %.3f\n", tOurs / tBullet);
#else
    std::printf("  ours %.1f us/frame, entries %ld (built without Bullet)\n", tOurs * 1e6, entries);
#endif
  }
  return failures;
}

}  // namespace

int main(int argc, char** argv) {
  const int failures = Compare();
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return failures == 0 ? 0 : 1;
}
