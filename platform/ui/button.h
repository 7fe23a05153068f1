#pragma once
#include <functional>
#include <string>
#include <vector>

#include "platform/scene/behaviour.h"

// One authored click listener: a method of a behaviour, by name (see Behaviour::Invoke).
struct ButtonListener {
  Behaviour* target = nullptr;
  std::string method;
  void Reflect(Reflector& r) {
    r("target", target);
    r("method", method);
  }
};

// Calls its listeners on a click: a press and a release over the same button (the UI system
// decides that). The button is hit through a Graphic on its object or below it.
class Button : public Component {
 public:
  COMPONENT_TYPE(Button, Component)
  void Reflect(Reflector& r) override;
  void CheckLevel(LevelCheck& check) const override;
  std::vector<ButtonListener> onClick;
  bool interactable = true;

  // Listeners added by code (the tray buttons), called after the authored ones. They are not
  // copied to clones: each clone is bound by the code that made it.
  void AddListener(std::function<void()> f) { listeners_.push_back(std::move(f)); }
  void RemoveAllListeners() { listeners_.clear(); }
  // Calls every listener once, authored ones first, each in the order it was added.
  void Click();

 private:
  std::vector<std::function<void()>> listeners_;
};
