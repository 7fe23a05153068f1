#include "game/ironing/ironing_dump.h"

#include "game/ironing/ironing_dress.h"
#include "platform/render/texture.h"
#include "platform/scene/world.h"

namespace {
constexpr uint8_t kPressed = 128;
}

bool HasPressedPixels(const Texture& tex) {
  const auto& px = tex.Pixels();
  for (size_t i = 0; i + 3 < px.size(); i += 4)
    if (px[i] >= kPressed || px[i + 1] >= kPressed || px[i + 2] >= kPressed) return true;
  return false;
}

void DumpIroning(const World& world, nlohmann::json& game) {
  int ironed = 0;
  for (const auto& object : world.Objects()) {
    if (object->IsTemplate()) continue;
    const auto* dress = object->GetComponent<IroningDress>();
    if (dress && dress->transTex && HasPressedPixels(*dress->transTex)) ++ironed;
  }
  game["garmentsIroned"] = ironed;
}
