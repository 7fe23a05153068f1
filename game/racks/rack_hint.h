#pragma once
#include "platform/core/math.h"
#include "platform/scene/behaviour.h"

class RectTransform;

// What to do at the racks, for a player who has not found it: a hand over the tray button of a
// type the current rack takes until such a type is picked, then over the scene where a held
// press hangs, with a caption. It sits under the tray, so it runs only while the tray shows.
// Any press hides it; after idleDelay seconds without a press it shows again (never while the
// camera moves to a rack).
class RackHint : public Behaviour {
 public:
  COMPONENT_TYPE(RackHint, Behaviour)
  void Reflect(Reflector& r) override;
  void CheckLevel(LevelCheck& check) const override;
  void OnEnable() override;
  void OnUpdate() override;

  bool Showing() const { return showing_; }
  // Whether the hand points at the scene (an outfit type is picked) rather than at the tray.
  bool AtScene() const { return atScene_; }

  // Authored.
  SceneObject* hint = nullptr;    // the hand and caption, shown and hidden as one
  RectTransform* hand = nullptr;  // placed at trayPoint or scenePoint, bobbing
  Vec2 trayPoint{0, 0};           // the hand's centre from the centre of the tray button it
                                  // points at, in a row or a column (without a button, an
                                  // anchored position, as scenePoint is)
  Vec2 scenePoint{0, 600};
  float bob = 30;                 // canvas units of the tapping motion
  float bobPeriod = 0.8f;
  float idleDelay = 3;

 private:
  void Show(bool show);
  // The tray button of the first type left that the current rack takes; nullptr if none.
  const RectTransform* WantedButton() const;
  // Whether the picked type is one the current rack takes.
  bool PickedFits() const;

  bool showing_ = false;
  bool atScene_ = false;
  float idleSince_ = 0;
};
