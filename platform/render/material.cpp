/*
 * Keeps colours, floats and textures in separate lists of id and value pairs, searched from the
 * front. Calls by name turn the name into an id first, except that colour calls for _Color and
 * texture calls for _MainTex use the public fields color and mainTexture instead. Calls by id
 * search the lists alone, so they do not see those two fields.
 */
#include "platform/render/material.h"

namespace {
// The main colour and main texture are also reachable by their property names.
constexpr const char* kMainColor = "_Color";
constexpr const char* kMainTexture = "_MainTex";
}  // namespace

// The result points into the list, so a later Set that appends may invalidate it.
template <class T>
const T* Material::Find(const Properties<T>& list, PropertyId id) {
  for (const auto& [key, value] : list)
    if (key == id) return &value;
  return nullptr;
}

template <class T>
void Material::Set(Properties<T>& list, PropertyId id, T value) {
  for (auto& [key, v] : list)
    if (key == id) {
      v = value;
      return;
    }
  list.emplace_back(id, value);
}

float Material::GetFloat(PropertyId id, float fallback) const {
  const float* v = Find(floats_, id);
  return v ? *v : fallback;
}

Texture* Material::GetTexture(PropertyId id) const {
  // A texture set to null and one never set both read as null; HasProperty tells them apart.
  Texture* const* t = Find(textures_, id);
  return t ? *t : nullptr;
}

void Material::SetColor(const std::string& name, Rgba c) {
  if (name == kMainColor) {
    color = c;
    return;
  }
  Set(colors_, material_property::Id(name), c);
}

Rgba Material::GetColor(const std::string& name) const {
  if (name == kMainColor) return color;
  const Rgba* c = Find(colors_, material_property::Id(name));
  return c ? *c : Rgba{0, 0, 0, 0};
}

void Material::SetFloat(const std::string& name, float v) { Set(floats_, material_property::Id(name), v); }

float Material::GetFloat(const std::string& name, float fallback) const {
  return GetFloat(material_property::Id(name), fallback);
}

void Material::SetTexture(const std::string& name, Texture* t) {
  if (name == kMainTexture) {
    mainTexture = t;
    return;
  }
  Set(textures_, material_property::Id(name), t);
}

Texture* Material::GetTexture(const std::string& name) const {
  if (name == kMainTexture) return mainTexture;
  return GetTexture(material_property::Id(name));
}

bool Material::HasProperty(const std::string& name) const {
  if (name == kMainColor || name == kMainTexture) return true;
  // Even asking about an unknown name gives it an id for the rest of the process.
  const PropertyId id = material_property::Id(name);
  return Find(colors_, id) || Find(floats_, id) || Find(textures_, id);
}

void Material::ReserveProperties(size_t more) {
  // Counted from the current size, not the capacity: 2 colours and more = 4 reserve room for 6.
  colors_.reserve(colors_.size() + more);
  floats_.reserve(floats_.size() + more);
  textures_.reserve(textures_.size() + more);
}
