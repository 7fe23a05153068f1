#pragma once
#include <vector>

#include "game/flow/game_state.h"
#include "game/outfits/garment_swing.h"
#include "platform/core/math.h"
#include "platform/scene/behaviour.h"
#include "platform/scene/level_instance.h"

class Dress;
class EasingCurve;
class Material;
class Texture;

// The level-wide holder of the game's state and of the shared authored assets (palette,
// garment templates, curves, cameras, gate materials, skip zones). One per level, reached
// through instance.
class GameManager : public Behaviour, public LevelInstance<GameManager>, public GarmentSwing {
 public:
  COMPONENT_TYPE(GameManager, Behaviour)
  using LevelInstance<GameManager>::instance;
  // The skip zones, across the track.
  void OnDrawGizmos(Gizmos& g) override;
  void Reflect(Reflector& r) override;
  void CheckLevel(LevelCheck& check) const override;

  void OnCreate() override;

  // true: the ironing station's camera on and the running camera off; false the reverse.
  void SetInteractionCam(bool switchOn);
  // Ends the run: the final state at once, the result panel after delay seconds.
  void GameCompleted(bool success, float delay);
  // The next garment template, cyclically, starting at index 1; nullptr without templates.
  Dress* GetAvailDress();

  // Swings a node about rotAxis by setting its local euler angles absolutely.
  static FrameTask Swing(SceneNode* transform, Vec3 rotAxis, float maxAngle, float speed,
                         const EasingCurve* animCurve);
  // Scales a node along a curve relative to its scale at the start, then lingers.
  static FrameTask BlowUp(SceneNode* transform, float maxScale, float speed,
                          const EasingCurve* animCurve, float endWaitDur);

  // Authored.
  EasingCurve* popCurve = nullptr;
  SceneNode* sideTrackContainer = nullptr;
  SceneObject* normalCam = nullptr;
  SceneObject* interactionCam = nullptr;
  GameState gameState = GameState::Playing;
  std::vector<Rgba> clothCols;
  bool skipZ = false;
  std::vector<float> skipStartZ;
  std::vector<float> skipEndZ;
  Texture* blackTex = nullptr;
  Material* mulMat = nullptr;
  Material* mulHeaderMat = nullptr;
  std::vector<Dress*> availDress;
  EasingCurve* swingCurve = nullptr;
  EasingCurve* scaleCurve = nullptr;
  float fillCamDis = 0;
  // How far past a gate, a closet or a camera cut the next hazard must stand at least, so that
  // a player sees it in time to steer around it (the level check warns below it).
  float hazardSightDis = 10;

  // Cursor of GetAvailDress.
  int curDressInd = 0;
 private:
  const EasingCurve* SwingCurve() const override { return swingCurve; }
};
