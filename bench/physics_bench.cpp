// The physics phase on a track: static trigger volumes, solids and flat mesh garments in five
// lanes along +z, and moving trigger boxes and solid spheres flying down the lanes, with the
// game's queries every frame (one sphere cast ahead, three rays down, one box overlap). The same
// scene runs through Bullet's btCollisionWorld as a peer reference when Bullet is available; both
// must report the same trigger entries and the same query hits (colliders, distances and texture
// coordinates within kTolerance), or the program fails.
//
// Three scenes: the real level's size (about 30 colliders, 10 moving), 300 colliders (50
// moving) and 1500 (1000 moving). The layout keeps every contact unambiguous for a discrete and
// a swept detector alike: all positions lie on a 0.05 grid with surfaces never closer than 0.05
// to touching, each mover stays inside a lane, and a mover's step (0.3 per frame, 9 units per
// second) is shorter than any overlap it passes through. The queries start half a grid step off
// it, so that no ray runs along a face and no cast grazes one.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <ctime>
#include <map>
#include <memory>
#include <utility>
#include <vector>

#include "platform/core/random.h"
#include "platform/physics/collider.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/sphere_collider.h"
#include "platform/physics/mesh_collider.h"
#include "platform/physics/physics_world.h"
#include "platform/render/mesh.h"
#include "platform/render/mesh_builder.h"
#include "platform/scene/world.h"
#include "bench/smoke.h"
#include "bench/trials.h"

#ifdef HAVE_BULLET
#include <btBulletCollisionCommon.h>
#endif

namespace {

constexpr int kLanes = 5;
constexpr float kGrid = 0.05f;
constexpr int kStep = 6;  // grid units per frame
constexpr int kStaticLayer = 1;
constexpr int kMoverLayer = 2;

enum class Shape { Box, Sphere, Mesh };

struct Body {
  int z0;  // grid units; statics on even, movers on odd units
  float x;
  float y;
  Vec3 half;
  Shape shape;
  bool trigger;
  bool moving;
};

// A garment lying flat above the lane, facing up: the rays down meet it first.
constexpr float kGarmentY = 1.0f;
constexpr float kGarmentSize = 1.2f;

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
      b.y = 0;
      b.shape = i % 5 == 4 ? Shape::Sphere : (i % 5 == 2 ? Shape::Mesh : Shape::Box);
      b.half = b.shape == Shape::Sphere ? Vec3(0.5f) : Vec3(0.5f, 0.5f, 0.1f * static_cast<float>(rng.Range(1, 6)));
      if (b.shape == Shape::Mesh) {
        b.y = kGarmentY;
        b.half = Vec3(kGarmentSize / 2, 0, kGarmentSize / 2);
      }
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
      b.y = 0;
      b.shape = i % 2 == 1 ? Shape::Sphere : Shape::Box;
      b.half = Vec3(0.3f);
      b.trigger = b.shape == Shape::Box;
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
  return Vec3(b.x, b.y, static_cast<float>(z) * kGrid);
}

// The queries' places move along the track with the frame, as the runner does.
Vec3 RunnerAt(const Scene& s, int frame) {
  return Vec3(LaneX(frame % kLanes), 0, (static_cast<float>((frame * 4) % s.length) + 0.5f) * kGrid);
}

constexpr float kCastLength = 11;
constexpr float kRayLength = 2.5f;
constexpr Vec3 kProbeHalf{1, 1, 1};

using PairCounts = std::map<std::pair<int, int>, int>;

// What one frame's queries found: body indices (-1 for none), distances and texture coordinates.
struct Hit {
  int body = -1;
  float distance = 0;
  Vec2 uv{0, 0};
};
struct FrameHits {
  Hit cast;
  Hit rays[3];
  std::vector<int> overlaps;  // sorted
};

