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
//
// A Text with no Canvas above it is a label in the scene: it draws flat at its node, in the
// node's units (at scale 1 fontSize is in world units), read looking along the node's forward
// axis, by every camera that sees its layer, depth tested unless onTop (then after the scene's
// other labels, over whatever stands in front or around it: a pop inside a model). Its rect is its RectTransform's
// sizeDelta about the pivot, or without one a point at the node (a centred label is centred
// on it). Whether it has a Canvas above is decided when it becomes active; one moved under a
// canvas afterwards is left to the canvas.
class Text : public Graphic {
 public:
  COMPONENT_TYPE(Text, Graphic)
  void Reflect(Reflector& r) override;
  void OnEnable() override;
  void OnDisable() override;
  // Whether a Canvas is on this object or above it.
  bool InCanvas() const;
  std::string text;
  Font* font = nullptr;
  float fontSize = 48;  // canvas units
  TextAlign alignment = TextAlign::Center;
  bool onTop = false;  // a scene label only
};
