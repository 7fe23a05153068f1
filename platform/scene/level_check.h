#pragma once
#include <string>

class SceneObject;

// Where a component reports what it needs of its authored data before the level may run
// (an empty list it divides by, a count below 1). The level loader turns each into one line.
class LevelCheck {
 public:
  virtual ~LevelCheck() = default;
  // field: the authored field's name, or a path below it ("list/2/item"); expected / found
  // complete the message.
  virtual void Problem(const char* field, const std::string& expected, const std::string& found) = 0;
  // True when the loader already refused something declared on object (a field, a component,
  // an asset it names): what a check would derive from it is not reported again.
  virtual bool Refused(const SceneObject* object) const {
    (void)object;
    return false;
  }
};
