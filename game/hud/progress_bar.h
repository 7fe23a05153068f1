#pragma once
#include "platform/scene/behaviour.h"

class Image;

// How far the runner has come from where it started to the finish, as the fill of an image.
// The finish moves ahead as the track is laid, so the bar measures against where it will stand
// once the whole track is down. It shows only while the run is on: when the run ends it hides
// its object.
class ProgressBar : public Behaviour {
 public:
  COMPONENT_TYPE(ProgressBar, Behaviour)
  void Reflect(Reflector& r) override;
  void CheckLevel(LevelCheck& check) const override;
  void OnStart() override;
  void OnUpdate() override;

  // The fraction of the way done, 0 .. 1, as last shown.
  float Shown() const { return shown_; }

  // Authored.
  Image* fill = nullptr;

 private:
  float startZ_ = 0;
  float endZ_ = 0;
  bool measured_ = false;
  float shown_ = -1;
};
