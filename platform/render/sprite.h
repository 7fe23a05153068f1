#pragma once
#include "platform/core/math.h"
#include "platform/core/asset.h"

class Texture;

// A rectangle of a texture, in texture coordinates, shown by sprite renderers and UI images.
class Sprite : public Asset {
 public:
  static constexpr const char* kTypeName = "Sprite";
  Texture* texture = nullptr;
  Vec2 uvMin{0, 0};
  Vec2 uvMax{1, 1};
  float pixelsPerUnit = 100;
};
