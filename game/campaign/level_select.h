#pragma once
#include <vector>

#include "platform/core/math.h"
#include "platform/scene/behaviour.h"

class Button;
class Text;

// The campaign's levels on one screen: a button per level with its number and the stars won on
// it; a level not reached yet shows its lock and takes no tap. A tap on a reached level plays
// it (through the scene reload, as the panels' button does). Opened and closed by buttons of
// the level ("Open", "Close"), or open from the start (the select a session starts on, whose
// "Play" goes on at the level the campaign is at); outside the campaign there is nothing to
// pick and Open does nothing.
class LevelSelect : public Behaviour {
 public:
  COMPONENT_TYPE(LevelSelect, Behaviour)
  void Reflect(Reflector& r) override;
  void CheckLevel(LevelCheck& check) const override;
  bool HasMethod(std::string_view method) const override;
  bool Invoke(std::string_view method) override;
  void OnStart() override;

  void Open();
  void Close();
  // Plays campaign level `number` if it has been reached; false otherwise.
  bool Pick(int number);
  // Plays the level the campaign is at.
  bool Play();
  // The buttons made for the levels, in order (after the first Open).
  const std::vector<Button*>& LevelButtons() const { return buttons_; }

  // Authored.
  SceneObject* panel = nullptr;      // the screen, shown while open
  SceneObject* grid = nullptr;       // parent of the level buttons (a rect spanning the grid)
  SceneObject* buttonObj = nullptr;  // template: Button, a Text for the number, Images under
                                     // a child "Stars", a child "Lock"
  int columns = 4;                   // at most; fewer where the grid is too narrow
  Vec2 cellSize{230, 250};           // canvas units between button centres
  Rgba starOn{1, 0.82f, 0.2f, 1};
  Rgba starOff{1, 1, 1, 0.25f};
  bool openAtStart = false;
  Text* starsLabel = nullptr;        // optional: the stars won over the whole campaign
  std::string starsFormat = "STARS %d/%d";  // won, and three a level
  float lockedTextAlpha = 0.4f;      // a locked level's number shows dimmed
  Text* playLabel = nullptr;         // optional: the label of the button that plays on ("Play")
  std::string playFormat = "PLAY LEVEL %d";  // the level the campaign is at

 private:
  void Build();
  std::vector<Button*> buttons_;
  bool built_ = false;
};
