/*
 * Pulses a renderer's "_Flash" value along half a sine wave, one step a frame, so that maxFlash is
 * reached at half progress.
 */
#include "game/motion/core_tweens.h"

#include <cmath>

#include "platform/core/game_time.h"
#include "platform/render/mesh_renderer.h"
#include "platform/scene/scene_object.h"
#include "platform/scene/world_clock.h"

FrameTask ExtensionMethod::BlinKFlash(SceneNode* obj, float speed, float maxFlash) {
  if (!obj) co_return;
  const SceneObject& object = obj->Object();
  auto* objMR = object.GetComponent<MeshRenderer>();
  if (!objMR) co_return;
  Material& material = objMR->GetMaterial();
  material.SetFloat("_Flash", 0);
  float lerp = 0;
  do {
    // Clamped so that a long frame ends at 1 instead of running the sine past pi, where the flash
    // would go negative.
    lerp = math::Clamp01(lerp + TimeOf(object.GetWorld()).deltaTime * speed);
    // The last step writes maxFlash x sin(pi), which is 0 within single-precision error.
    material.SetFloat("_Flash", maxFlash * std::sin(lerp * math::kPi));
    co_await EndOfFrame{};
  } while (lerp < 1);
}
