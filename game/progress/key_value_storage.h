#pragma once
#include <optional>
#include <string>

// A small store of text values by key that outlives the session: the browser's localStorage on
// the page (and a map in tests). Any call may fail: a browser can refuse storage altogether
// (a private window) or be full.
class KeyValueStorage {
 public:
  virtual ~KeyValueStorage() = default;
  // The value under `key`; nothing when there is none or the storage cannot be read.
  virtual std::optional<std::string> Get(const std::string& key) = 0;
  // False, with the storage's reason, when the value was not stored.
  virtual bool Set(const std::string& key, const std::string& value, std::string* why) = 0;
  virtual void Remove(const std::string& key) = 0;
};
