#pragma once
#include <span>

#include "platform/scene/behaviour.h"

class Closet;

// The moment it names, a one-line hint for a new player, once a level:
// - FirstCloset: while the first closet of the track lies less than showDistance ahead of the
//   runner, until it is filled or passed (shots go straight ahead: line up to fill it);
// - Ironing: while the iron carries the runner.
// When its moment is over it hides `hint` and its own object, for the rest of the level.
enum class HintMoment : int { FirstCloset, Ironing };
inline std::span<const char* const> EnumNames(HintMoment) {
  static const char* const names[] = {"FirstCloset", "Ironing"};
  return names;
}

class SituationHint : public Behaviour {
 public:
  COMPONENT_TYPE(SituationHint, Behaviour)
  void Reflect(Reflector& r) override;
  void CheckLevel(LevelCheck& check) const override;
  void OnStart() override;
  void OnUpdate() override;

  bool Showing() const { return showing_; }

  // Authored.
  SceneObject* hint = nullptr;  // shown and hidden as one; expected to start hidden
  HintMoment moment = HintMoment::FirstCloset;
  float showDistance = 20;

 private:
  // Whether the moment is on now; sets over_ once it has passed for good.
  bool MomentOn();
  void Show(bool show);
  const Closet* closet_ = nullptr;  // the first closet, found on the first frame
  bool looked_ = false;
  bool seen_ = false;  // the moment has come
  bool over_ = false;
  bool showing_ = false;
};
