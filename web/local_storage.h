#pragma once
#include "game/progress/key_value_storage.h"

// The browser's localStorage for the page's origin. A browser may refuse it (a private window,
// storage turned off) or be full: reads then find nothing and writes say why they failed.
class LocalStorage : public KeyValueStorage {
 public:
  std::optional<std::string> Get(const std::string& key) override;
  bool Set(const std::string& key, const std::string& value, std::string* why) override;
  void Remove(const std::string& key) override;
};
