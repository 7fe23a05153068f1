#pragma once
#include <string>

#include "platform/core/asset.h"

// A TrueType font, baked by the renderer on first use.
class Font : public Asset {
 public:
  static constexpr const char* kTypeName = "Font";
  std::string file;  // resolved path of the .ttf
  mutable void* baked = nullptr;  // owned by the renderer
};
