#pragma once
#include <string>
#include <vector>

#include "platform/core/math.h"
#include "platform/scene/behaviour.h"

class Image;
class Text;

// What a result panel says about the run, filled in when the panel comes up: on the success
// panel the score counting up, the stars lighting as it passes their marks and the level's
// best; on the failure panel what ended the run and how far it got. Every part is optional;
// the figures come from the level's ScoreKeeper. Once the count is done it does nothing more.
class ResultPanel : public Behaviour {
 public:
  COMPONENT_TYPE(ResultPanel, Behaviour)
  void Reflect(Reflector& r) override;
  void CheckLevel(LevelCheck& check) const override;
  void OnStart() override;
  void OnUpdate() override;

  // The score as the label shows it now.
  int ShownPoints() const { return shown_; }

  // Authored.
  bool success = true;                 // the run this panel reports
  Text* scoreLabel = nullptr;
  std::string scorePrefix = "SCORE ";
  float countSeconds = 0.8f;           // the count from 0 to the score
  std::vector<Image*> stars;           // lit in order; at most three
  Rgba starOn{1, 0.82f, 0.2f, 1};
  Rgba starOff{1, 1, 1, 0.25f};
  float starPop = 1.5f;                // a star that lights pops to this scale and back
  Text* bestLabel = nullptr;           // shown once the count is done
  std::string bestPrefix = "BEST ";
  std::string newBestText = "NEW BEST!";
  Text* causeLabel = nullptr;
  std::string unknownCause = "The run ended";
  Image* progressFill = nullptr;       // filled to the fraction of the way
  Text* progressLabel = nullptr;
  std::string progressSuffix = "% of the way";

 private:
  void ShowPoints(int points);
  void LightStars(float dt);
  float elapsed_ = 0;
  int target_ = 0;
  int shown_ = -1;
  int starsEarned_ = 0;
  int starMarks_[3] = {0, 0, 0};  // the points at which each star lights
  float starAge_[3] = {-1, -1, -1};  // seconds since each star lit; below 0 not yet
  bool newBest_ = false;
  bool done_ = false;
};
