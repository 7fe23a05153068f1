#include "platform/scene/world.h"

#include <algorithm>
#include <iterator>
#include <sstream>

#include "platform/core/log.h"
#include "platform/scene/field_copier.h"

namespace {
bool ById(const Behaviour* a, const Behaviour* b) { return a->Id() < b->Id(); }

void SortedInsert(std::vector<Behaviour*>& list, Behaviour* b) {
  list.insert(std::lower_bound(list.begin(), list.end(), b, ById), b);
}

void SortedErase(std::vector<Behaviour*>& list, Behaviour* b) {
  auto it = std::lower_bound(list.begin(), list.end(), b, ById);
  if (it != list.end() && *it == b) list.erase(it);
}
}  // namespace

World::World(Engine& engine) : engine_(&engine) {
  time_.time = engine.gameTime;
  tasks_.BeginFrame(0, time_.time);  // waits started by creation hooks count from the same clock
  changeLists_.reserve(64);
  // Objects destroyed in one frame (a stretch of track in a skip zone).
  destroyStack_.reserve(64);
  pendingDestroy_.reserve(64);
  movedNodes_.reserve(256);
}

World::~World() {
  // Nothing reaches this level's instances while its objects go.
  instances_.Clear();
  // Tasks reference behaviours; end them before the objects go. Systems hold components.
  for (auto& o : objects_)
    for (auto& c : o->components_)
      if (auto* b = ComponentCast<Behaviour>(c.get())) tasks_.StopAll(b->taskSlots_);
  systems_.clear();
}

// The frame. The order of these phases is part of the game's behaviour:
//   1. time advances; input systems take their snapshot
//   2. physics: colliders follow their nodes, new overlaps call the trigger hooks
//   3. OnStart of every active behaviour that has not had it, in creation order
//   4. OnUpdate of every active behaviour, in creation order
//   5. tasks waiting for the next frame, for seconds or for a condition, in start order
//   6. camera rig
//   7. rendering
//   8. tasks waiting for the end of the frame
//   9. destroyed objects are detached
void World::Tick(float dt) {
  ++frame_;
  time_.deltaTime = dt;
  time_.time += dt;
  time_.timeSinceLevelLoad += dt;
  ++time_.frameCount;
  tasks_.BeginFrame(frame_, time_.time);
  RunSystems(FramePhase::Input);
  RunSystems(FramePhase::Physics);
  RunStarts();
  RunUpdates();
  tasks_.RunFrameWaits();
  RunSystems(FramePhase::CameraRig);
  RunSystems(FramePhase::Render);
  tasks_.RunEndOfFrame();
  FlushDestroyed();
}

void World::RunSystems(FramePhase phase) {
  for (size_t i = 0; i < systems_.size(); ++i) systems_[i]->RunPhase(phase);
}

void World::RunStarts() {
  // Objects made by an OnStart join the queue and start in the same phase.
  while (!startQueue_.empty()) {
    startBatch_.swap(startQueue_);
    startQueue_.clear();
    for (Behaviour* b : startBatch_) b->inStartQueue_ = false;
    for (Behaviour* b : startBatch_) {
      if (b->started_ || !b->Object().ActiveInHierarchy()) continue;
      b->started_ = true;
      b->OnStart();
    }
    startBatch_.clear();
  }
}

void World::RunUpdates() {
  // Behaviours made during this phase (higher ids) wait for the next frame. The list may change
  // under a hook; the cursor then finds its place again by id.
  const uint64_t limit = nextId_;
  uint64_t lastId = 0;
  size_t i = 0;
  uint64_t seen = updateVersion_;
  for (;;) {
    if (seen != updateVersion_) {
      seen = updateVersion_;
      i = static_cast<size_t>(
          std::upper_bound(updateList_.begin(), updateList_.end(), lastId,
                           [](uint64_t id, const Behaviour* b) { return id < b->Id(); }) -
          updateList_.begin());
    }
    if (i >= updateList_.size()) break;
    Behaviour* b = updateList_[i];
    if (b->Id() >= limit) break;
    lastId = b->Id();
    ++i;
    if (!b->started_) continue;  // its OnStart comes first, next frame
    b->OnUpdate();
  }
}

SceneObject* World::CreateObject(const std::string& name, SceneNode* parent) {
  return Register(std::make_unique<SceneObject>(*this, name), parent);
}

SceneObject* World::Register(std::unique_ptr<SceneObject> object, SceneNode* parent) {
  objects_.push_back(std::move(object));
  SceneObject* o = objects_.back().get();
  if (parent) {
    o->node_.parent_ = parent;
    parent->children_.push_back(&o->node_);
    o->node_.Changed();
    o->isTemplate_ = parent->Object().isTemplate_;
  } else {
    roots_.push_back(o);
    o->inRoots_ = true;
  }
  return o;
}

