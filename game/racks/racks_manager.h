#pragma once
#include <vector>

#include "game/outfits/outfit_data.h"
#include "game/racks/cm_follow_data.h"
#include "platform/scene/behaviour.h"
#include "platform/scene/level_instance.h"

class CameraBrain;
class RackHandler;
class ThirdPersonFollow;
class VirtualCamera;

// The last phase of a level: the racks one after another, with the fill camera moved to each,
// drawers opened and closed, presses hanging outfits of the selected type, and the success
// sequence when no rack is left. One per level, reached through instance.
class RacksManager : public Behaviour, public LevelInstance<RacksManager> {
 public:
  COMPONENT_TYPE(RacksManager, Behaviour)
  void Reflect(Reflector& r) override;
  void CheckLevel(LevelCheck& check) const override;
  void OnCreate() override;
  void OnUpdate() override;
  // The path the rack phase's camera takes: from rack to rack, in filling order.
  void OnDrawGizmos(Gizmos& g) override;

  // Begins the rack phase: the tray, the FillRack state, the move to the first rack.
  void FillStarted();
  // Hangs the record's garment on the current rack and moves on when that rack is done.
  void Fill(OutfitData* outfitData);
  bool IsPreferredOutfit(OutfitType outfitType) const;

  int CurRackInd() const { return curRackInd_; }
  // The rack being filled; nullptr once none is left.
  const RackHandler* CurrentRack() const {
    return curRackInd_ < RackCount() ? rackHandlers[static_cast<size_t>(curRackInd_)] : nullptr;
  }
  bool IsRackTransition() const { return rackTransition_; }
  bool IsRacksCompleted() const { return racksCompleted_; }

  // Authored.
  VirtualCamera* fillCam = nullptr;
  CameraBrain* cmBrain = nullptr;
  CMFollowData cMFollowData;  // the overview between racks
  SceneNode* rackCen = nullptr;

  // Every rack under this node in hierarchy order, the filling order; taken on creation.
  std::vector<RackHandler*> rackHandlers;

 private:
  FrameTask SelectRack();
  void CheckSkipRack();
  FrameTask CamTransition(CMFollowData data, SceneNode* target);
  FrameTask CamBlending();
  void CheckRackCompleted();
  void RacksCompleted(bool skipSelRack);
  int RackCount() const { return static_cast<int>(rackHandlers.size()); }

  ThirdPersonFollow* cmFollow_ = nullptr;
  int curRackInd_ = 0;           // only grows; equals the rack count at the end
  bool rackTransition_ = false;  // keeps presses out while a SelectRack task runs
  bool racksCompleted_ = false;
};
