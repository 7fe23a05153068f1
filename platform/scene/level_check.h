#pragma once
#include <string>

// Where a component reports what it needs of its authored data before the level may run
// (an empty list it divides by, a count below 1). The level loader turns each into one line.
class LevelCheck {
 public:
  virtual ~LevelCheck() = default;
  // field: the authored field's name, or a path below it ("list/2/item"); expected / found
  // complete the message.
  virtual void Problem(const char* field, const std::string& expected, const std::string& found) = 0;
};
