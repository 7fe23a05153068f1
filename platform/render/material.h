#pragma once
#include <map>
#include <string>

#include "platform/core/math.h"
#include "platform/scene/asset.h"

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

  void SetColor(const std::string& name, Rgba c);
  Rgba GetColor(const std::string& name) const;
  void SetFloat(const std::string& name, float v);
  float GetFloat(const std::string& name, float fallback = 0) const;
  void SetTexture(const std::string& name, Texture* t);
  Texture* GetTexture(const std::string& name) const;
  bool HasProperty(const std::string& name) const;

  const std::map<std::string, Rgba, std::less<>>& Colors() const { return colors_; }
  const std::map<std::string, float, std::less<>>& Floats() const { return floats_; }
  const std::map<std::string, Texture*, std::less<>>& Textures() const { return textures_; }

 private:
  std::map<std::string, Rgba, std::less<>> colors_;
  std::map<std::string, float, std::less<>> floats_;
  std::map<std::string, Texture*, std::less<>> textures_;
};
