#pragma once
#include <span>

#include "platform/ui/graphic.h"

class Sprite;

enum class FillMethod { None, Horizontal, Vertical, Radial360 };
inline std::span<const char* const> EnumNames(FillMethod) {
  static const char* const names[] = {"None", "Horizontal", "Vertical", "Radial360"};
  return names;
}

// A sprite (or a plain colour without one) filling its rect; fillAmount crops it.
class Image : public Graphic {
 public:
  COMPONENT_TYPE(Image, Graphic)
  void Reflect(Reflector& r) override;
  Sprite* sprite = nullptr;
  FillMethod fillMethod = FillMethod::None;
  float fillAmount = 1;
};