// The same hit within tolerance. Texture coordinates count on mesh hits only. Ours are closed
// forms; Bullet casts against convex shapes iteratively (GJK), which on a sphere stops up to
// about 3e-3 short of or past the surface.
constexpr float kTolerance = 5e-3f;
bool Same(const Hit& a, const Hit& b, bool uv) {
  if (a.body != b.body) return false;
  if (a.body < 0) return true;
  if (std::fabs(a.distance - b.distance) > kTolerance) return false;
  return !uv || (std::fabs(a.uv.x - b.uv.x) <= kTolerance && std::fabs(a.uv.y - b.uv.y) <= kTolerance);
}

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
      if (b.shape == Shape::Sphere) {
        auto* sc = world_.AddComponent<SphereCollider>(*o);
        sc->radius = b.half.x;
        c = sc;
      } else if (b.shape == Shape::Mesh) {
        auto* mc = world_.AddComponent<MeshCollider>(*o);
        mc->mesh = GarmentMesh();
        c = mc;
      } else {
        auto* bc = world_.AddComponent<BoxCollider>(*o);
        bc->size = b.half * 2.0f;
        c = bc;
      }
      bodyOf_[c] = static_cast<int>(i);
      c->isTrigger = b.trigger;
      auto* tally = world_.AddComponent<EnterTally>(*o);
      tally->index = static_cast<int>(i);
      tally->out = &entered_;
      if (b.moving) movers_.push_back({&o->Node(), &b});
      world_.Activate(*o);
    }
    physics_ = &PhysicsOf(world_);
  }

  // With out, what the queries found is written there (the timed runs pass none).
  void Frame(int frame, FrameHits* out = nullptr) {
    for (auto& [node, body] : movers_) node->SetLocalPosition(PositionAt(scene_, *body, frame));
    physics_->RunPhase(FramePhase::Physics);
    const Vec3 runner = RunnerAt(scene_, frame);
    RaycastHit hit;
    const PhysicsLayers statics{1u << kStaticLayer};
    const bool cast = physics_->SphereCast(runner, 0.2f, Vec3(0, 0, 1), kCastLength, statics, &hit);
    if (out) out->cast = cast ? Hit{bodyOf_.at(hit.collider), hit.distance, {}} : Hit{};
    for (int i = -1; i <= 1; ++i) {
      const bool ray = physics_->Raycast(runner + Vec3(0, 2, i), Vec3(0, -1, 0), kRayLength, statics, &hit);
      if (out) out->rays[i + 1] = ray ? Hit{bodyOf_.at(hit.collider), hit.distance, hit.textureCoord} : Hit{};
    }
    physics_->OverlapBox(runner + Vec3(0, 0, 3), kProbeHalf, PhysicsLayers{1u << kMoverLayer}, hits_);
    if (out) {
      out->overlaps.clear();
      for (Collider* c : hits_) out->overlaps.push_back(bodyOf_.at(c));
      std::sort(out->overlaps.begin(), out->overlaps.end());
    }
  }

  std::vector<std::pair<int, int>>& Entered() { return entered_; }

 private:
  Mesh* GarmentMesh() {
    if (!garment_) {
      garment_ = world_.MakeAsset<Mesh>();
      mesh_builder::Plane(*garment_, Vec2(kGarmentSize));
    }
    return garment_;
  }

  const Scene& scene_;
  Engine engine_;
  World world_{engine_};
  PhysicsWorld* physics_ = nullptr;
  std::vector<std::pair<SceneNode*, const Body*>> movers_;
  std::vector<std::pair<int, int>> entered_;
  std::vector<Collider*> hits_;
  std::map<const Collider*, int> bodyOf_;
  Mesh* garment_ = nullptr;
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
// The closest ray hit also keeps the triangle it met on a mesh.
struct LayerRay : btCollisionWorld::ClosestRayResultCallback {
  LayerRay(const btVector3& a, const btVector3& b, int mask) : ClosestRayResultCallback(a, b) {
    m_collisionFilterMask = mask;
  }
  bool needsCollision(btBroadphaseProxy* p) const override {
    return (static_cast<btCollisionObject*>(p->m_clientObject)->getUserIndex3() & m_collisionFilterMask) != 0;
  }
  btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorldSpace) override {
    triangle = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
    return ClosestRayResultCallback::addSingleResult(r, normalInWorldSpace);
  }
  int triangle = -1;
};
struct LayerSweep : btCollisionWorld::ClosestConvexResultCallback {
  LayerSweep(const btVector3& a, const btVector3& b, int mask) : ClosestConvexResultCallback(a, b) {
    m_collisionFilterMask = mask;
  }
  bool needsCollision(btBroadphaseProxy* p) const override {
    return (static_cast<btCollisionObject*>(p->m_clientObject)->getUserIndex3() & m_collisionFilterMask) != 0;
  }
};
// The objects touching the probe (a contact test reports points, several per object).
struct LayerContacts : btCollisionWorld::ContactResultCallback {
  LayerContacts(int mask, const btCollisionObject* probe, std::vector<int>* out) : probe(probe), out(out) {
    m_collisionFilterMask = mask;
  }
  bool needsCollision(btBroadphaseProxy* p) const override {
    return (static_cast<btCollisionObject*>(p->m_clientObject)->getUserIndex3() & m_collisionFilterMask) != 0;
  }
  btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* a, int, int,
                           const btCollisionObjectWrapper* b, int, int) override {
    if (cp.getDistance() > 0 || !out) return 0;
    const btCollisionObject* other = a->getCollisionObject() == probe ? b->getCollisionObject() : a->getCollisionObject();
    const int i = other->getUserIndex();
    if (std::find(out->begin(), out->end(), i) == out->end()) out->push_back(i);
    return 0;
  }
  const btCollisionObject* probe;
  std::vector<int>* out;
};

