#pragma once
#include <span>
#include <string>

#include "platform/ui/graphic.h"

class Font;

enum class TextAlign { Left, Center, Right };
inline std::span<const char* const> EnumNames(TextAlign) {
  static const char* const names[] = {"Left", "Center", "Right"};
  return names;
}

// A text label in its rect, vertically centred.
class Text : public Graphic {
 public:
  COMPONENT_TYPE(Text, Graphic)
  void Reflect(Reflector& r) override;
  std::string text;
  Font* font = nullptr;
  float fontSize = 48;  // canvas units
  TextAlign alignment = TextAlign::Center;
};
