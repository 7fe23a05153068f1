#pragma once
#include <map>
#include <string>
#include <string_view>

// Small named numbers that outlive a level for the rest of the session (a level's best score).
// Only memory for now; keeping them across sessions is a matter for whoever owns the engine.
class KeptValues {
 public:
  // The value under key, or fallback when none was kept.
  int Get(std::string_view key, int fallback) const;
  void Set(std::string_view key, int value);
  void Clear() { values_.clear(); }

 private:
  std::map<std::string, int, std::less<>> values_;
};
