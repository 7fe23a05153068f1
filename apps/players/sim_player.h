#pragma once
#include <cstdint>
#include <cstdio>
#include <vector>

#include "platform/core/random.h"
#include "platform/input/input.h"
#include "platform/render/bounds.h"
#include "player_model.h"

class Collider;
class Closet;
class Hazard;
class IroningDress;
class MeshRenderer;
class Multiplier;
class OutfitUI;
class RectTransform;
class SceneObject;
class World;

// A simulated person playing a level: it knows only what the live camera has shown it, acts on
// each thing it notices after a reaction time of its own, lands its steers with an error and
// moves its finger no faster than a thumb does. It plays through the input state alone, as the
// main loop hands it a person's finger: Play reads the world and writes nothing but that state.
// Its random draws come from a stream of its own, seeded per run, so that it never shifts the
// game's random source: a recording of its input replays the same run without it.
class SimPlayer {
 public:
  SimPlayer(const PlayerModel& model, uint64_t seed);
  // A new level: forget what was seen, start the stream again from the seed.
  void Reset();
  // The input for the coming frame, from the scene as the last frame showed it.
  void Play(World& world, InputState& state);

  const PlayerModel& Model() const { return model_; }
  // How many events it has reacted to (things noticed, changes of mind, taps): for tests.
  int Reactions() const { return reactions_; }
  // Writes a line for every thing noticed and every steer to `out` (nullptr: none).
  void SetTrace(std::FILE* out) { trace_ = out; }
  // How far ahead of the runner the object was when the player noticed it; -1 when it does not
  // know it (never seen, or gone since).
  float NoticedAhead(const SceneObject& object) const;

 private:
  enum class Kind { Hazard, Closet, Gate, Garment };
  // Something on the track the player may notice. Seen again from scratch when it comes back
  // from a pool: a person does not know it is the same object.
  struct Thing {
    SceneObject* object = nullptr;
    const Collider* collider = nullptr;
    Kind kind = Kind::Hazard;
    const Closet* closet = nullptr;
    const Multiplier* gate = nullptr;
    float seenAt = -1;   // game time it came into sight; -1 while not known
    float reactAt = -1;  // from then on the player acts on it
    float seenAhead = 0;  // metres ahead of the runner when it came into sight
    Bounds box;           // where it stands as the player sees it, this frame
    // A hazard is judged by what is drawn of it (its spikes and their plate), not by its
    // collider: a collider wider than the drawing costs the player, as it would a person.
    std::vector<const MeshRenderer*> drawn;
    bool chase = false;  // the player means to go for it (closets and gates)
  };
  // Where a steer would take the runner, as the player judges it.
  struct Runner {
    float x = 0, z = 0;
    float halfWidth = 0.5f, halfDepth = 0.5f;
    float boundary = 2;
    float sideSpeed = 5, forwardSpeed = 5;
  };

  void Track(World& world);
  void Perceive(World& world);
  static Bounds BoxOf(const Thing& t);
  bool Live(const Thing& t) const;
  bool Considered(const Thing& t) const { return t.seenAt >= 0 && now_ >= t.reactAt && Live(t); }
  float Reaction();
  float Normal(float mean, float spread);

  // The track: a goal sideways, committed after a reaction, then followed by the finger.
  void Steer(World& world, InputState& state);
  void Decide(bool onIron);
  float Desire(float base, bool onIron);
  float Avoid(float want) const;
  float Plan() const;
  const Thing* ChaseTarget() const;
  bool Blocked(float x) const;
  float PathRisk(float to, float extra) const;
  void Commit(float goal);
  void Drag(World& world, InputState& state, float fingerSpeed);
  void Blind(World& world, InputState& state);

  // The finish: the tray button of the type the current rack takes, then a press on the scene.
  void Racks(World& world, InputState& state);
  void Tap(const RectTransform& rect, InputState& state);

  const PlayerModel& model_;
  uint64_t seed_;
  std::FILE* trace_ = nullptr;
  Random rng_;
  float now_ = 0;
  float dt_ = 1.0f / 30;
  int reactions_ = 0;

  const World* world_ = nullptr;
  size_t scanned_ = 0;  // objects of the world looked at so far (the world only appends)
  std::vector<Thing> things_;
  std::vector<OutfitUI*> tray_;
  bool fresh_ = false;  // something became known to act on this frame
  Runner runner_;
  float lastX_ = 0;     // the runner's x the frame before, for its sideways speed
  bool seenX_ = false;

  bool steering_ = false;  // a goal is committed
  float intent_ = 0;       // where the player means the runner to go
  float aim_ = 0;          // where its steer will actually take it
  float pendingAt_ = -1;   // a change of mind acts then; -1: none pending

  float regripAt_ = -1;  // the finger, lifted at a screen edge, comes down again then
  float blindUntil_ = -1;
  float blindSpeed_ = 0;  // pixels a second

  int tapRelease_ = 0;  // frames until a tap's finger lifts
  float tapAt_ = -1;
  const OutfitUI* tapFor_ = nullptr;
  float pressAt_ = -1;
};
