#include "game/motion/material_fades.h"

#include <charconv>
#include <cmath>

#include "platform/core/game_time.h"
#include "platform/render/mesh_renderer.h"
#include "platform/scene/scene_object.h"
#include "platform/scene/world_clock.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"

namespace {
float DeltaTime(const SceneObject& o) { return TimeOf(o.GetWorld()).deltaTime; }

// The renderer's own instance of its material, or nullptr without a renderer.
Material* OwnMaterial(SceneNode* obj) {
  if (!obj) return nullptr;
  auto* renderer = obj->Object().GetComponent<MeshRenderer>();
  return renderer ? &renderer->GetMaterial() : nullptr;
}

// The integer nearest to a percentage; nearbyint sends halves to the even neighbour.
long Percent(float fraction) { return std::lrint(fraction * 100); }

// Writes "<percent>%" without allocating (the label stays within the short-string buffer).
void WritePercent(Text& txt, float fraction) {
  char buf[24];
  auto [end, ec] = std::to_chars(buf, buf + sizeof buf - 1, Percent(fraction));
  *end++ = '%';
  txt.text.assign(buf, end);
}
}  // namespace

// Every loop below tests its condition after the wait, so the first pass always runs, inside
// the call that starts the task.

FrameTask ExtensionMethod::BlinkFlashModu(SceneNode* obj, float speed, float maxFlash) {
  Material* material = OwnMaterial(obj);
  if (!material) co_return;
  const SceneObject& object = obj->Object();
  material->SetFloat("_Flash", 0);
  float lerp = 0;
  do {
    lerp = math::Clamp01(lerp + DeltaTime(object) * speed);
    material->SetFloat("_Flash", lerp * maxFlash);
    co_await EndOfFrame{};
  } while (lerp < 1);
  material->SetFloat("_Flash", 0);
}

FrameTask ExtensionMethod::BlinkEmission(SceneNode* obj, float inc, float speed) {
  Material* material = OwnMaterial(obj);
  if (!material) co_return;
  const SceneObject& object = obj->Object();
  const float cur = material->GetFloat("_Emission");
  float lerp = 0;
  do {
    // Not clamped: once past 1 the sine is no longer positive, so the last step writes cur.
    lerp += DeltaTime(object) * speed;
    const float s = math::Clamp01(std::sin(lerp * 180 * 0.017453292f));
    material->SetFloat("_Emission", cur + s * inc);
    co_await EndOfFrame{};
  } while (lerp < 1);
}

FrameTask ExtensionMethod::BlinkTint(SceneNode* obj, Rgba startCol, float speed) {
  Material* material = OwnMaterial(obj);
  if (!material) co_return;
  const SceneObject& object = obj->Object();
  float lerp = 0;
  do {
    lerp = math::Clamp01(lerp + DeltaTime(object) * speed);
    const float s = math::Clamp01(std::sin(lerp * math::kPi));
    // Alpha included; the last step lands on startCol within single-precision error.
    material->SetColor("_Color", Rgba{startCol.r + (1 - startCol.r) * s, startCol.g + (1 - startCol.g) * s,
                                      startCol.b + (1 - startCol.b) * s, startCol.a + (1 - startCol.a) * s});
    co_await EndOfFrame{};
  } while (lerp < 1);
}

FrameTask ExtensionMethod::FadeOutScreen(Image* img, float init, float final, float speed,
                                         bool isActive) {
  if (!img) co_return;
  SceneObject& object = img->Object();
  Rgba col = img->color;
  float lerp = 0;
  do {
    lerp += DeltaTime(object) * speed;
    col.a = init + (final - init) * math::Clamp01(lerp);
    img->color = col;
    co_await EndOfFrame{};
  } while (lerp < 1);
  object.SetActive(isActive);
}

FrameTask ExtensionMethod::FillImageMeter(Image* img, float init, float final, float allowedTime,
                                          Text* txt) {
  if (!img) co_return;
  const SceneObject& object = img->Object();
  float lerp = 0;
  img->fillAmount = init;
  if (txt) txt->Object().SetActive(true);
  // This meter steps once a frame after the per-frame hooks, not at the end of the frame.
  co_await NextFrame{};
  for (;;) {
    lerp += DeltaTime(object);
    // A zero time never ends: the meter stays at init.
    const float t = allowedTime == 0 ? 0.0f : math::Clamp01(lerp / allowedTime);
    const float v = init + (final - init) * t;
    img->fillAmount = v;
    if (txt && !txt->Object().IsDestroyed()) WritePercent(*txt, v);
    if (t >= 1) {
      if (txt && Percent(final) == 100) txt->Object().SetActive(false);
      img->fillAmount = final;
      co_return;
    }
    co_await NextFrame{};
  }
}
