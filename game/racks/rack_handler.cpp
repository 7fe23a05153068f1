#include "game/racks/rack_handler.h"

#include <algorithm>
#include <cstdio>

#include "game/outfits/dress.h"
#include "game/flow/game_manager.h"
#include "game/motion/core_tweens.h"
#include "game/flow/run_report.h"
#include "game/sound/sound_board.h"
#include "platform/render/gizmos.h"
#include "platform/render/mesh_renderer.h"
#include "platform/scene/scene_object.h"
#include "platform/scene/world_objects.h"

void RackHandler::Reflect(Reflector& r) {
  r("totalSpaces", totalSpaces, FieldBounds{1, 200});
  r("dis", dis, FieldBounds{-100, 100});
  r("yDis", yDis, FieldBounds{-100, 100});
  r("hangerObj", hangerObj);
  r("hangLocalPos", hangLocalPos);
  r("hangLocalRot", hangLocalRot, FieldBounds{-360, 360});
  r("hangerHeightCounts", hangerHeightCounts, FieldBounds{0, 200});
  r("preferredOutfitTypes", preferredOutfitTypes);
  r("cMFollowData", cMFollowData);
  r("skipHanger", skipHanger);
  r("isDrawer", isDrawer);
  r("drawerOpenLen", drawerOpenLen, FieldBounds{-100, 100});
  r("drawerTiltAngle", drawerTiltAngle, FieldBounds{-360, 360});
}

void RackHandler::CheckLevel(LevelCheck& check) const {
  if (!hangerObj) check.Problem("hangerObj", "a hanger template", "nothing");
  // A drawer slides within its parent's space; without one it has nowhere to slide.
  if (isDrawer && !Node().Parent())
    check.Problem("isDrawer", "a drawer with a parent node", "a drawer at the top level");
}

Vec3 RackHandler::PlaceLocalPoint(int i) const {
  int row = 0;
  int column = i;
  if (hangerHeightCounts >= 1) {
    // Integer division: fewer places than rows gives 0 per row, and then all share row 0.
    const int perRow = totalSpaces / hangerHeightCounts;
    if (perRow > 0) {
      row = i / perRow;
      column = i - row * perRow;
    }
  }
  return hangLocalPos + Vec3(-1, 0, 0) * (column * dis) + Vec3(0, 1, 0) * (row * yDis);
}

bool RackHandler::Accepts(OutfitType type) const {
  return std::find(preferredOutfitTypes.begin(), preferredOutfitTypes.end(), type) !=
         preferredOutfitTypes.end();
}

void RackHandler::OnStart() {
  SceneNode& rack = Node();
  initRot_ = rack.Rotation();
  hangers_.clear();
  if (!hangerObj || totalSpaces < 1) return;
  hangers_.reserve(static_cast<size_t>(totalSpaces));
  World& world = GetWorld();
  for (int i = 0; i < totalSpaces; ++i) {
    // Cloned at the top level with the template's own scale, then put under the rack keeping
    // its world size.
    SceneObject* clone = Clone(world, *hangerObj);
    SceneNode& hanger = clone->Node();
    hanger.SetLocalScale(hangerObj->Node().LocalScale());
    hanger.SetParent(&rack, true);
    hanger.SetPosition(rack.TransformPoint(PlaceLocalPoint(i)));
    hanger.SetLocalEulerAngles(hangLocalRot);
    hangers_.push_back(&hanger);
    if (isDrawer || skipHanger) {
      if (auto* ren = clone->GetComponent<MeshRenderer>()) ren->enabled = false;
    }
  }
}

void RackHandler::OnDrawGizmos(Gizmos& g) {
  g.color = Rgba{1, 1, 1, 0.3f};
  for (int i = 0; i < totalSpaces; ++i) {
    const Vec3 place = Node().TransformPoint(PlaceLocalPoint(i));
    g.DrawSphere(place, 0.2f);
    char text[32];
    std::snprintf(text, sizeof text, "%d", i);
    g.DrawLabel(place + Vec3(0, 0.3f, 0), text);
  }
  g.DrawLabel(Node().Position() + Vec3(0, 2.2f, 0), Object().name);
}

FrameTask RackHandler::Fill(OutfitData* outfitData) {
  Dress* dress = outfitData ? outfitData->dress : nullptr;
  // The sequence never hands over more than there are places; a lost garment is not counted.
  if (!dress || curSpaceInd >= static_cast<int>(hangers_.size())) co_return;
  SceneNode* hanger = hangers_[static_cast<size_t>(curSpaceInd)];
  SceneNode& garment = dress->Node();
  garment.SetParent(hanger, true);
  garment.SetLocalEulerAngles(dress->localEulerAng);
  garment.SetLocalPosition(dress->localDressPos);
  garment.SetLocalScale(dress->wardrobeScale);
  ++curSpaceInd;
  SoundBoard::Play(GetWorld(), SoundEvent::Hang);
  RunReport::Count(GetWorld(), ScoreEvent::OutfitHung);
  const GameManager* gm = GameManager::instance(*this);
  if (isDrawer || skipHanger) {
    // The blow-up activates the garment (the suitcase's own are inactive until now).
    co_await GameManager::BlowUp(&garment, Node().LocalScale().x, 2, gm ? gm->scaleCurve : nullptr,
                                 0.3f);
  } else {
    StartTask(ExtensionMethod::BlinKFlash(&garment, 4, 0.8f));
    StartTask(ExtensionMethod::BlewUpScale(&garment, garment.LocalScale(), 0.5f, 3));
    // Only the hanger is activated here, so an inactive garment stays hidden on a hanger rack.
    co_await GameManager::Swing(hanger, Vec3(1, 0, 0), 20, 1, gm ? gm->swingCurve : nullptr);
  }
  ++filled_;
}

FrameTask RackHandler::OpenDrawer(bool open) {
  co_await EndOfFrame{};
  SceneNode& rack = Node();
  SceneNode* parent = rack.Parent();
  if (!parent) co_return;
  // An absolute local z, not an offset: closing always returns to 0.
  Vec3 drawerEndPos = rack.LocalPosition();
  drawerEndPos.z = open ? drawerOpenLen : 0;
  const GameManager* gm = GameManager::instance(*this);
  const EasingCurve* curve = gm ? gm->popCurve : nullptr;
  if (open) {
    co_await ExtensionMethod::MoveObject(&rack, parent->TransformPoint(drawerEndPos),
                                         rack.Rotation(), 2, true, curve, false);
    // The tilt is applied in the drawer's own frame, after its initial rotation.
    co_await ExtensionMethod::MoveObject(&rack, rack.Position(),
                                         initRot_ * math::AngleAxis(drawerTiltAngle, Vec3(1, 0, 0)),
                                         2, true, curve, false);
  } else {
    co_await ExtensionMethod::MoveObject(&rack, rack.Position(), initRot_, 2, true, curve, false);
    co_await ExtensionMethod::MoveObject(&rack, parent->TransformPoint(drawerEndPos),
                                         rack.Rotation(), 2, true, curve, false);
  }
}
