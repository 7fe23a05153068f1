#pragma once
#include <vector>

#include "platform/input/input.h"

class Closet;
class Collider;
class Hazard;
class IroningDress;
class Multiplier;
class OutfitUI;
class RectTransform;
class SceneObject;
class World;

// A player program: it sees the scene and plays only through the input state it hands to the
// main loop, as a finger would. On the track it drags to line the runner up with the next
// closet or gate and away from hazards; on the iron it steers over the garments; at the finish
// it taps a tray button of a type the current rack accepts and holds a press on the scene;
// on a result panel it taps the reload button if asked to.
class Autopilot {
 public:
  // panelWaitFrames: how long a result panel stays up before the tap (a watcher reads it).
  explicit Autopilot(bool reloadAtEnd = false, int panelWaitFrames = 0)
      : reloadAtEnd_(reloadAtEnd), panelWaitFrames_(panelWaitFrames) {}
  // A new level: forget what was seen.
  void Reset();
  // The input for the coming frame, from the scene as the last frame left it.
  void Play(World& world, InputState& state);

 private:
  void Steer(World& world, InputState& state, float runnerX, float runnerZ, float boundaryX,
             float touchDeltaX, bool onIron);
  void Finish(World& world, InputState& state);
  void Panel(World& world, InputState& state);
  // Taps the centre of a UI element: a press this frame, the release next frame.
  bool Tap(World& world, const RectTransform& rect, InputState& state);
  void Rescan(World& world);

  // A gate or hazard with its object's first collider, found once: an object's components are
  // fixed once it is made.
  template <class T>
  struct WithCollider {
    T* behaviour;
    const Collider* collider;  // null: none
    SceneObject& Object() const;
  };
  using Gate = WithCollider<Multiplier>;
  using HazardView = WithCollider<Hazard>;

  // Every non-template object of the kinds it plays with, in creation order, picked up as the
  // world makes them (the world only appends); a rescan filters these rather than the world.
  struct Known {
    const World* world = nullptr;
    size_t seen = 0;
    std::vector<Closet*> closets;
    std::vector<Gate> gates;
    std::vector<HazardView> hazards;
    std::vector<IroningDress*> ironing;
    std::vector<OutfitUI*> tray;
  };
  void Track(World& world);

  // The live hazards by the low z of their colliders' world bounds, for finding those close
  // ahead without visiting the rest: sorted again when the live list or any of those bounds
  // changed (the physics world counts their changes).
  struct HazardAt {
    float loZ;
    int index;  // in hazards_
  };
  void SortHazards(World& world);
  // The indices in hazards_, in order, of those whose bounds may meet z in [lo, hi].
  void HazardsNear(float lo, float hi);

  bool reloadAtEnd_;
  int panelWaitFrames_;
  int panelFrames_ = 0;  // frames a result panel has been up
  int frame_ = 0;
  int tapRelease_ = 0;  // frames left until a tap's release
  float gripX_ = 0;     // where the steering finger landed, in touch units
  std::vector<Closet*> closets_;
  std::vector<Gate> gates_;
  std::vector<HazardView> hazards_;
  std::vector<HazardView> hazardScratch_;
  std::vector<IroningDress*> ironing_;
  std::vector<OutfitUI*> tray_;
  Known known_;
  std::vector<HazardAt> hazardsByZ_;
  float hazardDepth_ = 0;          // the deepest of their bounds along z
  uint64_t hazardBounds_ = ~0ull;  // the physics world's count of their changes when sorted
  bool hazardsChanged_ = true;     // the live list changed since sorted
  std::vector<int> near_;          // scratch of HazardsNear
};
