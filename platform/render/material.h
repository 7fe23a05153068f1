#pragma once
#include <string>
#include <utility>
#include <vector>

#include "platform/core/math.h"
#include "platform/render/material_property.h"
#include "platform/core/asset.h"

class Texture;

// Shading parameters: a main colour and texture plus named colour, float and texture
// properties ("_Color" is the main colour; "_Emission", "_Flash", "_SecondaryTex", "_TransTex").
class Material : public Asset {
 public:
  static constexpr const char* kTypeName = "Material";

  Rgba color{1, 1, 1, 1};
  Texture* mainTexture = nullptr;
  // "lit" (default), "unlit", "sprite", "ui", "particle"; the shader variant to draw with.
  std::string shader = "lit";

  // By name (game code, level files) or by id (the renderer, every draw).
  void SetColor(const std::string& name, Rgba c);
  Rgba GetColor(const std::string& name) const;
  void SetFloat(const std::string& name, float v);
  float GetFloat(const std::string& name, float fallback = 0) const;
  void SetTexture(const std::string& name, Texture* t);
  Texture* GetTexture(const std::string& name) const;
  bool HasProperty(const std::string& name) const;
  void SetFloat(PropertyId id, float v) { Set(floats_, id, v); }
  float GetFloat(PropertyId id, float fallback = 0) const;
  Texture* GetTexture(PropertyId id) const;

  // Room for this many more properties of each kind, so that setting them later allocates
  // nothing (a copy assigned over this one keeps the room).
  void ReserveProperties(size_t more);

 private:
  // A material has a handful of properties: a short list, kept in insertion order, is both
  // the fastest to search and copied without reallocating into a material that has the room.
  template <class T>
  using Properties = std::vector<std::pair<PropertyId, T>>;
  template <class T>
  static const T* Find(const Properties<T>& list, PropertyId id);
  template <class T>
  static void Set(Properties<T>& list, PropertyId id, T value);

  Properties<Rgba> colors_;
  Properties<float> floats_;
  Properties<Texture*> textures_;
};