Component* World::AddComponent(SceneObject& object, const TypeInfo& type) {
  if (!type.create) return nullptr;
  std::unique_ptr<Component> c = type.create();
  c->object_ = &object;
  c->node_ = &object.node_;
  if (auto* b = ComponentCast<Behaviour>(c.get())) b->id_ = nextId_++;
  object.components_.push_back(std::move(c));
  return object.components_.back().get();
}

void World::MarkTemplate(SceneObject& root) {
  if (!root.node_.parent_ && root.inRoots_) {
    EraseRoot(root);
    templateRoots_.push_back(&root);
  }
  std::vector<SceneObject*> stack{&root};
  while (!stack.empty()) {
    SceneObject* o = stack.back();
    stack.pop_back();
    o->isTemplate_ = true;
    for (SceneNode* c : o->node_.children_) stack.push_back(&c->Object());
  }
}

void World::FinishLoading() {
  if (loading_ > 0) --loading_;
  if (loading_ > 0) return;
  // Creation hooks in creation order, all before any OnStart. The hooks may add roots (a pool's
  // holder) or re-parent them, so walk the roots the level had rather than the live list.
  const std::vector<SceneObject*> roots = roots_;
  for (SceneObject* root : roots) RefreshActivity(*root);
}

bool World::ShouldBeActive(const SceneObject& o) {
  if (o.destroyed_ || o.isTemplate_ || !o.activeSelf_) return false;
  const SceneNode* p = o.node_.parent_;
  return p ? p->Object().activeInHierarchy_ : true;
}

void World::RefreshActivity(SceneObject& root) {
  if (loading_ > 0) return;
  // Two scratch lists per nesting depth: hooks run below may change activity again.
  const size_t depth = static_cast<size_t>(changeDepth_) * 2;
  if (depth + 1 >= changeLists_.size()) changeLists_.resize(depth + 2);
  std::vector<SceneObject*>& stack = changeLists_[depth];
  std::vector<SceneObject*>& changed = changeLists_[depth + 1];
  stack.clear();
  changed.clear();
  // Flags first, in pre-order (a node before its children); an unchanged node has no changed
  // descendants.
  stack.push_back(&root);
  while (!stack.empty()) {
    SceneObject* o = stack.back();
    stack.pop_back();
    const bool active = ShouldBeActive(*o);
    if (active == o->activeInHierarchy_) continue;
    o->activeInHierarchy_ = active;
    changed.push_back(o);
    const auto& children = o->node_.children_;
    for (auto it = children.rbegin(); it != children.rend(); ++it) stack.push_back(&(*it)->Object());
  }
  ++changeDepth_;
  for (size_t i = 0; i < changeLists_[depth + 1].size(); ++i) {
    SceneObject* o = changeLists_[depth + 1][i];
    if (o->activeInHierarchy_) Activated(*o);
    else Deactivated(*o);
  }
  --changeDepth_;
}

void World::Activated(SceneObject& o) {
  for (size_t i = 0; i < o.components_.size(); ++i) {
    if (!o.activeInHierarchy_) return;  // an earlier hook switched it off again
    Component* c = o.components_[i].get();
    auto* b = ComponentCast<Behaviour>(c);
    if (b && !b->created_) {
      b->created_ = true;
      b->OnCreate();
      if (!o.activeInHierarchy_) return;
    }
    if (!c->enabled_) {
      c->enabled_ = true;
      c->OnEnable();
    }
    if (!b || !o.activeInHierarchy_) continue;
    if (!b->started_ && !b->inStartQueue_) {
      b->inStartQueue_ = true;
      SortedInsert(startQueue_, b);
    }
    if (b->Type().hasUpdate && !b->inUpdateList_) {
      b->inUpdateList_ = true;
      SortedInsert(updateList_, b);
      ++updateVersion_;
    }
  }
}

void World::Deactivated(SceneObject& o) {
  for (auto& comp : o.components_) {
    if (o.activeInHierarchy_) return;  // switched on again by an earlier hook
    Component* c = comp.get();
    if (auto* b = ComponentCast<Behaviour>(c)) {
      tasks_.StopAll(b->taskSlots_);
      if (b->inUpdateList_) {
        b->inUpdateList_ = false;
        SortedErase(updateList_, b);
        ++updateVersion_;
      }
      if (b->inStartQueue_) {
        b->inStartQueue_ = false;
        SortedErase(startQueue_, b);
      }
    }
    if (c->enabled_) {
      c->enabled_ = false;
      c->OnDisable();
    }
  }
}

void World::EraseRoot(SceneObject& o) {
  // From the back: a clone made at the root and then parented was the last one added.
  auto it = std::find(roots_.rbegin(), roots_.rend(), &o);
  if (it != roots_.rend()) roots_.erase(std::next(it).base());
  o.inRoots_ = false;
}

