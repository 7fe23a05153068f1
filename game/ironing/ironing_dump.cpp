/*
 * Counts ironed garments for the game dump by scanning their textures four bytes a pixel; one
 * bright pixel is enough.
 */
#include "game/ironing/ironing_dump.h"

#include "game/ironing/ironing_dress.h"
#include "platform/render/texture.h"
#include "platform/scene/scene_object.h"
#include "platform/scene/world_objects.h"

namespace {
constexpr uint8_t kPressed = 128;

// Alpha is ignored: opaque black (0, 0, 0, 255) is not pressed.
bool Pressed(const uint8_t* p) { return p[0] >= kPressed || p[1] >= kPressed || p[2] >= kPressed; }
}  // namespace

bool HasPressedPixels(const Texture& tex) {
  const auto& px = tex.Pixels();
  // Adding to i, not subtracting from the unsigned size, keeps an empty texture from wrapping
  // round.
  for (size_t i = 0; i + 3 < px.size(); i += 4)
    if (Pressed(&px[i])) return true;
  return false;
}

int PressedPixels(const Texture& tex) {
  const auto& px = tex.Pixels();
  int n = 0;
  for (size_t i = 0; i + 3 < px.size(); i += 4) n += Pressed(&px[i]) ? 1 : 0;
  return n;
}

void DumpIroning(const World& world, nlohmann::json& game) {
  int ironed = 0;
  for (const auto& object : ObjectsOf(world)) {
    if (object->IsTemplate()) continue;
    const auto* dress = object->GetComponent<IroningDress>();
    // The live target is not read, so a garment under the iron counts by its last read-back.
    if (dress && dress->transTex && HasPressedPixels(*dress->transTex)) ++ironed;
  }
  game["garmentsIroned"] = ironed;
}