btVector3 Bt(Vec3 v) { return btVector3(v.x, v.y, v.z); }

class Bullet {
 public:
  explicit Bullet(const Scene& s) : scene_(s) {
    probe_.setCollisionShape(&probeBox_);
    startProbe_.setCollisionShape(&castSphere_);
    world_.setForceUpdateAllAabbs(false);
    world_.getPairCache()->setOverlapFilterCallback(&filter_);
    current_.reserve(4096);
    previous_.reserve(4096);
    entered_.reserve(4096);
    mesh_builder::Plane(garment_, Vec2(kGarmentSize));
    garmentArray_ = std::make_unique<btTriangleIndexVertexArray>(
        garment_.TriangleCount(), reinterpret_cast<int*>(garment_.indices.data()), 3 * static_cast<int>(sizeof(uint32_t)),
        static_cast<int>(garment_.positions.size()), &garment_.positions[0].x, static_cast<int>(sizeof(Vec3)));
    garmentShape_ = std::make_unique<btBvhTriangleMeshShape>(garmentArray_.get(), true);
    for (size_t i = 0; i < s.bodies.size(); ++i) {
      const Body& b = s.bodies[i];
      btCollisionShape* shape = garmentShape_.get();
      if (b.shape != Shape::Mesh) {
        shapes_.push_back(b.shape == Shape::Sphere ? std::unique_ptr<btCollisionShape>(new btSphereShape(b.half.x))
                                                   : std::unique_ptr<btCollisionShape>(new btBoxShape(Bt(b.half))));
        shape = shapes_.back().get();
      }
      auto o = std::make_unique<btCollisionObject>();
      o->setCollisionShape(shape);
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

  void Frame(int frame, FrameHits* out = nullptr) {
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
    const btTransform to(btQuaternion::getIdentity(), Bt(runner + Vec3(0, 0, kCastLength)));
    LayerSweep sweep(from.getOrigin(), to.getOrigin(), 1 << kStaticLayer);
    world_.convexSweepTest(&castSphere_, from, to, sweep);
    // A Bullet sweep passes over what the sphere starts in; ours hits that at distance 0 (the
    // earliest joined of them), so the start is a contact test of its own.
    startProbe_.setWorldTransform(from);
    std::vector<int>* inside = out ? &startHits_ : nullptr;
    startHits_.clear();
    LayerContacts start(1 << kStaticLayer, &startProbe_, inside);
    world_.contactTest(&startProbe_, start);
    if (out && !startHits_.empty())
      out->cast = Hit{*std::min_element(startHits_.begin(), startHits_.end()), 0, {}};
    else if (out)
      out->cast = sweep.hasHit() ? Hit{sweep.m_hitCollisionObject->getUserIndex(), sweep.m_closestHitFraction * kCastLength, {}}
                                 : Hit{};
    for (int i = -1; i <= 1; ++i) {
      const btVector3 a = Bt(runner + Vec3(0, 2, i)), b = Bt(runner + Vec3(0, 2 - kRayLength, i));
      LayerRay ray(a, b, 1 << kStaticLayer);
      world_.rayTest(a, b, ray);
      if (out) out->rays[i + 1] = ray.hasHit() ? RayHit(ray) : Hit{};
    }
    probe_.setWorldTransform(btTransform(btQuaternion::getIdentity(), Bt(runner + Vec3(0, 0, 3))));
    if (out) out->overlaps.clear();
    LayerContacts contacts(1 << kMoverLayer, &probe_, out ? &out->overlaps : nullptr);
    world_.contactTest(&probe_, contacts);
    if (out) std::sort(out->overlaps.begin(), out->overlaps.end());
  }

  std::vector<std::pair<int, int>>& Entered() { return entered_; }

 private:
  // The hit with the texture coordinate of a mesh hit, from its triangle's corners.
  Hit RayHit(const LayerRay& ray) const {
    const btCollisionObject* o = ray.m_collisionObject;
    Hit h{o->getUserIndex(), ray.m_closestHitFraction * kRayLength, {}};
    if (ray.triangle < 0 || o->getCollisionShape() != garmentShape_.get()) return h;
    const btVector3 local = o->getWorldTransform().invXform(ray.m_hitPointWorld);
    const uint32_t* idx = &garment_.indices[static_cast<size_t>(ray.triangle) * 3];
    const Vec3 a = garment_.positions[idx[0]], b = garment_.positions[idx[1]], c = garment_.positions[idx[2]];
    const Vec3 p(local.x(), local.y(), local.z());
    // Barycentric weights of p in the triangle.
    const Vec3 v0 = b - a, v1 = c - a, v2 = p - a;
    const float d00 = glm::dot(v0, v0), d01 = glm::dot(v0, v1), d11 = glm::dot(v1, v1);
    const float d20 = glm::dot(v2, v0), d21 = glm::dot(v2, v1);
    const float den = d00 * d11 - d01 * d01;
    const float v = (d11 * d20 - d01 * d21) / den, w = (d00 * d21 - d01 * d20) / den;
    h.uv = garment_.uvs[idx[0]] * (1 - v - w) + garment_.uvs[idx[1]] * v + garment_.uvs[idx[2]] * w;
    return h;
  }

  const Scene& scene_;
  Mesh garment_;
  std::unique_ptr<btTriangleIndexVertexArray> garmentArray_;
  std::unique_ptr<btBvhTriangleMeshShape> garmentShape_;
  btDefaultCollisionConfiguration config_;
  btCollisionDispatcher dispatcher_{&config_};
  btDbvtBroadphase broadphase_;
  btCollisionWorld world_{&dispatcher_, &broadphase_, &config_};
  TriggerPairFilter filter_;
  btSphereShape castSphere_{0.2f};
  btBoxShape probeBox_{btVector3(1, 1, 1)};
  btCollisionObject probe_, startProbe_;
  std::vector<int> startHits_;
  std::vector<std::unique_ptr<btCollisionShape>> shapes_;
  std::vector<std::unique_ptr<btCollisionObject>> objects_;
  std::vector<std::pair<btCollisionObject*, const Body*>> movers_;
  std::vector<std::pair<int, int>> current_, previous_, entered_;
};
#endif

// --- runs ------------------------------------------------------------------------------------

struct Config {
  const char* name;
  int statics, movers;
  float length;
};
// The real level's size, the earlier 300, and a crowd of movers.
const Config kConfigs[] = {{"level", 20, 10, 80}, {"300", 250, 50, 200}, {"1500", 500, 1000, 600}};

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
BENCHMARK(BM_PhysicsOurs)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMicrosecond);
#ifdef HAVE_BULLET
void BM_PhysicsBullet(benchmark::State& state) { RunFrames<Bullet>(state, kConfigs[state.range(0)]); }
BENCHMARK(BM_PhysicsBullet)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMicrosecond);

