#include "game/ironing/ironing_controller.h"

#include <algorithm>
#include <cmath>

#include "game/flow/game_manager.h"
#include "game/ironing/ironing_dress.h"
#include "game/ironing/paint_raster.h"
#include "game/ironing/texture_utils.h"
#include "game/player/player_movement.h"
#include "game/flow/run_report.h"
#include "game/sound/sound_board.h"
#include "platform/core/game_time.h"
#include "platform/particles/particle_emitter.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics_world.h"
#include "platform/render/camera.h"
#include "platform/render/material.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/sprite_renderer.h"
#include "platform/render/render_target.h"
#include "platform/render/texture.h"
#include "platform/scene/engine.h"
#include "platform/scene/scene_object.h"
#include "platform/scene/world_clock.h"
#include "platform/scene/world_objects.h"
#include "platform/scene/world_systems.h"

namespace {
// The probes reach this far below the iron.
constexpr float kProbeLength = 2.0f;
// The front and back probes sit at this fraction of the iron's half length.
constexpr float kProbeSpread = 0.9f;
// A brush farther than this from its target jumps there (a new stroke, not a smear across).
constexpr float kBrushJump = 0.2f;
// Otherwise it glides at this many paint-plane units per second.
constexpr float kBrushGlide = 2.0f;
// Two rotations closer than this (absolute dot product) count as equal.
constexpr float kSameRotationDot = 0.999999f;
}  // namespace

void IroningController::Reflect(Reflector& r) {
  r("ironingDressLayer", ironingDressLayer);
  r("brush", brush);
  r("paintBG", paintBG);
  r("paintCam", paintCam);
  r("horSpeed", horSpeed, FieldBounds{0, 100});
  r("verSpeed", verSpeed, FieldBounds{0, 100});
  r("boundaryX", boundaryX, FieldBounds{0, 1000});
  r("heatFX", heatFX);
  r("moveStarted", moveStarted);
  r("ironRot", ironRot, FieldBounds{-360, 360});
  r("rotSpeed", rotSpeed, FieldBounds{0, 3600});
}

void IroningController::CheckLevel(LevelCheck& check) const {
  if (!brush) check.Problem("brush", "the brush sprite's node", "nothing");
  if (!paintBG) check.Problem("paintBG", "the paint plane's background quad (a MeshRenderer)", "nothing");
  if (!paintCam) check.Problem("paintCam", "the paint camera", "nothing");
  else if (!paintCam->targetTexture)
    check.Problem("paintCam", "a camera that draws into a render target", "a camera without targetTexture");
}

void IroningController::PrepareStorage() {
  // Every garment the iron may let go gets its read-back texture now, at the size it will have
  // (a square of the target's height), and the read-back its working room.
  RenderTarget* target = paintCam ? paintCam->targetTexture : nullptr;
  if (!target) return;
  const int h = target->Height();
  ExtensionMethod::ReserveScaleTexture(target->Width(), h, h, h);
  for (const auto& o : ObjectsOf(GetWorld()))
    if (auto* dress = o->GetComponent<IroningDress>()) dress->ReadBackTexture().Resize(h, h);
}

void IroningController::OnStart() {
  // Without a GPU the paint camera is drawn on the CPU, so that pressing works all the same.
  if (paintCam && paintCam->targetTexture) GetOrAddSystem<PaintRaster>(GetWorld()).Watch(*this);
  pos = Node().LocalPosition();
  heatEmission = heatFX ? heatFX->rateOverTime * heatFX->emissionRateMultiplier : 0;
  brushSizeY = 0;
  if (brush) {
    if (const auto* sprite = brush->Object().GetComponent<SpriteRenderer>()) {
      // The sprite is a quad of its size in the node's xy plane.
      const Bounds local{Vec3(0), Vec3(sprite->size.x * 0.5f, sprite->size.y * 0.5f, 0)};
      brushSizeY = local.Transformed(brush->LocalToWorld()).extents.y;
    }
  }
  const MeshRenderer* body = Object().GetComponent<MeshRenderer>();
  if (!body) body = Object().GetComponentInChildren<MeshRenderer>(true);
  ironBoxSizeZ = body ? body->WorldBounds().extents.z * kProbeSpread : 0;
}

void IroningController::OnUpdate() {
  if (!moveStarted) {
    // Waiting or stopped: the brush stays hidden and a selected garment is let go.
    SwitchOnBrush(false);
    return;
  }
  Move();
  Probe();
}

float IroningController::SteeringInput() {
  const float keys = EngineOf(GetWorld()).input.GetAxis("Horizontal");
  PlayerMovement* runner = PlayerMovement::instance(*this);
  return keys + (runner ? runner->GetTouchAxis() : 0.0f);
}

