#pragma once
#include <vector>

#include "platform/core/math.h"
#include "platform/scene/behaviour.h"

class Dress;

// The collector of outfits on the way to the finish. At its set-up it adds towels (palette
// colours in order) and shoes of its own to the inventory; every closet that runs into it hands
// over its garments' records, makes it pulse and flash, and is deactivated.
class Suitcase : public Behaviour {
 public:
  COMPONENT_TYPE(Suitcase, Behaviour)
  void Reflect(Reflector& r) override;
  void CheckLevel(LevelCheck& check) const override;
  void OnStart() override;
  void OnTriggerEnter(Collider& other) override;

  int Collected() const { return collected_; }

  // Authored.
  std::vector<Dress*> shoes;
  Dress* towelObj = nullptr;
  int towelLen = 0;

 private:
  // A hidden copy of the template at the top level, already filled and in the inventory.
  Dress* AddOwnGarment(const Dress& source);

  int collected_ = 0;
  Vec3 orgScale_{1, 1, 1};
};
