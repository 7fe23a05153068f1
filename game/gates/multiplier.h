#pragma once
#include <span>
#include <string>
#include <vector>

#include "platform/core/math.h"
#include "platform/scene/behaviour.h"

class Collider;
class Random;
class MeshRenderer;
class Text;

// A gate on the track that shows a rate: projectiles raise it, and the runner passing through
// adds it (capped at maxRate) to its fire rate, or four times over to its range. A gate that is
// not one of a pair tosses a coin at its set-up: patrol alone, or split into a standing pair
// at the two edges of the track.
class Multiplier : public Behaviour {
 public:
  enum class MulType : int { FireRate = 0, FireRange = 1, Grow = 2 };

  COMPONENT_TYPE(Multiplier, Behaviour)
  void Reflect(Reflector& r) override;
  void CheckLevel(LevelCheck& check) const override;
  void OnStart() override;
  void OnUpdate() override;
  void OnTriggerEnter(Collider& other) override;

  // Authored (mulType, curRate, isMoveable and isMoveZ are drawn unless the gate is twinned).
  std::vector<Rgba> mulCols;  // 0: negative rate, 1: zero or more
  Text* headerTxt = nullptr;
  Text* mulTxt = nullptr;
  float minRate = 0;
  float maxRate = 1;
  MulType mulType = MulType::FireRate;
  std::vector<MeshRenderer*> mulMesh;  // 0: header, 1: body
  float boundaryX = 2;
  float moveSpeed = 1;
  bool twinned = false;
  bool isMoveZ = false;
  float maxZMove = 0;
  float moveSpeedZ = 0;
  float curRate = 0;
  bool isMoveable = false;
  int dir = 1;
  // The header's words, two per type in type order: for a rate of zero or more, for a negative
  // one ("FASTER", "SLOWER", "FARTHER", "NEARER"). Empty: the type's name.
  std::vector<std::string> signWords;
  SceneNode* signArrow = nullptr;  // points up, turned over for a negative rate

  // Runtime state, public for tests.
  Vec3 pos{0, 0, 0};
  float incRate = 0.2f;
  float lastRate = 0;
  bool shooted = false;
  float startMoveZ = 0;

 private:
  void PatrolDraw();
  void Split();
  static MulType DrawType(Random& rng);
  void IncreasePower();
  void SetMulData();
  void PassRunner();

  Vec3 orgMulScale_{1, 1, 1};
  float shownRate_ = 0;  // the rate the labels show, so that an unchanged rate is not redrawn
  bool shown_ = false;
};

inline std::span<const char* const> EnumNames(Multiplier::MulType) {
  static const char* const names[] = {"FireRate", "FireRange", "Grow"};
  return names;
}
