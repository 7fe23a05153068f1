#include "platform/render/material.h"

namespace {
// The main colour and main texture are also reachable by their property names.
constexpr const char* kMainColor = "_Color";
constexpr const char* kMainTexture = "_MainTex";
}  // namespace

void Material::SetColor(const std::string& name, Rgba c) {
  if (name == kMainColor) {
    color = c;
    return;
  }
  colors_[name] = c;
}

Rgba Material::GetColor(const std::string& name) const {
  if (name == kMainColor) return color;
  auto it = colors_.find(name);
  return it == colors_.end() ? Rgba{0, 0, 0, 0} : it->second;
}

void Material::SetFloat(const std::string& name, float v) { floats_[name] = v; }

float Material::GetFloat(const std::string& name, float fallback) const {
  auto it = floats_.find(name);
  return it == floats_.end() ? fallback : it->second;
}

void Material::SetTexture(const std::string& name, Texture* t) {
  if (name == kMainTexture) {
    mainTexture = t;
    return;
  }
  textures_[name] = t;
}

Texture* Material::GetTexture(const std::string& name) const {
  if (name == kMainTexture) return mainTexture;
  auto it = textures_.find(name);
  return it == textures_.end() ? nullptr : it->second;
}

bool Material::HasProperty(const std::string& name) const {
  if (name == kMainColor || name == kMainTexture) return true;
  return colors_.contains(name) || floats_.contains(name) || textures_.contains(name);
}
