#include "platform/render/material_property.h"

#include <vector>

namespace material_property {

namespace {
std::vector<std::string>& Names() {
  // In the order of the fixed ids.
  static std::vector<std::string> names = {"_Emission", "_Flash", "_SecondaryTex", "_TransTex"};
  return names;
}
}  // namespace

PropertyId Id(std::string_view name) {
  std::vector<std::string>& names = Names();
  // A level names a handful of properties: a short list beats a hash of each lookup.
  for (size_t i = 0; i < names.size(); ++i)
    if (names[i] == name) return static_cast<PropertyId>(i);
  names.emplace_back(name);
  return static_cast<PropertyId>(names.size() - 1);
}

const std::string& Name(PropertyId id) {
  static const std::string kNone;
  const std::vector<std::string>& names = Names();
  return id < names.size() ? names[id] : kNone;
}

}  // namespace material_property
