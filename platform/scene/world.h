#pragma once
#include "platform/scene/field_copier.h"
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/core/game_time.h"
#include "platform/core/asset.h"
#include "platform/scene/behaviour.h"
#include "platform/scene/engine.h"
#include "platform/scene/level_instance.h"
#include "platform/scene/scene_object.h"
#include "platform/scene/spare_copies.h"
#include "platform/scene/task_scheduler.h"
#include "platform/scene/world_system.h"

// One loaded level: it owns every object, runs the hooks and the frame.
//
// Hooks: creation hooks of a loaded level all run (in creation order) before any
// before-first-frame hook; a clone gets its creation hook inside the clone call, or at its first
// activation if it is cloned inactive. Only objects active in the hierarchy get hooks, and
// deactivating or destroying one stops the tasks its behaviours own.
class World {
 public:
  explicit World(Engine& engine);
  World(const World&) = delete;
  World& operator=(const World&) = delete;
  ~World();

  Engine& GetEngine() const { return *engine_; }
  GameTime& Time() { return time_; }
  const GameTime& Time() const { return time_; }
  Random& Rng() { return engine_->random; }
  TaskScheduler& Tasks() { return tasks_; }
  int64_t Frame() const { return frame_; }

  // Runs one frame; the phases are listed in world.cpp.
  void Tick(float dt);

  // A new empty object, active, under parent (or a root). Hooks wait until it has components:
  // during loading until FinishLoading, otherwise until Activate.
  SceneObject* CreateObject(const std::string& name, SceneNode* parent = nullptr);
  Component* AddComponent(SceneObject& object, const TypeInfo& type);
  template <class T>
  T* AddComponent(SceneObject& object) {
    return static_cast<T*>(AddComponent(object, T::StaticType()));
  }

  // Loading: objects made between these get their creation hooks together at the end.
  void BeginLoading() { ++loading_; }
  void FinishLoading();
  // Marks a subtree as a template: never active, never hooked, cloned at run time.
  void MarkTemplate(SceneObject& root);
  // Runs the hooks of an object made with CreateObject outside loading (tests, tools).
  void Activate(SceneObject& root) { RefreshActivity(root); }

  // Copies the subtree with its reflected fields; references inside the subtree point to the
  // copies, references outside stay. The copy keeps the source's local placement, under parent.
  SceneObject* Clone(const SceneObject& source, SceneNode* parent = nullptr, bool keepWorld = false);
  // The copy placed at a world position and rotation (then put under parent, keeping them).
  SceneObject* Clone(const SceneObject& source, Vec3 position, Quat rotation,
                     SceneNode* parent = nullptr);

  // Makes count spare copies of one object (not its children) at load, for clones of it to take
  // in play instead of allocating; see SpareCopies. A clone made when none is left allocates as
  // usual and behaves the same.
  void PrepareSpares(const SceneObject& object, int count);
  size_t SpareCount(const SceneObject& object) const;

  // Counts as destroyed at once; detached from its parent at the end of the frame.
  void Destroy(SceneObject& object);

  // "/A/B" in the scene, "template:T/B" among templates; nullptr when not found.
  SceneObject* Find(const std::string& path) const;
  const std::vector<SceneObject*>& Roots() const { return roots_; }
  const std::vector<SceneObject*>& TemplateRoots() const { return templateRoots_; }
  const std::vector<std::unique_ptr<SceneObject>>& Objects() const { return objects_; }
  size_t UpdateListSize() const { return updateList_.size(); }

  // Assets belong to the level: those of the level file and those made at run time.
  Asset* AddAsset(std::unique_ptr<Asset> asset);
  template <class T>
  T* MakeAsset(const std::string& path = "") {
    auto a = std::make_unique<T>();
    a->set_path(path);
    return static_cast<T*>(AddAsset(std::move(a)));
  }
  // "materials/gate" -> the asset, or nullptr.
  Asset* FindAsset(const std::string& path) const;
  const std::vector<std::unique_ptr<Asset>>& Assets() const { return assets_; }