void World::OnParentChanged(SceneObject& o) {
  if (o.node_.parent_) {
    if (o.inRoots_) EraseRoot(o);
  } else if (!o.inRoots_ && !o.isTemplate_) {
    roots_.push_back(&o);
    o.inRoots_ = true;
  }
  RefreshActivity(o);
}

void World::Destroy(SceneObject& object) {
  if (object.destroyed_) return;
  std::vector<SceneObject*>& stack = destroyStack_;
  stack.clear();
  stack.push_back(&object);
  while (!stack.empty()) {
    SceneObject* o = stack.back();
    stack.pop_back();
    o->destroyed_ = true;
    for (SceneNode* c : o->node_.children_) stack.push_back(&c->Object());
  }
  RefreshActivity(object);
  pendingDestroy_.push_back(&object);
}

void World::FlushDestroyed() {
  for (SceneObject* o : pendingDestroy_) {
    o->node_.Detach();
    if (o->inRoots_) EraseRoot(*o);
  }
  pendingDestroy_.clear();
}

SceneObject* World::CloneTree(const SceneObject& src, SceneNode* parent) {
  const SceneObject* origin = src.origin_ ? src.origin_ : &src;
  bool firstMiss = false;
  std::unique_ptr<SceneObject> spare = spares_.Take(*origin, src, firstMiss);
  const bool fresh = !spare;
  if (firstMiss)
    logging::Info("spares of " + origin->Path() + " are all taken; its clones allocate from now on");
  SceneObject* o = fresh ? CreateObject(src.name, parent) : Register(std::move(spare), parent);
  o->origin_ = origin;
  o->name = src.name;
  o->tag = src.tag;
  o->layer = src.layer;
  o->activeSelf_ = src.activeSelf_;
  o->isTemplate_ = false;
  o->node_.localPosition_ = src.node_.localPosition_;
  o->node_.localRotation_ = src.node_.localRotation_;
  o->node_.localScale_ = src.node_.localScale_;
  o->node_.Changed();
  // The copy's lists get their final size at once rather than growing entry by entry.
  o->components_.reserve(src.components_.size());
  o->node_.children_.reserve(src.node_.children_.size());
  remap_.Add(&src, o);
  remap_.Add(&src.node_, &o->node_);
  clonePairs_.push_back({&src, o});
  if (fresh) {
    for (const auto& c : src.components_) {
      Component* copy = AddComponent(*o, c->Type());
      if (copy) remap_.Add(c.get(), copy);
    }
  } else {
    // A spare's components join the creation order now, as a fresh clone's would.
    for (size_t i = 0; i < src.components_.size(); ++i) {
      Component* copy = o->components_[i].get();
      if (auto* b = ComponentCast<Behaviour>(copy)) b->id_ = nextId_++;
      remap_.Add(src.components_[i].get(), copy);
    }
  }
  for (SceneNode* child : src.node_.children_) CloneTree(child->Object(), &o->node_);
  return o;
}

void World::PrepareSpares(const SceneObject& object, int count) {
  const SceneObject& origin = object.origin_ ? *object.origin_ : object;
  // Spare name room: a clone's name is often its template's with a time or index after it.
  constexpr size_t kNameRoom = 48;
  remap_.Clear();  // references keep pointing at the source until a clone remaps them
  for (int i = 0; i < count; ++i) {
    auto copy = std::make_unique<SceneObject>(*this, object.name);
    copy->name.reserve(kNameRoom);
    copy->tag = object.tag;
    copy->components_.reserve(object.components_.size());
    // Room for children added in play (a garment on a hanger, hangers on a rail).
    constexpr size_t kChildRoom = 8;
    copy->node_.children_.reserve(object.node_.children_.size() + kChildRoom);
    for (const auto& c : object.components_) {
      if (!c->Type().create) continue;
      std::unique_ptr<Component> made = c->Type().create();
      made->object_ = copy.get();
      made->node_ = &copy->node_;
      // The source's fields give the copy's lists and strings their size.
      copier_.Record(*c);
      copier_.Apply(*made, remap_);
      made->PrepareStorage();
      if (ComponentCast<Behaviour>(made.get())) {
        ++spareBehaviours_;
        if (made->Type().hasUpdate) ++spareUpdaters_;
      }
      copy->components_.push_back(std::move(made));
    }
    spares_.Add(origin, std::move(copy));
  }
  // The world's lists get room for the spares too, so that taking them allocates nothing.
  auto room = [](auto& list, size_t more) {
    if (list.capacity() < list.size() + more) list.reserve(std::max(list.capacity() * 2, list.size() + more));
  };
  room(objects_, spares_.Total());
  room(updateList_, spareUpdaters_);
  room(startQueue_, spareBehaviours_);
  room(startBatch_, spareBehaviours_);
}

