#pragma once
#include <vector>

#include "game/outfits/outfit_data.h"
#include "platform/core/math.h"
#include "platform/scene/behaviour.h"

class Material;
class MeshRenderer;
class Texture;

// One garment model. It hides until it is filled with a projectile's colour; the fill swings
// its hanger, flashes and pulses it.
class Dress : public Behaviour {
 public:
  COMPONENT_TYPE(Dress, Behaviour)
  void Reflect(Reflector& r) override;
  void CheckLevel(LevelCheck& check) const override;
  void OnCreate() override;
  void OnStart() override;

  void Fill(Rgba col);

  OutfitData outfitData;
  Vec3 localDressPos{0, 0, 0};
  Vec3 localEulerAng{0, 0, 0};
  std::vector<Texture*> secTexs;
  Vec3 wardrobeScale{1, 1, 1};
  std::vector<Material*> mats;

  bool filled = false;  // internal: never cleared once set

 private:
  MeshRenderer* meshRen_ = nullptr;
  Material* mat_ = nullptr;
};