  template <class T>
  T& GetOrAddSystem() {
    if (T* t = GetSystem<T>()) return *t;
    auto made = std::make_unique<T>(*this);
    made->key = SystemKey<T>();
    return static_cast<T&>(AddSystem(std::move(made)));
  }
  // Appends a service; GetOrAddSystem is the usual way in.
  WorldSystem& AddSystem(std::unique_ptr<WorldSystem> system) {
    systems_.push_back(std::move(system));
    return *systems_.back();
  }
  template <class T>
  T* GetSystem() const {
    return FindSystem<T>(systems_);
  }
  // Every service made so far, in the order they were made.
  const std::vector<std::unique_ptr<WorldSystem>>& Systems() const { return systems_; }
  // The level's one-of-a-kind behaviours by type; see LevelInstance.
  InstanceSlots& Instances() { return instances_; }
  const InstanceSlots& Instances() const { return instances_; }

  // Called by SceneObject and SceneNode.
  void RefreshActivity(SceneObject& root);
  void OnParentChanged(SceneObject& object);

  // Debug check of the hierarchy and the hook lists; returns an empty string when sound.
  std::string Validate() const;

  // Watched nodes that changed since the last take (see SceneNode::WatchMoves), each once per
  // watch; out is cleared and gets them.
  void NoteMoved(SceneNode& node) { movedNodes_.push_back(&node); }
  void TakeMovedNodes(std::vector<SceneNode*>& out) {
    out.clear();
    out.swap(movedNodes_);
  }

 private:
  void Activated(SceneObject& o);
  void Deactivated(SceneObject& o);
  void RunStarts();
  void RunUpdates();
  void RunSystems(FramePhase phase);
  void FlushDestroyed();
  void EraseRoot(SceneObject& o);
  SceneObject* Register(std::unique_ptr<SceneObject> object, SceneNode* parent);
  SceneObject* CloneTree(const SceneObject& src, SceneNode* parent);
  SceneObject* CloneUnhooked(const SceneObject& source);
  static bool ShouldBeActive(const SceneObject& o);

  Engine* engine_;
  GameTime time_;
  TaskScheduler tasks_;
  std::vector<std::unique_ptr<SceneObject>> objects_;
  std::vector<SceneObject*> roots_;
  std::vector<SceneObject*> templateRoots_;
  std::vector<std::unique_ptr<WorldSystem>> systems_;
  InstanceSlots instances_;
  std::vector<std::unique_ptr<Asset>> assets_;
  std::unordered_map<std::string, Asset*> assetsByPath_;

  // Behaviours with a per-frame hook, active, sorted by creation id.
  std::vector<Behaviour*> updateList_;
  uint64_t updateVersion_ = 0;
  // Active behaviours that have not had OnStart, sorted by creation id.
  std::vector<Behaviour*> startQueue_;
  std::vector<Behaviour*> startBatch_;
  std::vector<SceneObject*> pendingDestroy_;
  std::vector<SceneObject*> destroyStack_;  // scratch of Destroy
  // Scratch lists for activity changes, one per nesting depth (hooks may change activity).
  std::vector<std::vector<SceneObject*>> changeLists_;
  int changeDepth_ = 0;

  // Clone bookkeeping, reused between clones.
  CloneRemap remap_;       // reused by every clone
  FieldCopier copier_;     // likewise
  std::vector<std::pair<const SceneObject*, SceneObject*>> clonePairs_;
  SpareCopies spares_;
  size_t spareBehaviours_ = 0;  // behaviours among the spares ever made, with a per-frame hook
  size_t spareUpdaters_ = 0;

  std::vector<SceneNode*> movedNodes_;
  uint64_t nextId_ = 1;
  int64_t frame_ = 0;
  int loading_ = 0;
};
