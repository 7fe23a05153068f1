#pragma once
#include "platform/scene/behaviour.h"

class Closet;
class Collider;
class Image;
class Text;

// A closet's fill over the closet, where the player aims: "filled/total" and a ring that
// closes as the garments fill, rewritten only when the count changes. Once the closet is full
// or has left the track for the troop the counter hides its object for good.
class ClosetCounter : public Behaviour {
 public:
  COMPONENT_TYPE(ClosetCounter, Behaviour)
  void Reflect(Reflector& r) override;
  void CheckLevel(LevelCheck& check) const override;
  void OnStart() override;
  void OnUpdate() override;

  // Authored.
  Closet* closet = nullptr;
  Text* label = nullptr;
  Image* ring = nullptr;  // optional: its fill amount is the filled fraction

 private:
  const Collider* collider_ = nullptr;  // the closet's, off once it leaves the track
  int shownFilled_ = -1;
  int shownTotal_ = -1;
};
