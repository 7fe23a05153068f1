#include "platform/render/material.h"

namespace {
// The main colour and main texture are also reachable by their property names.
constexpr const char* kMainColor = "_Color";
constexpr const char* kMainTexture = "_MainTex";
}  // namespace

template <class T>
const T* Material::Find(const Properties<T>& list, std::string_view name) {
  for (const auto& [key, value] : list)
    if (key == name) return &value;
  return nullptr;
}

template <class T>
void Material::Set(Properties<T>& list, const std::string& name, T value) {
  for (auto& [key, v] : list)
    if (key == name) {
      v = value;
      return;
    }
  list.emplace_back(name, value);
}

void Material::SetColor(const std::string& name, Rgba c) {
  if (name == kMainColor) {
    color = c;
    return;
  }
  Set(colors_, name, c);
}

Rgba Material::GetColor(const std::string& name) const {
  if (name == kMainColor) return color;
  const Rgba* c = Find(colors_, name);
  return c ? *c : Rgba{0, 0, 0, 0};
}

void Material::SetFloat(const std::string& name, float v) { Set(floats_, name, v); }

float Material::GetFloat(const std::string& name, float fallback) const {
  const float* v = Find(floats_, name);
  return v ? *v : fallback;
}

void Material::SetTexture(const std::string& name, Texture* t) {
  if (name == kMainTexture) {
    mainTexture = t;
    return;
  }
  Set(textures_, name, t);
}

Texture* Material::GetTexture(const std::string& name) const {
  if (name == kMainTexture) return mainTexture;
  Texture* const* t = Find(textures_, name);
  return t ? *t : nullptr;
}

bool Material::HasProperty(const std::string& name) const {
  if (name == kMainColor || name == kMainTexture) return true;
  return Find(colors_, name) || Find(floats_, name) || Find(textures_, name);
}

void Material::ReserveProperties(size_t more) {
  colors_.reserve(colors_.size() + more);
  floats_.reserve(floats_.size() + more);
  textures_.reserve(textures_.size() + more);
}
