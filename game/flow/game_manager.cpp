#include "game/flow/game_manager.h"

#include <algorithm>
#include <cstdio>
#include <string>

#include "game/flow/ui_manager.h"
#include "platform/core/easing_curve.h"
#include "platform/render/gizmos.h"
#include "platform/render/material.h"
#include "platform/render/texture.h"
#include "platform/scene/engine.h"
#include "platform/scene/scene_object.h"
#include "platform/scene/type_info.h"
#include "game/outfits/dress.h"
#include "game/publisher/publisher_sdk.h"
#include "platform/scene/world_clock.h"
#include "platform/scene/world_objects.h"

namespace {
bool HasComponentOf(const SceneObject& o, const TypeInfo& type) {
  for (const auto& c : o.Components())
    if (c->Type().IsA(type)) return true;
  return false;
}
}  // namespace

void GameManager::Reflect(Reflector& r) {
  r("popCurve", popCurve);
  r("sideTrackContainer", sideTrackContainer);
  r("normalCam", normalCam);
  r("interactionCam", interactionCam);
  r("gameState", gameState);
  r("clothCols", clothCols);
  r("skipZ", skipZ);
  r("skipStartZ", skipStartZ);
  r("skipEndZ", skipEndZ);
  r("blackTex", blackTex);
  r("mulMat", mulMat);
  r("mulHeaderMat", mulHeaderMat);
  r("availDress", availDress);
  r("swingCurve", swingCurve);
  r("scaleCurve", scaleCurve);
  r("fillCamDis", fillCamDis, FieldBounds{0, 1000});
  r("hazardSightDis", hazardSightDis, FieldBounds{0, 1000});
}

void GameManager::CheckLevel(LevelCheck& check) const {
  // Every projectile takes a palette colour; an empty palette leaves nothing to take.
  if (clothCols.empty()) check.Problem("clothCols", "at least one colour", "an empty list");
  if (skipStartZ.size() != skipEndZ.size())
    check.Problem("skipEndZ", "as many ends as skipStartZ has starts (" +
                                  std::to_string(skipStartZ.size()) + ")",
                  std::to_string(skipEndZ.size()));
  // Each closet takes the next template round the list; a closet in a level without any, or
  // one given an empty entry, would stand with nothing to fill.
  for (size_t i = 0; i < availDress.size(); ++i)
    if (!availDress[i]) {
      const std::string field = "availDress/" + std::to_string(i);
      check.Problem(field.c_str(), "a garment template", "nothing");
    }
  // Closets stand floors above: known here by their level-file name.
  const TypeInfo* closet = availDress.empty() ? TypeRegistry::Get().Find("Closet") : nullptr;
  if (closet) {
    for (const auto& o : ObjectsOf(GetWorld()))
      if (HasComponentOf(*o, *closet)) {
        check.Problem("availDress", "at least one garment template for the closets",
                      "an empty list (" + o->Path() + " is a closet)");
        break;
      }
  }
}

void GameManager::OnCreate() {
  LevelInstance<GameManager>::ClaimInstance();
  GarmentSwing::ClaimInstanceIn(GetWorld());
  PublisherSdk::Start();
  EngineOf(GetWorld()).targetFrameRate = 30;
}

void GameManager::SetInteractionCam(bool switchOn) {
  if (interactionCam) interactionCam->SetActive(switchOn);
  if (normalCam) normalCam->SetActive(!switchOn);
}

void GameManager::GameCompleted(bool success, float delay) {
  if (GameManager* gm = instance(*this)) gm->gameState = success ? GameState::Completed : GameState::Failed;
  if (UIManager* ui = UIManager::instance(*this)) StartTask(ui->ShowCompleted(success, delay));
}

const GameState* GameStateOf(const World& world) {
  const GameManager* gm = GameManager::instance(world);
  return gm ? &gm->gameState : nullptr;
}

Dress* GameManager::GetAvailDress() {
  // A level without closets may have no templates; nothing then asks for one.
  if (availDress.empty()) return nullptr;
  // The cursor moves before it is used, so the first closet gets template 1.
  curDressInd = (curDressInd + 1) % static_cast<int>(availDress.size());
  return availDress[static_cast<size_t>(curDressInd)];
}

void GameManager::OnDrawGizmos(Gizmos& g) {
  // The stretches spawners keep clear, across the track.
  if (!skipZ) return;
  g.color = Rgba{1, 0.25f, 0.25f, 0.5f};
  const size_t n = std::min(skipStartZ.size(), skipEndZ.size());
  for (size_t i = 0; i < n; ++i) {
    const float a = skipStartZ[i], b = skipEndZ[i];
    g.DrawCube(Vec3(0, 0.05f, (a + b) * 0.5f), Vec3(8, 0.1f, b - a));
    char text[48];
    std::snprintf(text, sizeof text, "skip %.0f..%.0f", static_cast<double>(a), static_cast<double>(b));
    g.DrawLabel(Vec3(0, 1, a), text);
  }
}
