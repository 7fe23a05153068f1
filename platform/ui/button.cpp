#include "platform/ui/button.h"

#include "platform/core/log.h"
#include "platform/scene/scene_object.h"

void Button::Reflect(Reflector& r) {
  r("onClick", onClick);
  r("interactable", interactable);
}

void Button::CheckLevel(LevelCheck& check) const {
  for (size_t i = 0; i < onClick.size(); ++i) {
    const ButtonListener& l = onClick[i];
    if (!l.target) check.Problem("onClick", "a target behaviour for every listener", "nothing");
    if (l.method.empty()) check.Problem("onClick", "a method name for every listener", "\"\"");
    if (!l.target || l.method.empty() || l.target->HasMethod(l.method)) continue;
    const std::string field = "onClick/" + std::to_string(i) + "/method";
    check.Problem(field.c_str(), std::string("a method of ") + l.target->Type().name, "\"" + l.method + "\"");
  }
}

void Button::Click() {
  // By index: a listener may add listeners (they run from the next click on).
  const size_t authored = onClick.size();
  for (size_t i = 0; i < authored && i < onClick.size(); ++i) {
    const ButtonListener& l = onClick[i];
    if (!l.target) continue;
    if (!l.target->Invoke(l.method))
      logging::Warn("button " + Object().Path() + ": " + l.target->Type().name + " has no method " +
                    l.method);
  }
  const size_t added = listeners_.size();
  for (size_t i = 0; i < added && i < listeners_.size(); ++i) {
    // A copy: the listener may add or remove listeners, which would move the one running.
    const std::function<void()> f = listeners_[i];
    if (f) f();
  }
}
