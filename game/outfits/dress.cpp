#include "game/outfits/dress.h"

#include "game/motion/core_tweens.h"
#include "game/outfits/garment_swing.h"
#include "platform/core/random.h"
#include "platform/render/material.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/texture.h"
#include "platform/scene/scene_object.h"
#include "platform/scene/world_clock.h"

namespace {
constexpr float kSwingAngle = 20;
constexpr float kSwingSpeed = 1;
constexpr float kFlashSpeed = 2;
constexpr float kFlashMax = 1;
constexpr float kBlowUpInc = 0.5f;
constexpr float kBlowUpSpeed = 3;
}  // namespace

void Dress::Reflect(Reflector& r) {
  r("outfitData", outfitData);
  r("localDressPos", localDressPos);
  r("localEulerAng", localEulerAng, FieldBounds{-360, 360});
  r("secTexs", secTexs);
  r("wardrobeScale", wardrobeScale, FieldBounds{0, 100});
  r("mats", mats);
}

void Dress::CheckLevel(LevelCheck& check) const {
  if (!Object().GetComponent<MeshRenderer>())
    check.Problem("Dress", "a MeshRenderer on the garment's object", "none");
}

void Dress::OnCreate() { outfitData.dress = this; }

void Dress::OnStart() {
  meshRen_ = Object().GetComponent<MeshRenderer>();
  if (!meshRen_) return;
  // Its own instance, so a fill colour never reaches another garment of the same material.
  mat_ = &meshRen_->GetMaterial();
  // The fill's blink sets this; made now (0 is what the renderer reads when it is missing) so
  // that the first blink in play allocates nothing.
  mat_->SetFloat("_Flash", mat_->GetFloat("_Flash", 0));
  meshRen_->enabled = filled;
  if (!secTexs.empty()) {
    const int i = RngOf(GetWorld()).Range(0, static_cast<int>(secTexs.size()));
    mat_->SetTexture("_SecondaryTex", secTexs[static_cast<size_t>(i)]);
  }
}

void Dress::Fill(Rgba col) {
  filled = true;
  if (!meshRen_) meshRen_ = Object().GetComponent<MeshRenderer>();
  if (meshRen_) {
    meshRen_->enabled = true;
    if (!mat_) mat_ = &meshRen_->GetMaterial();
    mat_->color = col;
  }
  // GameManager.Swing, with the level's swing curve.
  StartTask(ExtensionMethod::Swing(Node().Parent(), Vec3(1, 0, 0), kSwingAngle, kSwingSpeed,
                                   GarmentSwing::CurveOf(GetWorld())));
  StartTask(ExtensionMethod::BlinKFlash(&Node(), kFlashSpeed, kFlashMax));
  StartTask(ExtensionMethod::BlewUpScale(&Node(), Node().LocalScale(), kBlowUpInc, kBlowUpSpeed));
}
