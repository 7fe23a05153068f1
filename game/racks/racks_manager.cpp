#include "game/racks/racks_manager.h"

#include <algorithm>

#include "game/flow/game_manager.h"
#include "game/flow/ui_manager.h"
#include "game/racks/end_area.h"
#include "game/racks/outfit_manager.h"
#include "game/racks/rack_handler.h"
#include "platform/camera_rig/camera_brain.h"
#include "platform/camera_rig/third_person_follow.h"
#include "platform/camera_rig/virtual_camera.h"
#include "platform/render/gizmos.h"
#include "platform/scene/engine.h"
#include "platform/scene/scene_object.h"
#include "platform/scene/world_clock.h"
#include "platform/ui/ui_system.h"

namespace {
// Whether any UI element lies under the pointer, asked afresh at this frame's pointer position
// (which follows a touch): a press on the tray is not a press on the scene.
bool IsPointerOverUIObject(World& world) {
  return UiOf(world).IsPointerOverUI(EngineOf(world).input.MousePosition());
}
}  // namespace

void RacksManager::Reflect(Reflector& r) {
  r("fillCam", fillCam);
  r("cmBrain", cmBrain);
  r("cMFollowData", cMFollowData);
  r("rackCen", rackCen);
}

void RacksManager::CheckLevel(LevelCheck& check) const {
  if (!fillCam) check.Problem("fillCam", "a VirtualCamera", "nothing");
  else if (!fillCam->Object().GetComponent<ThirdPersonFollow>())
    check.Problem("fillCam", "a VirtualCamera with a ThirdPersonFollow", "none on that object");
  if (!cmBrain) check.Problem("cmBrain", "a CameraBrain", "nothing");
  if (!rackCen) check.Problem("rackCen", "the overview node", "nothing");
}

void RacksManager::OnCreate() {
  ClaimInstance();
  cmFollow_ = fillCam ? fillCam->Object().GetComponent<ThirdPersonFollow>() : nullptr;
  rackHandlers.clear();
  // Depth first, a node before its children: this order is the filling order.
  Object().GetComponentsInChildren<RackHandler>(rackHandlers, false);
}

void RacksManager::OnUpdate() {
  const GameManager* gm = GameManager::instance(*this);
  if (!gm || gm->gameState != GameState::FillRack) return;
  World& world = GetWorld();
  // Held, not only pressed: each frame of a press hangs one outfit. The UI ray cast is the
  // last and dearest test.
  if (!EngineOf(world).input.GetMouseButton(0) || rackTransition_) return;
  if (IsPointerOverUIObject(world)) return;
  if (OutfitManager* inventory = OutfitManager::instance(*this)) inventory->Fill();
}

void RacksManager::FillStarted() {
  if (OutfitManager* inventory = OutfitManager::instance(*this)) inventory->SortIt();
  // FillRack is set before the first move runs: when nothing can be hung, that move ends the
  // sequence at once and its Completed must be the state that stays.
  if (GameManager* gm = GameManager::instance(*this)) gm->gameState = GameState::FillRack;
  StartTask(SelectRack());
}

FrameTask RacksManager::SelectRack() {
  rackTransition_ = true;
  const int curInd = curRackInd_;
  if (curInd > 0 && curInd <= RackCount()) {
    RackHandler* left = rackHandlers[static_cast<size_t>(curInd - 1)];
    // Every arrival on the rack just left is over before the camera turns away.
    co_await Until{[left] { return left->IsFilled(); }};
    if (left->isDrawer) co_await left->OpenDrawer(false);
    co_await CamTransition(cMFollowData, rackCen);
  }
  if (curRackInd_ >= RackCount()) {
    RacksCompleted(true);
    co_return;
  }
  CheckSkipRack();
  if (curRackInd_ >= RackCount() || racksCompleted_) {
    rackTransition_ = false;
    co_return;
  }
  RackHandler* rack = rackHandlers[static_cast<size_t>(curRackInd_)];
  co_await CamTransition(rack->cMFollowData, &rack->Node());
  if (rack->isDrawer) co_await rack->OpenDrawer(true);
  rackTransition_ = false;
}

void RacksManager::CheckSkipRack() {
  const OutfitManager* inventory = OutfitManager::instance(*this);
  while (curRackInd_ < RackCount()) {
    if (inventory && !inventory->IsEmptiedOutfitType(rackHandlers[static_cast<size_t>(curRackInd_)]))
      return;
    // Skipped racks get no camera move and, if drawers, are never opened.
    if (++curRackInd_ >= RackCount()) RacksCompleted(true);
  }
}

FrameTask RacksManager::CamTransition(CMFollowData data, SceneNode* target) {
  if (cmFollow_) {
    cmFollow_->shoulderOffset = data.shoulderOffset;
    const GameManager* gm = GameManager::instance(*this);
    const float fillCamDis = gm ? gm->fillCamDis : 0;
    cmFollow_->cameraDistance = data.camDis - fillCamDis;
  }
  if (fillCam) {
    fillCam->follow = target;
    fillCam->lookAt = target;
  }
  co_await CamBlending();
}

FrameTask RacksManager::CamBlending() {
  // The rig runs after this frame's hooks: only at the end of the frame does it report a blend
  // that the new targets (or a camera switched on this frame) started.
  co_await EndOfFrame{};
  co_await Until{[this] { return !cmBrain || !cmBrain->IsBlending(); }};
}

void RacksManager::Fill(OutfitData* outfitData) {
  if (curRackInd_ >= RackCount()) return;
  StartTask(rackHandlers[static_cast<size_t>(curRackInd_)]->Fill(outfitData));
  CheckRackCompleted();
}

void RacksManager::CheckRackCompleted() {
  const RackHandler* rack = rackHandlers[static_cast<size_t>(curRackInd_)];
  const OutfitManager* inventory = OutfitManager::instance(*this);
  if (rack->curSpaceInd < rack->totalSpaces && inventory && !inventory->IsEmptiedOutfitType(rack))
    return;
  ++curRackInd_;
  if (curRackInd_ > RackCount()) {
    RacksCompleted(false);
    return;
  }
  // Also after the last rack: the move waits for its arrivals, closes a drawer, returns the
  // camera to the overview and then ends the sequence.
  StartTask(SelectRack());
}

void RacksManager::RacksCompleted(bool skipSelRack) {
  racksCompleted_ = true;
  if (!skipSelRack) StartTask(SelectRack());
  if (GameManager* gm = GameManager::instance(*this)) gm->gameState = GameState::Completed;
  if (UIManager* ui = UIManager::instance(*this)) {
    ui->ShowOutfitUI(false);
    StartTask(ui->ShowCompleted(true, 2));
  }
  if (EndArea* end = EndArea::instance(*this)) end->GameCompleted();
}

bool RacksManager::IsPreferredOutfit(OutfitType outfitType) const {
  if (curRackInd_ >= RackCount()) return false;
  return rackHandlers[static_cast<size_t>(curRackInd_)]->Accepts(outfitType);
}

void RacksManager::OnDrawGizmos(Gizmos& g) {
  g.color = Rgba{0.4f, 0.7f, 1, 1};
  const RackHandler* previous = nullptr;
  for (const RackHandler* rack : rackHandlers) {
    if (!rack) continue;
    if (previous) g.DrawLine(previous->Node().Position() + Vec3(0, 3, 0), rack->Node().Position() + Vec3(0, 3, 0));
    previous = rack;
  }
  if (!rackHandlers.empty() && rackHandlers.front())
    g.DrawLabel(rackHandlers.front()->Node().Position() + Vec3(0, 3.4f, 0), "camera path over the racks");
}
