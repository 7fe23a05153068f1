/*
 * Stores integers by name; the map's transparent comparator accepts a string_view, so Set builds a
 * std::string only for new keys.
 */
#include "platform/core/kept_values.h"

int KeptValues::Get(std::string_view key, int fallback) const {
  const auto it = values_.find(key);
  return it == values_.end() ? fallback : it->second;
}

void KeptValues::Set(std::string_view key, int value) {
  const auto it = values_.find(key);
  if (it != values_.end()) it->second = value;
  else values_.emplace(std::string(key), value);
}