void IroningController::Move() {
  const float dt = TimeOf(GetWorld()).deltaTime;
  SceneNode& node = Node();
  const float h = SteeringInput();
  pos.x += h * horSpeed * dt;
  // Along the parent's +z whatever the yaw; the height never changes.
  pos.z += verSpeed * dt;
  // A second reading: the touch smoothing advances twice per frame while ironing.
  const float h2 = SteeringInput();
  const Quat target = math::AngleAxis(h2 * ironRot, Vec3(0, 1, 0));
  const Quat current = node.LocalRotation();
  if (std::fabs(glm::dot(current, target)) > kSameRotationDot) {
    node.SetLocalRotation(target);
  } else {
    const float angle = math::Angle(current, target);
    node.SetLocalRotation(math::Slerp(current, target, std::min(1.0f, rotSpeed * dt / angle)));
  }
  rotZ = node.LocalEulerAngles().y;
  pos.x = math::Clamp(pos.x, -boundaryX, boundaryX);
  node.SetLocalPosition(pos);
  // The runner rides on the iron; its rotation is its own.
  if (PlayerMovement* runner = PlayerMovement::instance(*this)) runner->Node().SetPosition(node.Position());
}

void IroningController::Probe() {
  PhysicsWorld& physics = PhysicsOf(GetWorld());
  const Vec3 centre = Node().Position();
  // Back to front: a miss lets the garment go before a later probe can hit, so only the back
  // probe paints steadily.
  for (int i = -1; i <= 1; ++i) {
    const Vec3 origin = centre + Vec3(0, 0, static_cast<float>(i) * ironBoxSizeZ);
    RaycastHit hit;
    if (!physics.Raycast(origin, Vec3(0, -1, 0), kProbeLength, ironingDressLayer, &hit)) {
      SwitchOnBrush(false);
      continue;
    }
    if (!selCloth && hit.collider) {
      if (auto* dress = hit.collider->Object().GetComponent<IroningDress>()) StartTask(SelectCloth(dress));
    }
    if (!brush) return;
    const Vec2 uv = hit.textureCoord;
    const Vec3 brushPos = brush->LocalPosition();
    // The back probe's point moves up the plane and the front one's down, toward the centre.
    paintPt = Vec3(2 * uv.x - 1, 2 * uv.y - 1 - brushSizeY * static_cast<float>(i), brushPos.z);
    if (glm::distance(paintPt, brushPos) > kBrushJump) brush->SetLocalPosition(paintPt);
    brush->SetLocalEulerAngles(Vec3(0, 0, -rotZ));
    const float dt = TimeOf(GetWorld()).deltaTime;
    brush->SetLocalPosition(math::MoveTowards(brush->LocalPosition(), paintPt, kBrushGlide * dt));
    return;
  }
}

FrameTask IroningController::SelectCloth(IroningDress* ironingDress) {
  // Seeding: one frame draws the garment's texture with colour cleared, the next keeps it with
  // depth-only clearing; from then on only the brush draws and its stamps accumulate.
  const GameManager* gm = GameManager::instance(*this);
  if (!ironingDress->transTex && gm) ironingDress->transTex = gm->blackTex;
  selCloth = ironingDress;
  if (paintBG) paintBG->GetMaterial().mainTexture = ironingDress->transTex;
  if (paintCam) paintCam->clearMode = ClearMode::Color;
  if (paintBG) paintBG->Object().SetActive(true);
  co_await EndOfFrame{};
  if (paintCam) paintCam->clearMode = ClearMode::DepthOnly;
  co_await EndOfFrame{};
  if (paintBG) paintBG->Object().SetActive(false);
  SwitchOnBrush(true);
  RunReport::Count(GetWorld(), ScoreEvent::GarmentIroned, ironingDress);
  if (ironingDress->dressMat && paintCam)
    ironingDress->dressMat->SetTexture("_TransTex", paintCam->targetTexture);
}

void IroningController::SwitchOnBrush(bool switchOn) {
  if (brush && brush->Object().ActiveSelf() != switchOn) {
    brush->Object().SetActive(switchOn);
    // The hiss lasts as long as the brush paints.
    if (switchOn) SoundBoard::Play(GetWorld(), SoundEvent::Iron);
    else SoundBoard::Stop(GetWorld(), SoundEvent::Iron);
  }
  if (switchOn || !selCloth) return;
  IroningDress* dress = selCloth;
  if (RenderTarget* target = paintCam ? paintCam->targetTexture : nullptr) {
    // A square of the target's height. The garment keeps one read-back texture and rewrites it.
    Texture& tex = dress->ReadBackTexture();
    ExtensionMethod::ScaleTexture(target, target->Height(), target->Height(), tex);
    dress->transTex = &tex;
  }
  if (dress->dressMat) dress->dressMat->SetTexture("_TransTex", dress->transTex);
  selCloth = nullptr;
}

void IroningController::MoveStarted() {
  moveStarted = true;
  if (heatFX) heatFX->Play();
}
