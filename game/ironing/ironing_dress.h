#pragma once
#include "platform/scene/behaviour.h"

class Material;
class Texture;

// A garment the iron can work on. It holds its own material instance (so that binding an
// ironing texture changes this garment only) and its current ironing texture: what has been
// pressed so far, shown by the material as "_TransTex".
class IroningDress : public Behaviour {
 public:
  COMPONENT_TYPE(IroningDress, Behaviour)
  void CheckLevel(LevelCheck& check) const override;

  void OnCreate() override;

  // The texture this garment's read-backs are written into, made on first use and reused at
  // every later read-back, so that letting the garment go again and again does not pile up
  // textures. It belongs to the level like every other asset.
  Texture& ReadBackTexture();

  // The garment's own material instance; null when the object has no mesh renderer.
  Material* dressMat = nullptr;
  // Absent until the iron first selects the garment.
  Texture* transTex = nullptr;

 private:
  Texture* readBack_ = nullptr;
};