// This thread's CPU time: a batch that is preempted on a busy machine is not charged for the
// time it waited.
double ThreadSeconds() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

// A batch of frames of one engine, in seconds of this thread's CPU time per frame.
template <class Engine>
double Batch(Engine& engine, int& frame, int frames) {
  if (engine.Entered().size() > 3000) engine.Entered().clear();
  const double start = ThreadSeconds();
  for (int i = 0; i < frames; ++i) engine.Frame(frame++);
  return (ThreadSeconds() - start) / frames;
}

// Ours over Bullet, side by side: each trial runs a batch of frames of ours, then one of
// Bullet's (a few milliseconds each), so both meet the same load; the ratio is taken per trial
// and its median reported with the spread of the trials.
void BM_PhysicsRatio(benchmark::State& state) {
  const Config& cfg = kConfigs[state.range(0)];
  const int frames = static_cast<int>(state.range(1));
  const Scene scene = MakeScene(cfg.statics, cfg.movers, cfg.length);
  Ours ours(scene);
  Bullet bullet(scene);
  int oursFrame = 0, bulletFrame = 0;
  Batch(ours, oursFrame, kWarmup);
  Batch(bullet, bulletFrame, kWarmup);
  bench_trials::Trials ratio, oursUs, bulletUs;
  for (auto _ : state) {
    const double a = Batch(ours, oursFrame, frames);
    const double b = Batch(bullet, bulletFrame, frames);
    ratio.Add(a / b);
    oursUs.Add(a * 1e6);
    bulletUs.Add(b * 1e6);
    state.SetIterationTime(a + b);
  }
  ratio.Report(state, "ratio");
  state.counters["ours_us"] = oursUs.Median();
  state.counters["bullet_us"] = bulletUs.Median();
  state.counters["colliders"] = static_cast<double>(scene.bodies.size());
}
// Frames per batch: about 2 ms of ours.
BENCHMARK(BM_PhysicsRatio)->ArgNames({"scene", "frames"})->Args({0, 4000})->Args({1, 500})->Args({2, 25})
    ->Iterations(bench_smoke::Runs(15))->UseManualTime()->Unit(benchmark::kMillisecond);
