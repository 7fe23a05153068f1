#pragma once
#include <vector>

#include "game/outfits/outfit_data.h"
#include "game/racks/cm_follow_data.h"
#include "platform/core/math.h"
#include "platform/scene/behaviour.h"

// One rack of the finish: a grid of hangers, a rack whose hangers are not drawn, or a drawer
// that slides out and tilts. It lays out its places before its first frame and takes garments
// one at a time, each arriving with a swing (hangers) or a blow-up (hangerless, drawer).
class RackHandler : public Behaviour {
 public:
  COMPONENT_TYPE(RackHandler, Behaviour)
  void Reflect(Reflector& r) override;
  void CheckLevel(LevelCheck& check) const override;
  void OnStart() override;
  void OnDrawGizmos(Gizmos& g) override;

  // Every garment handed over has finished its arrival.
  bool IsFilled() const { return filled_ == curSpaceInd; }
  bool IsSpaceAvailable() const { return curSpaceInd < totalSpaces; }
  // Moves the record's garment onto the next free place; ends when its arrival is over.
  FrameTask Fill(OutfitData* outfitData);
  // Slides the drawer to an absolute local z (drawerOpenLen or 0) and tilts or untilts it.
  FrameTask OpenDrawer(bool open);

  // The rack-local point of place i: along local -x within a row, rows up along local +y.
  Vec3 PlaceLocalPoint(int i) const;
  bool Accepts(OutfitType type) const;
  const std::vector<SceneNode*>& Hangers() const { return hangers_; }

  // Authored.
  int totalSpaces = 1;
  float dis = 0.5f;
  float yDis = 1;
  SceneObject* hangerObj = nullptr;
  Vec3 hangLocalPos{0, 0, 0};
  Vec3 hangLocalRot{0, 0, 0};
  int hangerHeightCounts = 0;
  std::vector<OutfitType> preferredOutfitTypes;
  CMFollowData cMFollowData;
  bool skipHanger = false;
  bool isDrawer = false;
  float drawerOpenLen = 1;
  float drawerTiltAngle = 0;

  // Garments handed over so far: also the index of the next free place.
  int curSpaceInd = 0;

 private:
  std::vector<SceneNode*> hangers_;  // index = place number
  int filled_ = 0;                   // arrivals whose animation has ended
  Quat initRot_{1, 0, 0, 0};
};
