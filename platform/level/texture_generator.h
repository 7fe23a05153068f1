#pragma once
#include <string>

#include "platform/core/math.h"

class Texture;

// Procedural textures a level file can describe instead of an image file.
//   solid:    every pixel `color`
//   checker:  squares of `cells` per side alternating color / color2
//   stripes:  `cells` horizontal bands alternating color / color2
//   dots:     color2 dots on color, `cells` per side
//   gradient: color at the bottom to color2 at the top
//   noise:    color with a seeded speckle of color2 (seed = cells)
//   creases:  a cloth look: soft diagonal folds of color2 over color
struct TexturePattern {
  std::string kind = "solid";
  Rgba color{1, 1, 1, 1};
  Rgba color2{0, 0, 0, 1};
  int cells = 8;
};

// False for an unknown kind.
bool GenerateTexture(Texture& tex, const TexturePattern& pattern);