#endif

// Runs frames, returning the count of entries of each pair and every frame's query hits.
template <class Engine>
void Record(const Scene& scene, int frames, PairCounts& counts, std::vector<FrameHits>& hits) {
  Engine engine(scene);
  for (int f = 0; f < kWarmup; ++f) engine.Frame(f);
  engine.Entered().clear();
  hits.resize(static_cast<size_t>(frames));
  for (int f = 0; f < frames; ++f) {
    engine.Frame(kWarmup + f, &hits[static_cast<size_t>(f)]);
    for (auto& p : engine.Entered()) ++counts[p];
    engine.Entered().clear();
  }
}

struct Tally {
  long casts = 0, rays = 0, meshRays = 0, overlaps = 0;
  void Add(const FrameHits& h) {
    casts += h.cast.body >= 0;
    for (const Hit& r : h.rays) {
      rays += r.body >= 0;
      meshRays += r.body >= 0 && (r.uv.x != 0 || r.uv.y != 0);
    }
    overlaps += static_cast<long>(h.overlaps.size());
  }
};

// Counts the frames whose queries differ, printing the first few.
int Differences(const Scene& scene, const std::vector<FrameHits>& ours, const std::vector<FrameHits>& other) {
  int differ = 0;
  for (size_t f = 0; f < ours.size(); ++f) {
    const FrameHits& a = ours[f];
    const FrameHits& b = other[f];
    bool same = Same(a.cast, b.cast, false) && a.overlaps == b.overlaps;
    for (int i = 0; i < 3; ++i) {
      const int body = a.rays[i].body;
      same = same && Same(a.rays[i], b.rays[i], body >= 0 && scene.bodies[static_cast<size_t>(body)].shape == Shape::Mesh);
    }
    if (same) continue;
    if (++differ <= 5) {
      std::printf("  frame %zu differs: cast %d %.4f / %d %.4f;", f + kWarmup, a.cast.body, a.cast.distance, b.cast.body,
                  b.cast.distance);
      for (int i = 0; i < 3; ++i)
        std::printf(" ray %d %.4f (%.3f %.3f) / %d %.4f (%.3f %.3f);", a.rays[i].body, a.rays[i].distance, a.rays[i].uv.x,
                    a.rays[i].uv.y, b.rays[i].body, b.rays[i].distance, b.rays[i].uv.x, b.rays[i].uv.y);
      std::printf(" overlaps %zu / %zu\n", a.overlaps.size(), b.overlaps.size());
    }
  }
  return differ;
}

// Returns the count of mismatches with Bullet: scenes whose entries differ plus frames whose
// queries differ.
int Compare() {
  int failures = 0;
  const int frames = bench_smoke::On() ? 200 : 1000;
  for (const Config& cfg : kConfigs) {
    const Scene scene = MakeScene(cfg.statics, cfg.movers, cfg.length);
    PairCounts ours;
    std::vector<FrameHits> ourHits;
    Record<Ours>(scene, frames, ours, ourHits);
    long entries = 0;
    for (auto& [pair, n] : ours) entries += n;
    Tally tally;
    for (const FrameHits& h : ourHits) tally.Add(h);
    std::printf("scene %s: %zu colliders, %d moving, %d frames: %ld entries, %ld cast hits, %ld ray hits (%ld on meshes), %ld overlaps\n",
                cfg.name, scene.bodies.size(), cfg.movers, frames, entries, tally.casts, tally.rays, tally.meshRays,
                tally.overlaps);
#ifdef HAVE_BULLET
    PairCounts bullet;
    std::vector<FrameHits> bulletHits;
    Record<Bullet>(scene, frames, bullet, bulletHits);
    const bool sameEntries = ours == bullet;
    const int differ = Differences(scene, ourHits, bulletHits);
    failures += (sameEntries ? 0 : 1) + differ;
    std::printf("  same entries as bullet: %s; frames whose queries differ from bullet's (tolerance %g): %d\n",
                sameEntries ? "yes" : "NO", static_cast<double>(kTolerance), differ);
#endif
  }
  std::printf("mismatches with bullet: %d\n", failures);
  return failures;
}

}  // namespace

int main(int argc, char** argv) {
  const int failures = Compare();
  const int code = bench_smoke::RunBenchmarks(argc, argv);
  return failures == 0 ? code : 1;
}