size_t World::SpareCount(const SceneObject& object) const {
  return spares_.Count(object.origin_ ? *object.origin_ : object);
}

SceneObject* World::CloneUnhooked(const SceneObject& source) {
  remap_.Clear();
  clonePairs_.clear();
  ++loading_;  // no hooks until the fields are in place
  SceneObject* root = CloneTree(source, nullptr);
  for (auto& [src, dst] : clonePairs_) {
    for (const auto& from : src->components_) {
      void* to = remap_.Find(from.get());
      if (!to) continue;
      copier_.Record(*from);
      copier_.Apply(*static_cast<Component*>(to), remap_);
    }
  }
  --loading_;
  return root;
}

SceneObject* World::Clone(const SceneObject& source, SceneNode* parent, bool keepWorld) {
  SceneObject* root = CloneUnhooked(source);
  if (!parent) {
    RefreshActivity(*root);
    return root;
  }
  const Vec3 p = root->node_.localPosition_;
  const Quat q = root->node_.localRotation_;
  const Vec3 sc = root->node_.localScale_;
  if (!keepWorld) {
    // The source's local placement, now relative to the parent; set before the hooks run.
    root->node_.Detach();
    root->node_.parent_ = parent;
    parent->children_.push_back(&root->node_);
    root->node_.localPosition_ = p;
    root->node_.localRotation_ = q;
    root->node_.localScale_ = sc;
    root->node_.Changed();
    OnParentChanged(*root);
    return root;
  }
  root->node_.SetParent(parent, true);
  return root;
}

SceneObject* World::Clone(const SceneObject& source, Vec3 position, Quat rotation,
                          SceneNode* parent) {
  // Placed before parenting so that the creation hooks see the final placement.
  SceneObject* root = CloneUnhooked(source);
  root->node_.localPosition_ = position;
  root->node_.localRotation_ = rotation;
  root->node_.Changed();
  if (parent) root->node_.SetParent(parent, true);
  else RefreshActivity(*root);
  return root;
}

Asset* World::AddAsset(std::unique_ptr<Asset> asset) {
  Asset* a = asset.get();
  assets_.push_back(std::move(asset));
  if (!a->path().empty()) assetsByPath_.emplace(a->path(), a);
  return a;
}

Asset* World::FindAsset(const std::string& path) const {
  auto it = assetsByPath_.find(path);
  return it == assetsByPath_.end() ? nullptr : it->second;
}

SceneObject* World::Find(const std::string& path) const {
  const std::vector<SceneObject*>* level = &roots_;
  size_t pos = 0;
  if (path.rfind("template:", 0) == 0) {
    level = &templateRoots_;
    pos = 9;
  } else if (!path.empty() && path[0] == '/') {
    pos = 1;
  } else {
    return nullptr;
  }
  SceneObject* current = nullptr;
  while (pos <= path.size()) {
    size_t end = path.find('/', pos);
    if (end == std::string::npos) end = path.size();
    const std::string part = path.substr(pos, end - pos);
    SceneObject* next = nullptr;
    if (current) {
      for (SceneNode* c : current->node_.children_)
        if (c->Object().name == part && !c->Object().destroyed_) { next = &c->Object(); break; }
    } else {
      for (SceneObject* r : *level)
        if (r->name == part && !r->destroyed_) { next = r; break; }
    }
    if (!next) return nullptr;
    current = next;
    pos = end + 1;
  }
  return current;
}

std::string World::Validate() const {
  std::ostringstream out;
  for (const auto& o : objects_) {
    const SceneNode& n = o->node_;
    if (n.parent_) {
      const auto& sib = n.parent_->children_;
      const bool listed = std::find(sib.begin(), sib.end(), &n) != sib.end();
      if (!listed && !o->destroyed_) out << o->Path() << ": missing from its parent's children\n";
    }
    if (o->activeInHierarchy_ != ShouldBeActive(*o))
      out << o->Path() << ": stale activity flag\n";
    for (const auto& c : o->components_) {
      auto* b = ComponentCast<Behaviour>(c.get());
      if (!b) continue;
      if (b->inUpdateList_ != (o->activeInHierarchy_ && b->Type().hasUpdate && b->created_))
        out << o->Path() << ": " << b->Type().name << " update-list membership is wrong\n";
      if (!o->activeInHierarchy_ && !b->taskSlots_.empty())
        out << o->Path() << ": inactive behaviour owns tasks\n";
    }
  }
  if (!std::is_sorted(updateList_.begin(), updateList_.end(), ById)) out << "update list out of order\n";
  return out.str();
}
